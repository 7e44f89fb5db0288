#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

// Field values to and from the bytes of a record, as xBase tools write them. Numbers:
// right-aligned ASCII with a fixed count of decimals, rounded half away from zero on the
// number's shortest decimal form, so 2.675 at 2 decimals is "2.68". Text: Windows-1252,
// padded with blanks, longer text cut to the width. Dates YYYYMMDD or 8 blanks; logic T/F.
namespace xbase {

// Writes `value` into `out` (exactly `width` bytes). False, with `out` untouched, when the
// number does not fit the width (xBase would write asterisks; we refuse) or is not finite.
bool WriteNumberField(double value, int width, int decimals, char* out);

// The number in `width` bytes of field text; blanks or text without digits read as 0.
double ReadNumberField(const char* text, int width);

// Text cut or padded with blanks to `width` bytes of Windows-1252.
void WriteTextField(const QString& text, int width, char* out);

// The date in `text` (8 bytes): YYYYMMDD, or an empty (null) date for blanks and junk.
QDate ReadDateField(const char* text);
void WriteDateField(const QDate& date, char* out);

bool ReadLogicField(char c);

// The block number of a memo field: 10 right-aligned ASCII digits or blanks (0 = no memo);
// a 4-byte field holds it as a little-endian binary number.
uint32_t ReadMemoBlock(const char* text, int width);
void WriteMemoBlock(uint32_t block, int width, char* out);

}  // namespace xbase
