#pragma once

#include <QVariant>

#include "controls/right_sle.h"

// An edit that holds a file path and fills it from the open or save dialog on a double click
// (read-only or not). The dialog goes through notify::CurrentPrompter().
class FILESLE : public RIGHTSLE {
    Q_OBJECT
public:
    // `geometry`, when given, is the edit's place in its owner.
    explicit FILESLE(QWidget* owner = nullptr, const QRect& geometry = QRect());

    QVariant XFILTER;      // the filter pattern ("*.dbf"; several separated by ";"); none: all
    QVariant XFILTERDESC;  // its description
    QString SINITDIR;      // where the dialog starts while the edit is empty
    QString STITLE;        // the dialog's caption

    void TITLE(const QString& title) { STITLE = title; }
    void INITIALDIRECTORY(const QString& folder) { SINITDIR = folder; }
    void FILTER(const QVariant& filter) { XFILTER = filter; }
    void FILTERDESCRIPTION(const QVariant& description) { XFILTERDESC = description; }
    // 1 the open dialog, any other value the save dialog.
    int DIALOGTYPE() const { return m_dialogType; }
    void DIALOGTYPE(int type) { m_dialogType = type; }

    // Runs the dialog; a chosen file becomes the edit's value and text.
    void SHOWFILEDIALOG();
    bool DISPATCH(QEvent* event) override;

private:
    int m_dialogType = 1;
};
