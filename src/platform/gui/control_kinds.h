#pragma once

#include <functional>

#include <QPixmap>
#include <QRect>
#include <QString>

class QWidget;

namespace gui {

struct ControlTemplate;

// Creates the widget of one template control as a child of `canvas`. The template code then
// names it, sets its geometry, font, status tip and the hidden/disabled styles; the factory
// applies the text and the kind's own styles.
using ControlFactory = std::function<QWidget*(const ControlTemplate& spec, QWidget* canvas)>;

// A factory that places its control itself (an edit that gives part of its place to an
// attached button) sets this property to true; the template then leaves the geometry alone.
inline constexpr char kPlacedByKind[] = "templatePlaced";
// The control's place in pixels, as the template gives it.
QRect TemplateRect(const ControlTemplate& spec);

// The registry of control kinds, by kind name (compared without regard to case). Built in:
// PUSHBUTTON, SINGLELINEEDIT, MULTILINEEDIT, FIXEDTEXT, FIXEDBITMAP, CHECKBOX, RADIOBUTTON,
// GROUPBOX, LISTBOX, COMBOBOX, CUSTOMCONTROL. Other folders add theirs (the grid, the edit
// controls) before the first template that uses them is built; registering a kind again
// replaces it.
void RegisterControlKind(const QString& kind, ControlFactory factory);
// The factory of `kind` now registered (empty when none), so a folder that replaces a kind
// can fall back on the one it replaced.
ControlFactory ControlKind(const QString& kind);
// The widget for `spec`, or nullptr when its kind is unknown.
QWidget* CreateControl(const ControlTemplate& spec, QWidget* canvas);

// Pictures named by templates and windows ("SPLASH_BMP"): looked up in the Qt resources as
// ":/images/<name>" with ".bmp", ".png" or no extension; a null pixmap when missing.
QPixmap LoadImageResource(const QString& name);

}  // namespace gui
