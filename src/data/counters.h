#pragma once

#include <QtGlobal>

#include "data/counter_rules.h"
#include "platform/xbase/db_server.h"

// Record counters: each new personal ingredient, recipe, supplier, menu and weekly
// programme takes its number from a counter of the one general-data record, under a lock on
// that record, so that two copies of the program on one data folder never take the same
// number.

// Takes the next number of `counter` on `general` (a server of "TalvenoraSA.DBF"): moves to
// its first record, locks it (by the lock rule of data/lock_rule.h), re-reads the counter,
// writes the number after it, commits and unlocks. Returns the number. When there is no
// general-data record, the lock cannot be had, the number would leave its key range or field
// width, or the write fails, the answer is the status whose message names the table and the
// fault (kLocked when another user holds the record): the caller appends and writes nothing,
// and its window shows the message. Tells nobody.
core::Result<qint64> TryTakeCounterNumber(xbase::DbServer* general, Counter counter);

// The same on GDBGENERAL.
core::Result<qint64> TakeCounterNumber(Counter counter);

core::Result<qint64> GETNUMINGRED();
core::Result<qint64> GETNUMRECETA();
core::Result<qint64> GETNUMPROV();
core::Result<qint64> GETNUMMENU();
core::Result<qint64> GETNUMSEMANA();

