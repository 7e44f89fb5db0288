/*
 * Fills a path edit from an open or save dialog. A left double click caught in DISPATCH runs
 * SHOWFILEDIALOG, which builds a request from the public settings and the current text and hands
 * it to the current prompter. Other events go on to RIGHTSLE.
 */
#include "controls/filesle.h"

#include <QMouseEvent>

#include "platform/notify/prompter.h"

namespace {

// "Description (patterns)" as the dialogs take it; "*.*" is every file, with or without a
// dot in its name.
QString FilterText(const QString& pattern, const QString& description) {
    QStringList patterns;
    for (const QString& p : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = p.trimmed();
        // "*.dbf; *.*" comes out as "*.dbf *": pieces are trimmed, then joined by blanks.
        patterns.append(trimmed == QStringLiteral("*.*") ? QStringLiteral("*") : trimmed);
    }
    return description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

}  // namespace

FILESLE::FILESLE(QWidget* owner, const QRect& geometry) : RIGHTSLE(owner) {
    if (geometry.isValid()) setGeometry(geometry);
}

void FILESLE::SHOWFILEDIALOG() {
    notify::FileRequest request;
    request.kind = m_dialogType == 1 ? notify::FileRequest::Kind::kOpen
                                     : notify::FileRequest::Kind::kSave;
    request.fileName = text();
    if (XFILTER.isValid() && !XFILTER.isNull()) {
        request.filters = {FilterText(XFILTER.toString(), XFILTERDESC.toString())};
    } else {
        request.filters = {FilterText(QStringLiteral("*.*"), QStringLiteral("All Files"))};
    }
    // The start folder counts only while the edit is empty; otherwise the current path, sent as
    // the file name, stands alone.
    if (!SINITDIR.isEmpty() && text().isEmpty()) request.folder = SINITDIR;
    if (!STITLE.isEmpty()) request.caption = STITLE;
    const QString chosen = notify::CurrentPrompter().Ask(request);
    // An empty answer leaves value and text untouched; the focus returns to the edit either way.
    if (!chosen.isEmpty()) {
        VALUE(xbase::Value(chosen));
        TextValue(chosen);
    }
    setFocus(Qt::OtherFocusReason);
}

bool FILESLE::DISPATCH(QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        SHOWFILEDIALOG();
        return true;
    }
    return RIGHTSLE::DISPATCH(event);
}
