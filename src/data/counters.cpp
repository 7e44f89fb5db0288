/*
 * Hands out record numbers from the general-data table. The GETNUM functions go through
 * TakeCounterNumber, which supplies the shared server, to TryTakeCounterNumber, which checks and
 * positions it; NextUnderLock then reads, raises and commits the counter under one record lock. A
 * number reaches the caller only after its commit, and nothing here puts it back, so an unused
 * number leaves a gap.
 */
#include "data/counters.h"

#include <optional>

#include "data/fault_text.h"
#include "data/lock_rule.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "platform/xbase/server_guards.h"

namespace {

core::Status Refusal(const QString& text) {
    return core::Status::Worded(core::Status::Code::kInvalidArgument, text);
}

// Takes the next number of `rule` under the record's lock; the lock is given back before any
// message shows. A failure's status holds the message for the user.
core::Result<qint64> NextUnderLock(xbase::DbServer& general, const CounterRule& rule) {
    // Empty until LockRecordWithRetry fills it; the release further down relies on that having
    // succeeded.
    std::optional<xbase::RecordLock> lock;
    const core::Status locked = LockRecordWithRetry(general, lock);
    if (!locked.ok()) {
        // A busy record keeps the code kLocked, so a caller can tell it from other failures, which
        // become kInvalidArgument, and offer another try.
        return locked.IsLocked()
                   ? core::Status::Worded(
                         core::Status::Code::kLocked,
                         QStringLiteral("El registro de datos generales de \"%1\" está en uso "
                                        "por otro usuario; no se pudo tomar un número nuevo. "
                                        "Intente de nuevo.")
                             .arg(TableFile(ProgramTable::kTalvenoraSA)))
                   : Refusal(
                         QStringLiteral("No se pudo bloquear el registro de datos generales: %1")
                             .arg(FaultText(locked)));
    }
    // Read only once the lock is held: two stations that both read 41 beforehand would both hand
    // out 42.
    const xbase::Value stored = general.FieldGet(rule.field);
    if (!stored.isNumber()) {
        return Refusal(QStringLiteral("La tabla de datos generales \"%1\" no tiene el campo %2.")
                           .arg(TableFile(ProgramTable::kTalvenoraSA), rule.field));
    }
    const core::Result<qint64> next = NextCounterNumber(rule, qint64(stored.number()));
    // Passed on unchanged, since the rule's own message already names the limit and the field.
    // Nothing has been written at this point.
    if (!next.ok()) return next.status();
    core::Status st = general.FieldPut(rule.field, xbase::Value(double(next.value())));
    // The commit runs only after a successful put, and st keeps the first failure of the two.
    if (st.ok()) st = general.Commit();
    // Reached after a failed write too, so the lock is given back either way; the status it
    // returns decides whether the number is handed out.
    st = lock->Release(st);
    if (!st.ok()) {
        return Refusal(QStringLiteral("No se pudo guardar el número nuevo en \"%1\": %2")
                           .arg(TableFile(ProgramTable::kTalvenoraSA), FaultText(st)));
    }
    return next;
}

}  // namespace

core::Result<qint64> TryTakeCounterNumber(xbase::DbServer* general, Counter counter) {
    const CounterRule& rule = CounterRuleOf(counter);
    // Null is tested first, as Used needs a server to ask.
    if (general == nullptr || !general->Used()) {
        return Refusal(QStringLiteral("La tabla de datos generales \"%1\" no está abierta; no se "
                                      "pudo tomar un número nuevo.")
                           .arg(TableFile(ProgramTable::kTalvenoraSA)));
    }
    // The counters sit in the table's first record. This moves the server's position, so a caller
    // sharing it must not count on its old place.
    if (!general->GoTop() || general->Eof()) {
        return Refusal(QStringLiteral("La tabla de datos generales \"%1\" no tiene su registro; "
                                      "no se pudo tomar un número nuevo.")
                           .arg(TableFile(ProgramTable::kTalvenoraSA)));
    }
    return NextUnderLock(*general, rule);
}

core::Result<qint64> TakeCounterNumber(Counter counter) {
    // The shared server may be null here; the callee turns that into a refusal.
    return TryTakeCounterNumber(GDBGENERAL.get(), counter);
}

// One named entry per counter; each call uses up a number, so call it only when a record is about
// to be added.
core::Result<qint64> GETNUMINGRED() { return TakeCounterNumber(Counter::kIngred); }
core::Result<qint64> GETNUMRECETA() { return TakeCounterNumber(Counter::kReceta); }
core::Result<qint64> GETNUMPROV() { return TakeCounterNumber(Counter::kProv); }
core::Result<qint64> GETNUMMENU() { return TakeCounterNumber(Counter::kMenu); }
core::Result<qint64> GETNUMSEMANA() { return TakeCounterNumber(Counter::kSemana); }
