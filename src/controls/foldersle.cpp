/*
 * Fills a folder edit from the folder dialog, run by a left double click. The edit's text is the
 * first choice for the starting place, then XSTARTFOLDER, then the root, and a chosen folder
 * updates value, text and XSTARTFOLDER together.
 */
#include "controls/foldersle.h"

#include <QDir>
#include <QMouseEvent>

#include "platform/core/trailing_blanks.h"
#include "platform/notify/prompter.h"

FOLDERSLE::FOLDERSLE(QWidget* owner, const QRect& geometry) : RIGHTSLE(owner) {
    if (geometry.isValid()) setGeometry(geometry);
}

void FOLDERSLE::SHOWFOLDERDIALOG() {
    QString start = text();
    if (start.isEmpty()) start = XSTARTFOLDER;
    if (start.isEmpty()) start = QDir::rootPath();  // the root of the current drive
    // Stored before the dialog runs, trailing blanks included, so a dialog that returns nothing
    // still changes the remembered start folder.
    XSTARTFOLDER = start;
    start = core::WithoutTrailingBlanks(std::move(start));
    notify::FileRequest request;
    request.kind = notify::FileRequest::Kind::kFolder;
    request.caption = XTITLE;
    request.folder = start;
    const QString chosen = notify::CurrentPrompter().Ask(request);
    if (!chosen.isEmpty()) {
        VALUE(xbase::Value(chosen));
        TextValue(chosen);
        XSTARTFOLDER = chosen;
    }
    setFocus(Qt::OtherFocusReason);
}

bool FOLDERSLE::DISPATCH(QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        SHOWFOLDERDIALOG();
        return true;
    }
    return RIGHTSLE::DISPATCH(event);
}
