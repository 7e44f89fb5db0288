/*
 * Turns results from the data layer into message boxes for the user. The two table openers differ
 * only in how they name the table. Both pass the result through OrShow, which shows a failure and
 * hands back an empty pointer, so callers test the pointer and need no message of their own.
 */
#include "shell/answer_boxes.h"

#include "data/fault_text.h"
#include "data/shared_servers.h"
#include "platform/notify/notifier.h"

void ShowSaveAnswer(const SaveAnswer& answer, const QString& title) {
    // A failed answer without a text also shows nothing, which avoids an empty box.
    if (answer.saved() || answer.message.isEmpty()) return;
    if (answer.kind == SaveAnswer::Kind::kInUse) {
        notify::CurrentNotifier().Message(answer.message, title, notify::Icon::kWarning);
    } else {
        notify::CurrentNotifier().Error(answer.message, title);
    }
}

void ShowNotices(const Notices& notices) {
    for (const Notice& n : notices.all()) {
        notify::CurrentNotifier().Message(n.text, n.caption, n.icon);
    }
}

namespace {

std::unique_ptr<xbase::DbServer> OrShow(core::Result<std::unique_ptr<xbase::DbServer>> opened) {
    if (opened.ok()) return std::move(opened).value();
    notify::CurrentNotifier().Error(FaultText(opened.status()), QStringLiteral("Talvenora SA"));
    return nullptr;
}

}  // namespace

std::unique_ptr<xbase::DbServer> OpenSharedTableOrShow(const QString& fileName,
                                                       const QString& tag) {
    return OrShow(OpenSharedTable(fileName, tag));
}

std::unique_ptr<xbase::DbServer> OpenSharedTableOrShow(ProgramTable table, const QString& tag) {
    return OrShow(OpenSharedTable(table, tag));
}
