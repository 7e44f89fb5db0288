/*
 * Words the in-use messages and picks one for a failed lock by what was being locked.
 */
#include "data/in_use_message.h"

#include "data/fault_text.h"

QString TableInUseMessage(const QString& fileName) {
    return QStringLiteral("La tabla ") + fileName +
           QStringLiteral(u" está en uso; intente más tarde");
}

QString RecordInUseMessage() {
    return QStringLiteral(u"El registro está en uso; intente más tarde");
}

QString LockFailureMessage(const core::Status& status, LockKind kind, const QString& fileName) {
    if (status.ok()) return {};
    // Tested before the kind, so that a read error, say, is not reported as another user's lock.
    if (!status.IsLocked()) return FaultText(status);
    return kind == LockKind::kTable ? TableInUseMessage(fileName) : RecordInUseMessage();
}
