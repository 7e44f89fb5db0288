/*
 * Turns values into fixed-length keys that can be compared byte by byte. CdxKeyShape derives a
 * tag's key type and length from one value, and CdxKeyOf then encodes values to that shape or
 * refuses a type that does not fit. Dates go through the number encoding, so both share one order.
 */
#include "platform/xbase/cdx_key.h"

#include <bit>

#include "platform/core/bytes.h"
#include "platform/core/codepage.h"
#include "platform/xbase/cdx_format.h"

namespace xbase {

QByteArray CdxNumberKey(double value) {
    // Without this, -0 would be inverted to 7FFF... and sort just below 0, which is 8000...
    if (value == 0.0) value = 0.0;  // -0 sorts with 0
    uint64_t bits = std::bit_cast<uint64_t>(value);
    // 1.0 is 3FF0... and becomes BFF0...; -1.0 is BFF0... and becomes 400F..., so it sorts lower.
    bits = (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
    QByteArray out(8, '\0');
    core::StoreBe64(reinterpret_cast<uint8_t*>(out.data()), bits);
    return out;
}

double CdxDecodeNumberKey(const uint8_t* key8) {
    uint64_t bits = core::LoadBe64(key8);
    // A set top bit marks a value that was not negative, the reverse of the IEEE sign.
    bits = (bits & 0x8000000000000000ull) ? (bits & ~0x8000000000000000ull) : ~bits;
    return std::bit_cast<double>(bits);
}

QByteArray CdxDateKey(const QDate& date) {
    return CdxNumberKey(date.isValid() ? double(date.toJulianDay()) : 0.0);
}

QByteArray CdxCharacterKey(const QString& text, int keyLength) {
    QByteArray bytes = core::ToCp1252(text);
    // Longer texts with the same start get the same key: at length 3, ABCD and ABCE both give ABC.
    if (bytes.size() > keyLength) bytes.truncate(keyLength);
    if (bytes.size() < keyLength) bytes.append(keyLength - bytes.size(), ' ');
    return bytes;
}

core::Result<QByteArray> CdxKeyOf(const Value& value, CdxKeyType type, int keyLength) {
    switch (type) {
    case CdxKeyType::kCharacter:
        if (value.isString()) return CdxCharacterKey(value.string(), keyLength);
        break;
    case CdxKeyType::kNumeric:
        if (value.isNumber()) return CdxNumberKey(value.number());
        break;
    case CdxKeyType::kDate:
        if (value.isDate()) return CdxDateKey(value.date());
        // A date key is the key of its day number, so a plain number fits as well.
        if (value.isNumber()) return CdxNumberKey(value.number());
        break;
    }
    return core::Status::InvalidArgument(
        QStringLiteral("a value of type %1 does not fit the index key")
            .arg(QLatin1Char(value.typeLetter())));
}

core::Status CdxKeyShape(const Value& value, CdxKeyType* type, int* keyLength) {
    if (value.isNumber() || value.isDate()) {
        *type = value.isNumber() ? CdxKeyType::kNumeric : CdxKeyType::kDate;
        *keyLength = 8;
        return core::Status::Ok();
    }
    if (value.isString()) {
        const auto len = core::ToCp1252(value.string()).size();
        // Blanks count towards the length, and an empty text is refused because it gives no usable
        // length. The outputs are left untouched on failure.
        if (len < 1 || len > kCdxMaxKeyLength) {
            return core::Status::InvalidArgument(
                QStringLiteral("an index key must be 1 to %1 characters long, not %2")
                    .arg(kCdxMaxKeyLength)
                    .arg(len));
        }
        *type = CdxKeyType::kCharacter;
        *keyLength = int(len);
        return core::Status::Ok();
    }
    return core::Status::InvalidArgument(
        QStringLiteral("an index key must be text, a number or a date, not type %1")
            .arg(QLatin1Char(value.typeLetter())));
}

}  // namespace xbase
