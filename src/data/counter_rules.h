#pragma once

#include <vector>

#include <QString>

#include "platform/core/status.h"

// The five record counters of the general-data record: which field each is, how far it may
// go, where it starts, and which table holds the keys it hands out. Pure rules; the locked
// taking of a number is in counters.h.

enum class Counter { kIngred, kReceta, kProv, kMenu, kSemana };

struct CounterRule {
    Counter counter;
    QString field;        // field of the general-data record ("NUMINGRED")
    int width = 0;        // its width: the numbers it can hold
    qint64 firstStart = 0;  // value a first start writes (the last number "given")
    qint64 lastNumber = 0;  // largest number it may give (key range or field width)
    QString keyTable;     // table whose records carry the numbers it gave
    QString keyField;     // their key field
    qint64 keysBelow = 0;  // keys at or above this in keyTable are another range (0: none)
    QString what;         // what it numbers, for messages ("ingredientes personales")
};

const CounterRule& CounterRuleOf(Counter counter);
// The five rules in field order of the general-data record's counters.
const std::vector<CounterRule>& CounterRules();

// The number after `stored`, or OutOfRange with a message for the user when it would
// leave the counter's key range or its field's width.
core::Result<qint64> NextCounterNumber(const CounterRule& rule, qint64 stored);

// The value a refilled counter must hold so that it never goes back: the largest of the
// stored value, the first-start value and the largest key already in its table.
qint64 CounterFloor(const CounterRule& rule, qint64 stored, qint64 largestKey);

// True when `key` belongs to the counter's range in its key table.
bool CounterOwnsKey(const CounterRule& rule, qint64 key);
