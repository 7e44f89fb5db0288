#pragma once

#include "platform/gui/dialog_template.h"

// The fonts and edit style the menu and weekly programme forms are drawn with.
namespace menu_forms {
inline constexpr gui::FontSpec kFontA{"Microsoft Sans Serif", 8};
inline constexpr gui::FontSpec kFontB{"Microsoft Sans Serif", 12};
inline constexpr gui::FontSpec kFontC{"Microsoft Sans Serif", 12, true};
inline constexpr unsigned kEdit = gui::kStyleBorder | gui::kStyleAutoHScroll;
}  // namespace menu_forms
