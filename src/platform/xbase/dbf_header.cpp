/*
 * Turns DBF table headers into DbfHeader values and back, and settles how many records a file
 * really holds. For reading, the stated header length is checked first, then the descriptors are
 * walked to give the fields their offsets, and the record count is weighed against the file size
 * as a separate step after decoding. For writing, a new header gets its lengths and offsets from
 * the field list and is then encoded into zero-filled bytes. Damage found while reading comes back
 * as a Corruption with the file name and offset. The sole state kept between calls is a date cache
 * per thread.
 */
#include "platform/xbase/dbf_header.h"

#include <algorithm>
#include <cstring>

#include "platform/core/bytes.h"

namespace xbase {
namespace {

// Unsigned, so that bytes above 0x7F don't turn negative when widened to int.
const uint8_t* U(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

// The offset goes into both the message and the structured details, so callers needn't parse the
// text.
core::Status Corrupt(const QString& fileName, const QString& fault, int64_t offset) {
    return core::Status::Corruption(QStringLiteral("%1: damaged table: %2 (at offset %3)")
                                        .arg(fileName, fault)
                                        .arg(offset))
        .With({.fault = core::Fault::kDamagedTable, .file = fileName, .offset = offset});
}

bool KnownVersion(uint8_t v) {
    switch (v) {
        case 0x03: case 0x30: case 0x31: case 0x32: case 0x43: case 0x63:
        case 0x83: case 0x8B: case 0xCB: case 0xF5: case 0xFB:
            return true;
        default:
            return false;
    }
}

// The fault of a descriptor's type and widths, or "" when it is sound.
QString FieldFault(const DbfField& f) {
    // Expects an upper-case type letter; DecodeDescriptor converts it before asking.
    switch (f.type) {
        case 'C':
            return f.length >= 1 ? QString() : QStringLiteral("character field of width 0");
        case 'N':
        case 'F':
            if (f.length < 1 || f.length > 32) return QStringLiteral("numeric width out of range");
            if (f.decimals > f.length || f.decimals > 20) {
                return QStringLiteral("decimals larger than the width");
            }
            return {};
        case 'L': return f.length == 1 ? QString() : QStringLiteral("logical field not of width 1");
        case 'D': return f.length == 8 ? QString() : QStringLiteral("date field not of width 8");
        case 'M':
            return (f.length == 10 || f.length == 4) ? QString()
                                                     : QStringLiteral("memo field width not 10");
        default:
            return QStringLiteral("unknown field type 0x%1").arg(uint8_t(f.type), 2, 16,
                                                                 QLatin1Char('0'));
    }
}

// Decodes one 32-byte descriptor at d; `at` is its place in the file and serves the error
// messages. The field's offset is left for the caller, who knows the widths before it.
core::Result<DbfField> DecodeDescriptor(const uint8_t* d, int64_t at, const QString& fileName) {
    DbfField f;
    int n = 0;
    while (n < 11 && d[n] != 0) ++n;
    QString name;
    for (int i = 0; i < n; ++i) {
        if (d[i] < 0x21 || d[i] > 0x7E) {
            // A blank ends the name: "AB C" is read as "AB", and a name that starts with a blank
            // counts as missing.
            if (d[i] == ' ') break;  // some tools pad with blanks
            return Corrupt(fileName, QStringLiteral("bad field name"), at);
        }
        name += QLatin1Char(char(d[i]));
    }
    if (name.isEmpty()) return Corrupt(fileName, QStringLiteral("field without a name"), at);
    f.name = name;
    f.type = char(d[11]);
    if (f.type >= 'a' && f.type <= 'z') f.type = char(f.type - 'a' + 'A');
    f.length = d[16];
    f.decimals = d[17];
    // Byte 17 means decimals for numeric fields alone, so whatever other types hold there is
    // dropped before the widths are checked.
    if (f.type != 'N' && f.type != 'F') f.decimals = 0;
    // From here on F and N are one type, so readers of the fields need to handle just 'N'.
    if (f.type == 'F') f.type = 'N';
    const QString fault = FieldFault(f);
    if (!fault.isEmpty()) return Corrupt(fileName, QStringLiteral("field %1: %2").arg(name, fault), at);
    return f;
}

}  // namespace

// Judged by the fields, not by the version byte.
bool DbfHeader::HasMemo() const {
    for (const DbfField& f : fields) {
        if (f.type == 'M') return true;
    }
    return false;
}

core::Result<int> PeekDbfHeaderLength(const QByteArray& first, int64_t fileSize,
                                      const QString& fileName) {
    if (first.size() < kDbfHeaderSize || fileSize < kDbfHeaderSize) {
        return Corrupt(fileName, QStringLiteral("file shorter than a table header"), 0);
    }
    const int headerLength = core::LoadLe16(U(first) + 8);
    // The least possible is 32 + 32 + 1 = 65 bytes: the fixed part, one descriptor and the
    // terminator.
    if (headerLength < kDbfHeaderSize + kDbfDescriptorSize + 1) {
        return Corrupt(fileName, QStringLiteral("header length %1 too small").arg(headerLength), 8);
    }
    if (headerLength > fileSize) {
        return Corrupt(fileName,
                       QStringLiteral("header length %1 beyond the file size %2")
                           .arg(headerLength).arg(fileSize), 8);
    }
    return headerLength;
}

core::Result<DbfHeader> DecodeDbfHeader(const QByteArray& bytes, int64_t fileSize,
                                        const QString& fileName) {
    auto length = PeekDbfHeaderLength(bytes, fileSize, fileName);
    if (!length.ok()) return length.status();
    DbfHeader h;
    h.headerLength = *length;
    // A caller may peek with 32 bytes, but decoding needs the whole header in memory, as the walk
    // below reads up to headerLength.
    if (bytes.size() < h.headerLength) {
        return Corrupt(fileName, QStringLiteral("header cut short"), bytes.size());
    }
    const uint8_t* p = U(bytes);
    h.version = p[0];
    if (!KnownVersion(h.version)) {
        return Corrupt(fileName, QStringLiteral("unknown version byte 0x%1")
                                     .arg(h.version, 2, 16, QLatin1Char('0')), 0);
    }
    // Takes both ways of writing the year: 26 gives 2026 and 95 gives 1995 (two digits, split at
    // 80), while 124 gives 2024 (years since 1900).
    const int year = p[1] < 100 && p[1] > 0 ? 1900 + p[1] + (p[1] < 80 ? 100 : 0) : 1900 + p[1];
    // An impossible month or day gives an invalid QDate and is not treated as damage.
    h.lastUpdate = QDate(year, p[2], p[3]);
    h.recordCount = core::LoadLe32(p + 4);
    h.recordLength = core::LoadLe16(p + 10);
    h.flags = p[28];
    h.codePage = p[29];
    int64_t at = kDbfHeaderSize;
    // Starts at 1 for the deletion flag. Widths 10 and 8 give offsets 1 and 11 and a sum of 19.
    int recordLength = 1;
    bool terminated = false;
    while (at < h.headerLength) {
        // Bytes between the terminator and headerLength are skipped, whatever they hold.
        if (p[at] == uint8_t(kDbfTerminator)) {
            terminated = true;
            break;
        }
        if (at + kDbfDescriptorSize > h.headerLength) {
            return Corrupt(fileName, QStringLiteral("field descriptor cut short"), at);
        }
        auto field = DecodeDescriptor(p + at, at, fileName);
        if (!field.ok()) return field.status();
        field->offset = recordLength;
        recordLength += field->length;
        h.fields.push_back(std::move(*field));
        at += kDbfDescriptorSize;
    }
    if (!terminated) return Corrupt(fileName, QStringLiteral("no end of the field list"), at);
    if (h.fields.empty()) return Corrupt(fileName, QStringLiteral("no fields"), kDbfHeaderSize);
    // A longer stated length is accepted and kept. As there is at least one field of width 1 or
    // more, this check also keeps the length at 2 or above, so CheckedRecordCount can divide by
    // it.
    if (h.recordLength < recordLength) {
        return Corrupt(fileName,
                       QStringLiteral("record length %1 shorter than its fields (%2)")
                           .arg(h.recordLength).arg(recordLength), 10);
    }
    return h;
}

// Needs a header that has passed DecodeDbfHeader for the same file size. A count lower than the
// file has room for is returned as it stands.
core::Result<uint32_t> CheckedRecordCount(const DbfHeader& h, int64_t fileSize,
                                          const QString& fileName) {
    const int64_t body = fileSize - h.headerLength;
    // With a header of 98, records of 20 and a file of 160 bytes, the body is 62: 3 whole records
    // and 2 bytes over. A stated 3 stays 3, 4 becomes 3, and 5 is a Corruption.
    const int64_t whole = body / h.recordLength;
    if (int64_t(h.recordCount) <= whole) return h.recordCount;
    // One record more than the file holds whole: a writer stopped inside it. The whole
    // records are the table.
    if (int64_t(h.recordCount) == whole + 1 && body % h.recordLength != 0) return uint32_t(whole);
    return Corrupt(fileName,
                   QStringLiteral("record count %1 beyond the file size (room for %2)")
                       .arg(h.recordCount).arg(whole), 4);
}

DbfHeader NewDbfHeader(const FieldList& fields, QDate today) {
    DbfHeader h;
    h.lastUpdate = today;
    int recordLength = 1;
    bool memo = false;
    for (const FieldSpec& s : fields) {
        DbfField f;
        f.name = s.name.toUpper();
        f.type = s.type;
        f.length = s.length;
        f.decimals = s.type == 'N' ? s.decimals : 0;
        f.offset = recordLength;
        recordLength += s.length;
        memo = memo || s.type == 'M';
        h.fields.push_back(f);
    }
    h.version = memo ? kDbfVersionFptMemo : kDbfVersionPlain;
    h.recordLength = recordLength;
    // The 2 is the terminator and one zero byte, so a single field gives 32 + 32 + 2 = 66.
    h.headerLength = kDbfHeaderSize + kDbfDescriptorSize * int(fields.size()) + 2;
    h.codePage = kDbfCodePage1252;
    return h;
}

void EncodeDbfCountBlock(const DbfHeader& h, char out[8]) {
    auto* p = reinterpret_cast<uint8_t*>(out);
    p[0] = h.version;
    // Every shared append writes this block: the calendar sums are made once a day.
    static thread_local QDate known;
    // Kept per thread, so threads that append at the same time don't disturb each other's date.
    static thread_local int year = 1900, month = 1, day = 1;
    if (h.lastUpdate != known) {
        known = h.lastUpdate;
        // Reset first, so a header without a valid date writes 1 January 1900 and not the date
        // cached before.
        year = 1900, month = 1, day = 1;
        if (known.isValid()) known.getDate(&year, &month, &day);
    }
    // The year is written as years since 1900, 2026 as 126, which DecodeDbfHeader reads back as
    // 2026. The clamp keeps it within one byte.
    p[1] = uint8_t(std::clamp(year - 1900, 0, 255));
    p[2] = uint8_t(month);
    p[3] = uint8_t(day);
    core::StoreLe32(p + 4, h.recordCount);
}

QByteArray EncodeDbfHeader(const DbfHeader& h) {
    // Zero-filled, so name padding, reserved bytes and the byte after the terminator need no
    // writing. headerLength must cover 32 bytes plus 32 for each field.
    QByteArray out(h.headerLength, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    EncodeDbfCountBlock(h, out.data());
    core::StoreLe16(p + 8, uint16_t(h.headerLength));
    core::StoreLe16(p + 10, uint16_t(h.recordLength));
    p[28] = h.flags;
    p[29] = h.codePage;
    int at = kDbfHeaderSize;
    for (const DbfField& f : h.fields) {
        // Cut to 10 bytes so that the 11th stays NUL and ends the name.
        const QByteArray name = f.name.toLatin1().left(10);
        std::memcpy(p + at, name.constData(), name.size());
        p[at + 11] = uint8_t(f.type);
        p[at + 16] = uint8_t(f.length);
        p[at + 17] = uint8_t(f.decimals);
        at += kDbfDescriptorSize;
    }
    if (at < h.headerLength) p[at] = uint8_t(kDbfTerminator);
    return out;
}

}  // namespace xbase
