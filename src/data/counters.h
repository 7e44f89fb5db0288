#pragma once

#include <QtGlobal>

#include "data/counter_rules.h"
#include "platform/xbase/db_server.h"

// Record counters: each new personal ingredient, recipe, supplier, menu and weekly
// programme takes its number from a counter of the one general-data record, under a lock on
// that record, so that two copies of the program on one data folder never take the same
// number.

// Takes the next number of `counter` on `general` (a server of "TalvenoraSA.DBF"): moves to
// its first record, locks it (by the lock rule of data/lock_rule.h), re-reads the counter, writes the
// number after it, commits and unlocks. Returns the number. When there is no general-data
// record, the lock cannot be had, the number would leave its key range or field width, or
// the write fails, the user is told through the Notifier and ProgramError is thrown: the
// caller appends and writes nothing.
qint64 TakeCounterNumber(xbase::DbServer* general, Counter counter);

// The same without telling anyone and without throwing: a failure is the status whose message
// the caller shows (kLocked when another user holds the record), for the saves, whose window
// shows the one answer of the save.
core::Result<qint64> TryTakeCounterNumber(xbase::DbServer* general, Counter counter);

// The same on GDBGENERAL: the routine the menu and weekly windows call too.
qint64 TakeCounterNumber(Counter counter);

qint64 GETNUMINGRED();
qint64 GETNUMRECETA();
qint64 GETNUMPROV();
qint64 GETNUMMENU();
qint64 GETNUMSEMANA();

