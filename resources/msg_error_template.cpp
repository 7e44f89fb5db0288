/*
 * Lays out the error dialog as constant data: two text boxes of equal size, one above the other,
 * with the button beneath them.
 */
#include "resources/msg_error_template.h"

namespace {

// Shared by both text boxes, so a change here alters the two alike.
constexpr unsigned kTextBox = gui::kStyleBorder | gui::kStyleSunken | gui::kStyleVScroll |
                              gui::kStyleMultiLine | gui::kStyleAutoHScroll;

}  // namespace

const gui::DialogTemplate kMsgErrorTemplate = {
    "MsgError",
    "Error",
    265,
    257,
    {"MS Sans Serif", 8},
    gui::kStyleNone,
    {
        {100, "MULTILINEEDIT", "MENSAJE", "", 20, 11, 223, 95, kTextBox},
        {101, "PUSHBUTTON", "PBOK", "Aceptar", 108, 225, 53, 12, gui::kStyleDefault},
        {102, "MULTILINEEDIT", "COMANDO", "", 24, 118, 223, 95, kTextBox},
    }};
