/*
 * Turns the controls of a dialog template into Qt widgets. A table maps each upper-case kind name
 * to a factory; CreateControl looks up the kind of a spec and lets its factory build the widget on
 * the canvas, which becomes the parent and so the owner. The built-in factories translate the
 * spec's text and style bits into widget settings, and RegisterControlKind can add to or replace
 * them while the program runs. LoadImageResource serves the bitmap control and is open to other
 * callers.
 */
#include "platform/gui/control_kinds.h"

#include <map>

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/gui/dialog_template.h"
#include "platform/gui/list_boxes.h"
#include "platform/gui/tab_control.h"
#include "platform/gui/window_events.h"

namespace gui {

namespace {

// A spec without text gives an empty string, so the factories need no null check of their own.
QString Text(const ControlTemplate& spec) {
    return spec.text ? QString::fromUtf8(spec.text) : QString();
}

// Centre is tested first and wins when a style carries both bits; with neither, the text stands at
// the left.
Qt::Alignment TextAlignment(unsigned style) {
    if (style & kStyleCentre) return Qt::AlignHCenter;
    if (style & kStyleRight) return Qt::AlignRight;
    return Qt::AlignLeft;
}

QWidget* MakePushButton(const ControlTemplate& spec, QWidget* canvas) {
    auto* b = new QPushButton(Text(spec), canvas);
    // Inside a QDialog a push button is auto-default unless told otherwise and would become the
    // default on taking the focus; turning this off leaves that role to the button with
    // kStyleDefault.
    b->setAutoDefault(false);
    b->setDefault((spec.style & kStyleDefault) != 0);
    return b;
}

QWidget* MakeSingleLineEdit(const ControlTemplate& spec, QWidget* canvas) {
    auto* e = new QLineEdit(Text(spec), canvas);
    e->setFrame((spec.style & kStyleBorder) != 0);
    e->setReadOnly((spec.style & kStyleReadOnly) != 0);
    if (spec.style & kStylePassword) e->setEchoMode(QLineEdit::Password);
    e->setAlignment(TextAlignment(spec.style) | Qt::AlignVCenter);
    WatchEdit(e);
    return e;
}

QWidget* MakeMultiLineEdit(const ControlTemplate& spec, QWidget* canvas) {
    auto* e = new QPlainTextEdit(Text(spec), canvas);
    e->setReadOnly((spec.style & kStyleReadOnly) != 0);
    // As in a dialog's multi-line edit, Tab goes to the next control: a text never takes one
    // from the keyboard.
    e->setTabChangesFocus(true);
    // QPlainTextEdit has a frame from the start, so only its absence needs setting.
    if (!(spec.style & kStyleBorder)) e->setFrameShape(QFrame::NoFrame);
    // Without kStyleVScroll just the bar is gone: longer text can still be scrolled with the
    // cursor.
    e->setVerticalScrollBarPolicy((spec.style & kStyleVScroll) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    WatchEdit(e);
    return e;
}

QWidget* MakeFixedText(const ControlTemplate& spec, QWidget* canvas) {
    auto* l = new QLabel(Text(spec), canvas);
    l->setAlignment(TextAlignment(spec.style) | Qt::AlignTop);
    l->setWordWrap(true);
    if (spec.style & kStyleSunken) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

QWidget* MakeFixedBitmap(const ControlTemplate& spec, QWidget* canvas) {
    auto* l = new QLabel(canvas);
    // For this kind the spec's text is the name of a picture, not a caption; a missing picture
    // leaves the label blank.
    l->setPixmap(LoadImageResource(Text(spec)));
    // Stretches the picture to the size of the label without keeping its proportions.
    l->setScaledContents(true);
    if (spec.style & (kStyleSunken | kStyleBorder)) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return l;
}

QWidget* MakeCheckBox(const ControlTemplate& spec, QWidget* canvas) {
    return new QCheckBox(Text(spec), canvas);
}

QWidget* MakeRadioButton(const ControlTemplate& spec, QWidget* canvas) {
    return new QRadioButton(Text(spec), canvas);
}

QWidget* MakeGroupBox(const ControlTemplate& spec, QWidget* canvas) {
    return new QGroupBox(Text(spec), canvas);
}

QWidget* MakeListBox(const ControlTemplate& spec, QWidget* canvas) {
    // Only the sort style is passed on; the spec's text is not used here, nor for the combo box.
    return new ListBox(canvas, (spec.style & kStyleSort) != 0);
}

QWidget* MakeComboBox(const ControlTemplate& spec, QWidget* canvas) {
    return new ComboBox(canvas, (spec.style & kStyleSort) != 0);
}

QWidget* MakeTabControl(const ControlTemplate&, QWidget* canvas) {
    return new TabControl(canvas);
}

QWidget* MakeCustomControl(const ControlTemplate&, QWidget* canvas) {
    // A bare frame: neither the text nor the styles of the spec are applied.
    return new QFrame(canvas);
}

std::map<QString, ControlFactory>& Kinds() {
    // Built on first use, so a kind can be registered even from another file's static initialiser,
    // whatever the order in which those run.
    static std::map<QString, ControlFactory> kinds = {
        {QStringLiteral("PUSHBUTTON"), MakePushButton},
        {QStringLiteral("SINGLELINEEDIT"), MakeSingleLineEdit},
        {QStringLiteral("MULTILINEEDIT"), MakeMultiLineEdit},
        {QStringLiteral("FIXEDTEXT"), MakeFixedText},
        {QStringLiteral("FIXEDBITMAP"), MakeFixedBitmap},
        {QStringLiteral("CHECKBOX"), MakeCheckBox},
        {QStringLiteral("RADIOBUTTON"), MakeRadioButton},
        {QStringLiteral("GROUPBOX"), MakeGroupBox},
        {QStringLiteral("LISTBOX"), MakeListBox},
        {QStringLiteral("COMBOBOX"), MakeComboBox},
        {QStringLiteral("CUSTOMCONTROL"), MakeCustomControl},
        {QStringLiteral("TABCONTROL"), MakeTabControl},
    };
    return kinds;
}

}  // namespace

QRect TemplateRect(const ControlTemplate& spec) {
    return DluToPixels(spec.x, spec.y, spec.width, spec.height);
}

void RegisterControlKind(const QString& kind, ControlFactory factory) {
    // The factory must not be empty, since CreateControl calls whatever it finds under the kind.
    Kinds().insert_or_assign(kind.toUpper(), std::move(factory));
}

// Returns a copy, which outlives a replacement. To wrap a built-in kind, fetch its factory before
// registering the new one; fetched afterwards, it would be the new one itself.
ControlFactory ControlKind(const QString& kind) {
    auto it = Kinds().find(kind.toUpper());
    return it == Kinds().end() ? ControlFactory() : it->second;
}

QWidget* CreateControl(const ControlTemplate& spec, QWidget* canvas) {
    if (!spec.kind) return nullptr;
    auto it = Kinds().find(QString::fromUtf8(spec.kind).toUpper());
    if (it == Kinds().end()) return nullptr;
    return it->second(spec, canvas);
}

QPixmap LoadImageResource(const QString& name) {
    if (name.isEmpty()) return {};
    const QString base = QStringLiteral(":/images/") + name;
    // The bare name comes last, so "logo.png" is tried as logo.png.bmp and logo.png.png before
    // logo.png itself is found.
    for (const QString& path : {base + QStringLiteral(".bmp"), base + QStringLiteral(".png"), base}) {
        // The first path that exists decides: if its data cannot be read as a picture, the result
        // is a null pixmap and the remaining paths are not tried.
        if (QFile::exists(path)) return QPixmap(path);
    }
    return {};
}

}  // namespace gui
