/*
 * Answers file, folder and printer requests with Qt's dialogs over the active window. Ask picks
 * the dialog by the request's kind and returns the chosen path or printer name, or an empty string
 * when the user cancels.
 */
#include "platform/gui/dialog_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace gui {

namespace {

QString StartPath(const notify::FileRequest& r) {
    if (r.fileName.isEmpty()) return r.folder;
    if (r.folder.isEmpty()) return r.fileName;
    // Folder "/data" and name "a.txt" give "/data/a.txt"; a name that is already absolute comes
    // back unchanged.
    return QDir(r.folder).filePath(r.fileName);
}

QString AskPrinter(const notify::FileRequest& r) {
    QPrinter printer;
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (!r.caption.isEmpty()) dialog.setWindowTitle(r.caption);
    if (dialog.exec() != QDialog::Accepted) return {};
    // Only the name leaves this function; other choices made in the dialog, such as copies, end
    // with the local QPrinter.
    return printer.printerName();
}

}  // namespace

QString DialogPrompter::Ask(const notify::FileRequest& r) {
    QWidget* parent = QApplication::activeWindow();
    // Qt expects the filters in one string, separated by double semicolons.
    const QString filter = r.filters.join(QStringLiteral(";;"));
    switch (r.kind) {
        case notify::FileRequest::Kind::kOpen:
            return QFileDialog::getOpenFileName(parent, r.caption, StartPath(r), filter);
        case notify::FileRequest::Kind::kSave:
            return QFileDialog::getSaveFileName(parent, r.caption, StartPath(r), filter);
        case notify::FileRequest::Kind::kFolder:
            return QFileDialog::getExistingDirectory(parent, r.caption, r.folder);
        case notify::FileRequest::Kind::kPrint:
        case notify::FileRequest::Kind::kPrinterSetup:
            return AskPrinter(r);
    }
    return {};
}

}  // namespace gui
