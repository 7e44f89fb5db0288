/*
 * Switches one window between a list view and an edit view by showing and hiding its controls, and
 * guards the way out of the edit view. LFORMA tells which view is up and LMODIFICADO whether the
 * open item has unsaved changes; MayLeaveForm checks both for the cancel button and for closing.
 * Saving goes through the virtual PBGUARDAR, which can call NothingToSave to let SaveButton know
 * that nothing was written.
 */
#include "menus/common/pagina2.h"

#include "menus/common/core/meal_diners.h"
#include "menus/common/reportesm.h"
#include "platform/notify/notifier.h"
#include "shell/button_refusal.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"

PAGINA2::PAGINA2(gui::Window* oOwner, const gui::DialogTemplate* form, Naming naming)
    : gui::DataWindow(oOwner, form), m_naming(std::move(naming)) {}

bool PAGINA2::IsListViewName(const QString& name) {
    // "BRTABLA" matches because it lies inside "ODCBRTABLA", so a control is found with or without
    // its prefix.
    return QStringLiteral("OCCNUEVO/OCCSELECCIONA/ODCBRTABLA").contains(name.toUpper());
}

void PAGINA2::ShowControls(std::initializer_list<const char*> names, bool show) {
    for (const char* name : names) {
        // A name the form has no control for is skipped.
        if (QWidget* w = Control(QString::fromLatin1(name))) w->setVisible(show);
    }
}

void PAGINA2::FORMA() {
    Hide();
    for (const QPointer<QWidget>& control : AMISCONTROLES) {
        // The guarded pointer turns null once its widget is destroyed, so a control that is gone
        // is passed over.
        if (control) control->setVisible(!IsListViewName(control->objectName()));
    }
    LFORMA = true;
    Show();
    ShowControls({"NUEVO", "SELECCIONA", "BRTABLA"}, false);
    MUESTRABOTONES();
    LYAPREGUNTO = false;
}

void PAGINA2::TABLA() {
    for (const QPointer<QWidget>& control : AMISCONTROLES) {
        if (control) control->setVisible(IsListViewName(control->objectName()));
    }
    LFORMA = false;
    ShowControls({"NUEVO", "SELECCIONA", "BRTABLA", "PBCANCELAR"}, true);
    ESCONDEBOTONES();
}

void PAGINA2::NUEVO() { FORMA(); }

void PAGINA2::MUESTRABOTONES() { ShowControls({"PVISTAPREVIA", "PIMPRIME"}, true); }

void PAGINA2::ESCONDEBOTONES() { ShowControls({"PVISTAPREVIA", "PIMPRIME"}, false); }

bool PAGINA2::MayLeaveForm() {
    if (!LFORMA) return true;
    // Must come before the test of LMODIFICADO: ending an open cell edit can be what marks the
    // item changed.
    REPASA();
    if (!LMODIFICADO) return true;
    if (!MayDropEdits(*this, m_naming.caption, [this] { return PBGUARDAR(); })) return false;
    LMODIFICADO = false;  // saved, or dropped: the item is read again when it is opened
    return true;
}

bool PAGINA2::QUERYCLOSE() { return MayLeaveForm(); }

void PAGINA2::PBCANCELAR() {
    if (LFORMA) {
        if (!MayLeaveForm()) return;
        SetCaption(m_naming.caption);
        TABLA();
        return;
    }
    // The slot is emptied before the window is destroyed; an owner of another class, or a Naming
    // without a slot, leaves nothing to empty.
    if (auto* main = dynamic_cast<STANDARDSHELLWINDOW*>(owner()); main && m_naming.slot) {
        main->*m_naming.slot = nullptr;
    }
    Destroy();
}

void PAGINA2::MarkModified() { LMODIFICADO = true; }

bool PAGINA2::SaveButton() {
    // Cleared first because other callers of PBGUARDAR, such as SaveBeforePrint, may have left it
    // set, and the message would then follow a save that did write.
    m_wroteNothing = false;
    const bool saved = PBGUARDAR();
    if (saved && m_wroteNothing) TellWhy(NothingToSaveText(), m_naming.caption);
    return saved;
}

bool PAGINA2::NothingToSave() {
    m_wroteNothing = true;
    return true;
}

void PAGINA2::RenameQuestion(bool saved, QString& previousName) {
    const QString name = ControlValue(m_naming.nameControl).toString();
    if (!saved || !LFORMA || name == previousName || LYAPREGUNTO) return;
    // Set before asking, since the question can move the focus and so lead back here while it is
    // still open.
    LYAPREGUNTO = true;
    if (notify::CurrentNotifier().AskYesNo(m_naming.renameQuestion, m_naming.renameTitle)) {
        MarkModified();
        previousName = name;
    } else {
        SetControlValue(m_naming.nameControl, previousName);
    }
}

bool PAGINA2::SaveBeforePrint() { return !LMODIFICADO || PBGUARDAR(); }

bool PAGINA2::DinersForPrint(xbase::DbServer& comidas, bool ask) {
    if (ask) {
        bool edited = false;
        const auto diners = AskMealDiners(this, comidas, &edited);
        if (edited) MarkModified();
        if (!diners) return false;
    }
    std::vector<MealDiners> meals = ReadMealDiners(comidas);
    if (!meals.empty()) ACOMENSALES = std::move(meals);
    return true;
}
