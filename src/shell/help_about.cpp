/*
 * Builds the modal About dialog from its template, colours the version label blue and has POSTINIT
 * fill in its text; the button ends the dialog with result 0.
 */
#include "shell/help_about.h"

#include <QDir>
#include <QLabel>

#include "resources/shell_templates.h"
#include "shell/about_version.h"

HELPABOUT::HELPABOUT(gui::Window* oOwner) : gui::DialogWindow(oOwner, &kHelpAbout, true) {
    // The cast gives null when the control is absent or no QLabel, and then only the colouring is
    // skipped.
    if (auto* version = qobject_cast<QLabel*>(Control(QStringLiteral("CVERSION")))) {
        version->setStyleSheet(QStringLiteral("color: blue;"));
    }
    POSTINIT();
}

void HELPABOUT::POSTINIT() {
    SetControlValue(QStringLiteral("CVERSION"), AboutVersionText(QDir::currentPath()));
}

void HELPABOUT::PUSHBUTTON1() { EndDialog(0); }
