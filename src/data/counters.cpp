#include "data/counters.h"

#include <QThread>

#include "data/program_error.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "platform/notify/notifier.h"

namespace {

LockPause& Pause() {
    static LockPause pause = [](int ms) { QThread::msleep(ulong(ms)); };
    return pause;
}

[[noreturn]] void Abandon(const QString& text) {
    notify::CurrentNotifier().Error(text, QStringLiteral("Talvenora SA"));
    throw ProgramError(text, QStringLiteral("número nuevo"), GeneralDataFile());
}

void LockWithRetry(xbase::DbServer& general) {
    core::Status st;
    for (int attempt = 1; attempt <= kCounterLockAttempts; ++attempt) {
        st = general.RLock();
        if (st.ok()) return;
        if (!st.IsLocked()) break;
        if (attempt < kCounterLockAttempts) Pause()(kCounterLockPauseMs);
    }
    Abandon(st.IsLocked()
                ? QStringLiteral("El registro de datos generales de \"%1\" está en uso por otro "
                                 "usuario; no se pudo tomar un número nuevo. Intente de nuevo.")
                      .arg(GeneralDataFile())
                : QStringLiteral("No se pudo bloquear el registro de datos generales: %1")
                      .arg(st.message()));
}

// Writes `number` into the locked record. Returns the fault, or Ok.
core::Status WriteNumber(xbase::DbServer& general, const CounterRule& rule, qint64 number) {
    core::Status st = general.FieldPut(rule.field, xbase::Value(double(number)));
    if (st.ok()) st = general.Commit();
    return st;
}

}  // namespace

LockPause SetCounterLockPause(LockPause pause) {
    LockPause previous = Pause();
    Pause() = pause ? std::move(pause) : [](int ms) { QThread::msleep(ulong(ms)); };
    return previous;
}

qint64 TakeCounterNumber(xbase::DbServer* general, Counter counter) {
    const CounterRule& rule = CounterRuleOf(counter);
    if (general == nullptr || !general->Used()) {
        Abandon(QStringLiteral("La tabla de datos generales \"%1\" no está abierta; no se pudo "
                               "tomar un número nuevo.")
                    .arg(GeneralDataFile()));
    }
    if (!general->GoTop() || general->Eof()) {
        Abandon(QStringLiteral("La tabla de datos generales \"%1\" no tiene su registro; no se "
                               "pudo tomar un número nuevo.")
                    .arg(GeneralDataFile()));
    }
    LockWithRetry(*general);  // re-reads the record
    const xbase::Value stored = general->FieldGet(rule.field);
    if (!stored.isNumber()) {
        (void)general->Unlock();
        Abandon(QStringLiteral("La tabla de datos generales \"%1\" no tiene el campo %2.")
                    .arg(GeneralDataFile(), rule.field));
    }
    const core::Result<qint64> next = NextCounterNumber(rule, qint64(stored.number()));
    if (!next.ok()) {
        (void)general->Unlock();
        Abandon(next.status().message());
    }
    const core::Status written = WriteNumber(*general, rule, next.value());
    const core::Status unlocked = general->Unlock();
    if (!written.ok() || !unlocked.ok()) {
        Abandon(QStringLiteral("No se pudo guardar el número nuevo en \"%1\": %2")
                    .arg(GeneralDataFile(),
                         written.ok() ? unlocked.message() : written.message()));
    }
    return next.value();
}

qint64 TakeCounterNumber(Counter counter) { return TakeCounterNumber(GDBGENERAL.get(), counter); }

qint64 GETNUMINGRED() { return TakeCounterNumber(Counter::kIngred); }
qint64 GETNUMRECETA() { return TakeCounterNumber(Counter::kReceta); }
qint64 GETNUMPROV() { return TakeCounterNumber(Counter::kProv); }
qint64 GETNUMMENU() { return TakeCounterNumber(Counter::kMenu); }
qint64 GETNUMSEMANA() { return TakeCounterNumber(Counter::kSemana); }
