#pragma once

#include <QChar>
#include <QString>

#include "controls/number_field.h"

class RIGHTSLEFORMATTEDSTRING;

// Numbers keyed from the right, free of any widget: one key and the edit's text, selection
// and flags in; the new text, caret, flags and whether to beep out. Digits typed in the
// integer part push it to the left with the caret in front of the decimal separator, a
// typed separator jumps into the fraction, minus and plus change the sign, Backspace and
// Delete remove digits on either side of the separator, and a value that no longer fits is
// refused with a beep. RIGHTSLE hands it the keys of a numeric edit and shows the result.

enum class NumericKey { kCharacter, kBackspace, kDelete, kHome, kEnd, kLeft, kRight, kOther };

struct KeyStroke {
    NumericKey key = NumericKey::kOther;
    QChar character;         // the typed character, for kCharacter
    bool shift = false;      // Shift held (Home with Shift stays in the fraction)
    bool overwrite = false;  // the edit overwrites: Insert toggled off and OverWrite 1 or 2
};

// The edit as the key finds it.
struct NumericEditState {
    QString text;
    int selectionStart = 0;   // from 0
    int selectionFinish = 0;  // after the last selected character; equal to start: a caret
    bool wholeSelected = false;  // the next key replaces the whole value
    bool minusPending = false;   // a "-" over zero waits for the next digits
};

struct KeyingResult {
    enum class Outcome {
        kKeyed,      // show `text` with the caret at `caret`; the edit is modified
        kRefused,    // beep; text, caret and flags stay as they were
        kCollapsed,  // a move over a selection: `caret` is where it collapses to (-1: keep);
                     // the text stays and the key then moves the caret as usual
    };
    Outcome outcome = Outcome::kKeyed;
    QString text;
    int caret = -1;
    bool wholeSelected = false;
    bool minusPending = false;
};

// The key `key` on an edit in `state`, formatted by `field`.
KeyingResult KeyNumber(const NumberField& field, const NumericEditState& state,
                       const KeyStroke& key);

// Ctrl+X over the selection of `state` (not empty): the selection taken out of the number as
// `formatted` deletes it, the rest formatted again, and the caret in the gap the selection
// left. The clipboard is the edit's business.
KeyingResult CutNumber(const NumberField& field, const RIGHTSLEFORMATTEDSTRING& formatted,
                       const NumericEditState& state);
