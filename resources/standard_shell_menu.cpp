/*
 * Describes the menu as constant data: three popups, then the accelerators, then an empty last
 * list. An accelerator finds its item by numeric id alone, so Ctrl+O leads to 26647 and Alt+F4 to
 * 26656; whoever changes one of these ids must change it in both places. The key after the tab in
 * a caption is only text. The empty entries divide the first popup into groups.
 */
#include "resources/shell_menus.h"

const gui::MenuTable kStandardShellMenu = {
    "StandardShellMenu",
    {
        {"&Archivo",
         "FILE",
         {
             {26647, "R&ecetas\tCTRL+O", "PRECETAS", "Abre las recetas"},
             {26648, "&Ingredientes", "INGREDIENTES", nullptr},
             {26649, "Ingredientes &Personales", "MODIFICAINGRED",
              "Abre el catálogo de Ingredientes Personales"},
             {26650, "&Menús", "PANTMENU", nullptr},
             {26651, "P&roveedores", "PPROVEEDORES", nullptr},
             {26652, "Pre&cios", "PRECIOS", nullptr},
             {},
             {26654, "Con&figurar Impresora", "FILEPRINTERSETUP", nullptr},
             {},
             {26656, "&Salida\tALT+F4", "FILEEXIT", "Salir"},
         }},
        {"Ve&ntana",
         "WINDOW",
         {
             {26658, "&Cascada", "WINDOWCASCADE", "Arregla las ventanas en cascada"},
             {26659, "&Mosaico", "WINDOWTILE", "Arregla las ventanas en mosaico"},
             {26660, "Cierra &Todas", "CLOSEALLCHILDREN", "Cierra todas las ventanas"},
         },
         "Arregla las ventanas",
         true},
        {"Ay&uda",
         "HELP",
         {{26662, "&Acerca de...", "HELPABOUT", "Acerca de Talvenora Servicio de Alimentos"}}},
    },
    {
        {"Ctrl+O", 26647},
        {"Alt+F4", 26656},
    },
    {},
};
