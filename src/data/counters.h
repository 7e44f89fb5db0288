#pragma once

#include <functional>

#include <QtGlobal>

#include "data/counter_rules.h"
#include "platform/xbase/db_server.h"

// Record counters: each new personal ingredient, recipe, supplier, menu and weekly
// programme takes its number from a counter of the one general-data record, under a lock on
// that record, so that two copies of the program on one data folder never take the same
// number.

// Takes the next number of `counter` on `general` (a server of "TalvenoraSA.DBF"): moves to
// its first record, locks it (retrying for a few seconds), re-reads the counter, writes the
// number after it, commits and unlocks. Returns the number. When there is no general-data
// record, the lock cannot be had, the number would leave its key range or field width, or
// the write fails, the user is told through the Notifier and ProgramError is thrown: the
// caller appends and writes nothing.
qint64 TakeCounterNumber(xbase::DbServer* general, Counter counter);

// The same on GDBGENERAL: the routine the menu and weekly windows call too.
qint64 TakeCounterNumber(Counter counter);

qint64 GETNUMINGRED();
qint64 GETNUMRECETA();
qint64 GETNUMPROV();
qint64 GETNUMMENU();
qint64 GETNUMSEMANA();

// How the counter waits between lock attempts: `pause(ms)` sleeps by default; tests put in
// a function that does not sleep (and may release the lock). Returns the previous one.
using LockPause = std::function<void(int milliseconds)>;
LockPause SetCounterLockPause(LockPause pause);

// Lock attempts: one, then one after each pause, for about three seconds in all.
inline constexpr int kCounterLockAttempts = 31;
inline constexpr int kCounterLockPauseMs = 100;
