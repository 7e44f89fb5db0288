#pragma once

#include "controls/right_sle.h"

// An edit that holds a folder and fills it from the folder dialog on a double click (read-only
// or not). The dialog goes through notify::CurrentPrompter().
class FOLDERSLE : public RIGHTSLE {
    Q_OBJECT
public:
    // `geometry`, when given, is the edit's place in its owner.
    explicit FOLDERSLE(QWidget* owner = nullptr, const QRect& geometry = QRect());

    QString XSTARTFOLDER;  // set by INITIALDIRECTORY, later the last folder picked
    QString XTITLE = QStringLiteral("Enter Folder");

    void TITLE(const QString& title) { XTITLE = title; }
    void INITIALDIRECTORY(const QString& folder) { XSTARTFOLDER = folder; }

    // Runs the dialog from the edit's folder, else the start folder, else the root folder; a
    // chosen folder becomes the edit's value and text and the next start folder.
    void SHOWFOLDERDIALOG();
    bool DISPATCH(QEvent* event) override;
};
