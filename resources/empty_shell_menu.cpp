#include "resources/shell_menus.h"

// Item ids are those of the menu resource; accelerators and toolbar buttons name them, and
// the item's command runs.
const gui::MenuTable kEmptyShellMenu = {
    "EmptyShellMenu",
    {
        {"&Archivo",
         "FILE",
         {
             {26683, "&Recetas\tCTRL+R", "PRECETAS", "Abre el catálogo de recetas"},
             {26684, "&Ingredientes\tCTRL+I", "INGREDIENTES", nullptr},
             {26685, "Ingredientes &Personales\tCTRL+P", "MODIFICAINGRED", nullptr},
             {26686, "&Menús\tCTRL+M", "PANTMENU", nullptr},
             {26687, "Pro&veedores", "PPROVEEDORES", nullptr},
             {26688, "Pr&ecios\tCTRL+E", "PRECIOS", nullptr},
             {26689, "Pro&gramación Semanal", "SEMANAL", nullptr},
             {26690, "Define Comidas", "PCOMIDAS", nullptr},
             {26691, "Define Categorías de Recetas", "PCATEGORIAS", nullptr},
             {},
             {26693, "&Datos Generales", "DATOSGRALES", nullptr},
             {},
             {26696, "Respaldo de la In&formación", "RESPALDO", nullptr},
             {26697, "Regenera I&ndices", "REGENERAINDICES", nullptr},
             {26698, "C&ompactar", "ARCHIVO_COMPACTAR", "Compactar los archivos para su envío"},
             {},
             {26700, "&Configurar Impresora", "FILEPRINTERSETUP",
              "Seleccionar las opciones de impresión"},
             {},
             {26702, "&Salida\tALT+F4", "FILEEXIT", "Salir"},
         }},
        {"Ay&uda", "HELP", {{26704, "&Acerca de...", "HELPABOUT", "Acerca de la Aplicación"}}},
    },
    {
        {"Ctrl+R", 26683},
        {"Ctrl+I", 26684},
        {"Ctrl+P", 26685},
        {"Ctrl+M", 26686},
        {"Ctrl+E", 26688},
        {"Alt+F4", 26702},
    },
    {
        {2, 26683, "Recetas", "Recetas"},
        {},
        {9, 26684, "Ingredientes", "Ingredientes"},
        {96, 26685, "Ing. Personales", "Ing. Personales"},
        {27, 26686, "Menús", "Menús"},
        {16, 26688, "Precios", "Precios"},
        {33, 26687, "Proveedores", "Proveedores"},
        {122, 26689, "Prog. Semanal", "Programación Semanal"},
    },
};
