/*
 * Describes the supplier window as data: each row gives a control's id, class, name, text,
 * position, size and, where needed, style. The window code finds single controls by name but
 * treats groups by id: 100 to 105 form the list view, 106 to 125 the form, and an even-numbered
 * label belongs to the edit with the next id. Renumbering or renaming a row therefore changes
 * behaviour, not just layout.
 */
#include "purchasing/purchasing_templates.h"

namespace {
// The horizontal scroll style lets text longer than the box be typed.
constexpr unsigned kEdit = gui::kStyleBorder | gui::kStyleAutoHScroll;
constexpr unsigned kMemo = gui::kStyleBorder | gui::kStyleMultiLine | gui::kStyleVScroll;
}  // namespace

// The two views share the same area. The grid covers x 8 to 412 and y 8 to 221, and the form's
// controls all lie inside it, so one group has to be hidden while the other shows.
const gui::DialogTemplate kPProveedores = {
    "PProveedores",
    "Proveedores",
    420,
    259,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "SC_BUSCAR", "&Buscar:", 4, 228, 28, 19},
        {101, "SINGLELINEEDIT", "CBUSCAR", "", 40, 228, 100, 19, kEdit},
        {102, "PUSHBUTTON", "PEDITAR", "&Editar", 172, 228, 53, 19, gui::kStyleDefault},
        {103, "PUSHBUTTON", "PNUEVO", "&Nuevo", 264, 228, 53, 19},
        {104, "PUSHBUTTON", "PTERMINAR", "&Terminar", 356, 228, 53, 19},
        {105, "BPRVBROWSER", "OBROWSER", "", 8, 8, 404, 213},
        {106, "FIXEDTEXT", "SC_NUMPRV", "&Número de Proveedor", 12, 14, 40, 19},
        {107, "SINGLELINEEDIT", "CNUMPROVEEDOR", "", 60, 18, 34, 12, kEdit | gui::kStyleReadOnly},
        {108, "FIXEDTEXT", "SC_NOMBRE_CORTO1", "Nombre &Corto", 12, 36, 48, 11},
        {109, "SINGLELINEEDIT", "CNOMBRE_CORTO", "", 60, 36, 84, 13, kEdit},
        {110, "FIXEDTEXT", "SC_RFC", "&RFC", 192, 36, 24, 11},
        {111, "SINGLELINEEDIT", "CRFC", "", 228, 36, 74, 13, kEdit},
        {112, "FIXEDTEXT", "SC_NOMBRE1", "N&ombre Completo", 12, 55, 36, 18},
        {113, "SINGLELINEEDIT", "CNOMBRE", "", 60, 55, 244, 15, kEdit},
        {114, "FIXEDTEXT", "SC_DIRECCION", "&Dirección", 12, 77, 36, 12},
        {115, "MULTILINEEDIT", "CDIRECCION", "", 60, 77, 244, 41, kMemo},
        {116, "FIXEDTEXT", "SC_TELEFONO", "&Teléfono", 12, 125, 36, 12},
        {117, "SINGLELINEEDIT", "CTELEFONO", "", 60, 125, 76, 12, kEdit},
        {118, "FIXEDTEXT", "SC_FAX", "&Fax", 180, 125, 16, 12},
        {119, "SINGLELINEEDIT", "CFAX", "", 220, 125, 81, 12, kEdit},
        {120, "FIXEDTEXT", "SC_CONTACTO", "Con&tacto", 12, 144, 32, 12},
        {121, "SINGLELINEEDIT", "CCONTACTO", "", 60, 144, 244, 14, kEdit},
        {122, "FIXEDTEXT", "SC_DATOSADICIONALES", "Datos &Adicionales", 12, 166, 44, 19},
        {123, "MULTILINEEDIT", "CDATOSADICIONALES", "", 60, 166, 244, 48, kMemo},
        {124, "PUSHBUTTON", "PACEPTAR", "Ace&ptar", 332, 59, 64, 17},
        {125, "PUSHBUTTON", "PCANCELAR", "&Cance&lar", 332, 195, 64, 17},
    },
};
