#include "data/save_answer.h"

#include "platform/notify/notifier.h"

SaveAnswer SaveAnswer::Of(const core::Status& status, LockKind lock, const QString& fileName) {
    if (status.ok()) return Saved();
    if (status.IsLocked()) return InUse(LockFailureMessage(status, lock, fileName));
    return Refused(status.message());
}

void ShowSaveAnswer(const SaveAnswer& answer, const QString& title) {
    if (answer.saved() || answer.message.isEmpty()) return;
    notify::CurrentNotifier().Error(answer.message, title);
}
