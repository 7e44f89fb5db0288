/*
 * Teaches the dialog builder to create the library's edits from template entries.
 * RegisterEditControlKinds files one factory per kind name; a factory constructs the edit on the
 * given canvas and then runs ApplyTemplate for style, format and text. Most kinds share
 * MakePlaced, while RIGHTSLE has a factory of its own, which the replaced SINGLELINEEDIT also uses
 * when an entry asks for formatting.
 */
#include "controls/edit_control_kinds.h"

#include "controls/calcsle.h"
#include "controls/datesle.h"
#include "controls/datesle1.h"
#include "controls/dateslenopb.h"
#include "controls/filesle.h"
#include "controls/foldersle.h"
#include "controls/inlinecalcsle.h"
#include "controls/pbcalcsle.h"
#include "controls/pbfilesle.h"
#include "controls/pbfoldersle.h"
#include "controls/pbinlinecalcsle.h"
#include "controls/right_sle.h"
#include "controls/searchsle.h"
#include "controls/timersle.h"
#include "platform/gui/control_kinds.h"
#include "platform/gui/dialog_template.h"

namespace {

// What a template gives every edit of the library beyond its place.
void ApplyTemplate(RIGHTSLE* edit, const gui::ControlTemplate& spec) {
    // The frame is set either way, so an entry without the border style loses it. Read-only and
    // password are only ever switched on.
    edit->setFrame((spec.style & gui::kStyleBorder) != 0);
    if (spec.style & gui::kStyleReadOnly) edit->setReadOnly(true);
    if (spec.style & gui::kStylePassword) edit->setEchoMode(QLineEdit::Password);
    const QString picture = spec.picture ? QString::fromUtf8(spec.picture) : QString();
    // Type 0 means the entry has no field specification. When there is one, the picture travels
    // inside it; otherwise a picture that is not empty is set on its own.
    if (spec.field.type != 0) {
        edit->FIELDSPEC(
            FieldSpec(spec.field.type, spec.field.length, spec.field.decimals, picture));
    } else if (!picture.isEmpty()) {
        edit->PICTURE(picture);
    }
    // Comes after the specification or picture, so the edit already has its format when the text
    // arrives.
    if (spec.text && *spec.text) edit->TextValue(QString::fromUtf8(spec.text));
}

// An edit whose constructor takes its place (edit and button together).
template <typename Edit>
QWidget* MakePlaced(const gui::ControlTemplate& spec, QWidget* canvas) {
    // The constructor needs the whole rectangle, since an edit with a button divides it between
    // the two.
    auto* edit = new Edit(canvas, gui::TemplateRect(spec));
    // Marks the edit as already placed. MakeRightSle neither passes a rectangle nor sets this
    // property.
    edit->setProperty(gui::kPlacedByKind, true);
    ApplyTemplate(edit, spec);
    return edit;
}

QWidget* MakeRightSle(const gui::ControlTemplate& spec, QWidget* canvas) {
    auto* edit = new RIGHTSLE(canvas);
    ApplyTemplate(edit, spec);
    return edit;
}

}  // namespace

void RegisterEditControlKinds() {
    static bool done = false;
    // A second run would fetch the SINGLELINEEDIT wrapper made below as the plain factory and wrap
    // it again.
    if (done) return;
    done = true;
    gui::RegisterControlKind(QStringLiteral("RIGHTSLE"), MakeRightSle);
    gui::RegisterControlKind(QStringLiteral("CALCSLE"), MakePlaced<CALCSLE>);
    gui::RegisterControlKind(QStringLiteral("PBCALCSLE"), MakePlaced<PBCALCSLE>);
    gui::RegisterControlKind(QStringLiteral("INLINECALCSLE"), MakePlaced<INLINECALCSLE>);
    gui::RegisterControlKind(QStringLiteral("PBINLINECALCSLE"), MakePlaced<PBINLINECALCSLE>);
    gui::RegisterControlKind(QStringLiteral("SEARCHSLE"), MakePlaced<SEARCHSLE>);
    gui::RegisterControlKind(QStringLiteral("DATESLE"), MakePlaced<DATESLE>);
    gui::RegisterControlKind(QStringLiteral("DATESLE1"), MakePlaced<DATESLE1>);
    gui::RegisterControlKind(QStringLiteral("DATESLENOPB"), MakePlaced<DATESLENOPB>);
    gui::RegisterControlKind(QStringLiteral("FILESLE"), MakePlaced<FILESLE>);
    gui::RegisterControlKind(QStringLiteral("PBFILESLE"), MakePlaced<PBFILESLE>);
    gui::RegisterControlKind(QStringLiteral("FOLDERSLE"), MakePlaced<FOLDERSLE>);
    gui::RegisterControlKind(QStringLiteral("PBFOLDERSLE"), MakePlaced<PBFOLDERSLE>);
    gui::RegisterControlKind(QStringLiteral("TIMERSLE"), MakePlaced<TIMERSLE>);

    // The platform's plain edit, unless the template gives a picture or a field
    // specification.
    const gui::ControlFactory plain = gui::ControlKind(QStringLiteral("SINGLELINEEDIT"));
    // The earlier factory is fetched before this registration under the same name and captured by
    // value; a lookup inside the lambda could find the lambda itself.
    gui::RegisterControlKind(
        QStringLiteral("SINGLELINEEDIT"),
        [plain](const gui::ControlTemplate& spec, QWidget* canvas) -> QWidget* {
            const bool picture = spec.picture != nullptr && *spec.picture != 0;
            // A null or empty picture with type 0 yields the plain edit, and either a picture or a
            // type yields a RIGHTSLE. If no plain factory was registered when this function ran,
            // every such entry becomes a RIGHTSLE, so the platform's kinds have to be registered
            // first.
            if (picture || spec.field.type != 0 || !plain) return MakeRightSle(spec, canvas);
            return plain(spec, canvas);
        });
}
