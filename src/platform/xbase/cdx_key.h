#pragma once

#include <cstdint>

#include <QByteArray>
#include <QDate>
#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

// Index key bytes. Keys compare as unsigned bytes:
// - character keys: the Windows-1252 text, padded with blanks to the tag's key length;
// - numeric keys (8 bytes): the IEEE double in big-endian order with the sign bit flipped
//   for values >= 0 and every bit inverted for negatives, so byte order is number order;
// - date keys: the same encoding of the Julian Day Number, 0 for an empty date.
namespace xbase {

enum class CdxKeyType { kCharacter, kNumeric, kDate };

// The byte that pads keys of this type (and that leaves cut from their ends).
inline uint8_t CdxPadByte(CdxKeyType t) { return t == CdxKeyType::kCharacter ? 0x20 : 0x00; }

QByteArray CdxNumberKey(double value);
double CdxDecodeNumberKey(const uint8_t* key8);
QByteArray CdxDateKey(const QDate& date);
// `text` in Windows-1252, cut or padded with blanks to `keyLength`.
QByteArray CdxCharacterKey(const QString& text, int keyLength);

// The full key of a value for a tag of `type` and `keyLength`: a string for a character tag,
// a number for a numeric tag, a date (or number) for a date tag. InvalidArgument when the
// value's type does not fit the tag.
core::Result<QByteArray> CdxKeyOf(const Value& value, CdxKeyType type, int keyLength);

// The key type and length a key expression's value gives a new tag; InvalidArgument for a
// logic or nil value or a text longer than the longest key.
core::Status CdxKeyShape(const Value& value, CdxKeyType* type, int* keyLength);

}  // namespace xbase
