/*
 * Lays out the memo window as constant data; the editor spans x 7 to 253, and both buttons start
 * below its lower edge at y 133.
 */
#include "resources/memo_win_template.h"

const gui::DialogTemplate kMemoWinTemplate = {
    "_MemoWin",
    nullptr,
    261,
    162,
    {"MS Sans Serif", 8},
    gui::kStyleNone,
    {
        {100, "PUSHBUTTON", "QUITMEMO", "&Descarta", 8, 140, 53, 14},
        {101, "PUSHBUTTON", "SAVEMEMO", "&Guarda", 196, 140, 53, 14},
        {102, "MULTILINEEDIT", "THEMULTIEDIT", "", 7, 6, 246, 127,
         gui::kStyleBorder | gui::kStyleMultiLine | gui::kStyleAutoHScroll},
    }};
