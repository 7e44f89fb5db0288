#pragma once

#include <vector>

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

// Dialog templates as C++ tables (one source per template in resources/), laid out in dialog
// units. The base units are fixed (one horizontal dialog unit = 6/4 pixel, one vertical = 13/8
// pixel, as "MS Sans Serif" 8 at 96 dpi), so a template gives the same pixels everywhere.
// Texts are UTF-8.
namespace gui {

// Style bits of a control (a kind may read others of its own).
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kStyleBorder = 1u << 0,         // bordered edit or sunken frame
    kStyleAutoHScroll = 1u << 1,    // an edit that scrolls horizontally
    kStyleDefault = 1u << 2,        // the default push button
    kStyleCentre = 1u << 3,         // text centred
    kStyleRight = 1u << 4,          // text right-aligned
    kStyleSunken = 1u << 5,         // sunken edge
    kStyleReadOnly = 1u << 6,
    kStylePassword = 1u << 7,
    kStyleMultiLine = 1u << 8,
    kStyleVScroll = 1u << 9,
    kStyleHidden = 1u << 10,        // created hidden
    kStyleDisabled = 1u << 11,      // created disabled
    kStyleNoTitle = 1u << 12,       // (template) a popup without title bar
    kStyleSort = 1u << 13,          // list and combo boxes keep their items sorted
};

// A font as a template names it: face, size in points (0: the template's), bold, italic.
struct FontSpec {
    const char* face = nullptr;
    int points = 0;
    bool bold = false;
    bool italic = false;
};

// The field specification a template gives an edit: type N, C, D or L (0: none), width and
// decimals, as a table column would describe its value.
struct FieldTemplate {
    char type = 0;
    int length = 0;
    int decimals = 0;
};

struct ControlTemplate {
    int id = 0;
    const char* kind = nullptr;   // a registered control kind ("PUSHBUTTON", "SINGLELINEEDIT"...)
    const char* name = nullptr;   // the given name, the control's objectName
    const char* text = nullptr;   // caption or initial text; for a picture, the image's name
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    unsigned style = kStyleNone;
    FontSpec font = {};           // face null: the template's font
    const char* statusText = nullptr;  // status text / tip
    const char* picture = nullptr;     // an edit's picture ("@R 99,999")
    FieldTemplate field = {};          // an edit's field specification
};

struct DialogTemplate {
    const char* name = nullptr;     // resource name ("DatosGrales")
    const char* caption = nullptr;
    int width = 0, height = 0;      // dialog units
    FontSpec font = {"MS Shell Dlg", 8};
    unsigned style = kStyleNone;
    std::vector<ControlTemplate> controls;
};

// Dialog units to pixels, rounding as the platform does (to nearest, halves away from 0).
int DluToPixelsX(int x);
int DluToPixelsY(int y);
QRect DluToPixels(int x, int y, int width, int height);
QSize TemplateSize(const DialogTemplate& t);

// The Qt font for a template font: the Windows faces map onto installed look-alikes
// ("MS Shell Dlg", "MS Sans Serif", "Microsoft Sans Serif" -> a sans face, "Times New Roman"
// -> a serif face); the pixel size is points at 96 dpi, so it is the same on every screen.
QFont TemplateFont(const FontSpec& spec, const FontSpec& fallback = {"MS Shell Dlg", 8});

// Creates every control of `t` on `canvas` (sizes the canvas to the template, sets its font),
// in template order, each through its kind's factory, named with its given name and placed at
// its converted geometry (unless the factory placed it itself: an edit that gives part of
// its place to an attached button). Controls of an unknown kind are skipped with a warning in the log.
// Push buttons are connected by the window (see Window and DataWindow), not here.
// Returns the controls created, in template order.
std::vector<QWidget*> BuildTemplate(const DialogTemplate& t, QWidget* canvas);

}  // namespace gui
