/*
 * Turns the journal of a save into bytes and back. Encoding builds the body first, because the
 * header in front of it carries the body's length and CRC. Decoding goes the other way: it settles
 * the header, state, version, length and checksum before it parses the body, then checks each
 * index and size as it is read. Files come before writes and records in the body, so their file
 * indexes can be checked at once against the list already read. The first fault ends decoding with
 * a Corruption that carries an offset.
 */
#include "platform/xbase/journal_format.h"

#include <array>
#include <cstring>

#include "platform/core/bytes.h"

namespace xbase {
namespace {

constexpr char kMagic[8] = {'T', 'L', 'S', 'A', 'J', 'R', 'N', 'L'};
constexpr uint8_t kVersion = 1;

std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // One step per bit of the index, lowest bit first, with 0xEDB88320 as the bit-reversed
        // CRC-32 polynomial. The table lets Crc32 take a whole byte at a time.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

class Writer {
public:
    void U16(uint32_t v) { Put(v, 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void U64(uint64_t v) { Put(v, 8); }
    void Bytes(const QByteArray& b) {
        U32(uint32_t(b.size()));
        m_out.append(b);
    }
    QByteArray& out() { return m_out; }

private:
    void Put(uint64_t v, int n) {
        // Lowest byte first whatever the machine's own order: U16(0x1234) appends 34 12.
        for (int i = 0; i < n; ++i) m_out.append(char((v >> (8 * i)) & 0xFF));
    }
    QByteArray m_out;
};

// Reads forward from `from` and never past `end`, which may lie before the end of the bytes. It
// keeps a reference to them, so they must outlive it. A read that fails returns false and leaves
// the position where the missing data should begin, which is the offset Damage then reports.
class Reader {
public:
    Reader(const QByteArray& b, int64_t from, int64_t end, const QString& name)
        : m_b(b), m_at(from), m_end(end), m_name(name) {}
    bool U16(uint32_t* v) { return Get(2, v); }
    bool U32(uint32_t* v) { return Get(4, v); }
    bool U64(uint64_t* v) { return Get(8, v); }
    bool Bytes(QByteArray* out) {
        uint32_t n = 0;
        // Compares the length with what is left instead of adding it to the position, and does so
        // before any copy is made, so a damaged length cannot ask for a huge block.
        if (!U32(&n) || m_end - m_at < int64_t(n)) return Fail();
        *out = m_b.mid(qsizetype(m_at), qsizetype(n));
        m_at += n;
        return true;
    }
    bool Text(uint32_t n, QString* out) {
        if (m_end - m_at < int64_t(n)) return Fail();
        *out = QString::fromUtf8(m_b.constData() + m_at, qsizetype(n));
        m_at += n;
        return true;
    }
    core::Status Damage(const QString& what) const {
        return core::Status::Corruption(QStringLiteral("%1: damaged journal at offset %2: %3")
                                            .arg(m_name)
                                            .arg(m_at)
                                            .arg(what))
            .With({.fault = core::Fault::kDamagedFile, .file = m_name, .offset = m_at});
    }
    bool failed() const { return m_failed; }

private:
    template <typename T>
    bool Get(int n, T* v) {
        if (m_end - m_at < n) return Fail();
        uint64_t r = 0;
        // The step through uint8_t matters: a plain char of 0x80 or more may be negative and would
        // set all the higher bits of the result.
        for (int i = 0; i < n; ++i) r |= uint64_t(uint8_t(m_b[qsizetype(m_at + i)])) << (8 * i);
        *v = T(r);
        m_at += n;
        return true;
    }
    bool Fail() {
        m_failed = true;
        return false;
    }

    const QByteArray& m_b;
    int64_t m_at;
    int64_t m_end;
    QString m_name;
    bool m_failed = false;
};

}  // namespace

// CRC-32 with the usual start value and final inversion: the nine bytes "123456789" give
// 0xCBF43926, and no bytes at all give 0.
uint32_t Crc32(const char* data, int64_t size) {
    static const std::array<uint32_t, 256> table = CrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (int64_t i = 0; i < size; ++i) c = table[(c ^ uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A journal with no files, writes or records still has a body of three zero counts, 12 bytes, and
// so takes 44 bytes in all.
QByteArray EncodeJournal(const Journal& j) {
    Writer body;
    body.U32(uint32_t(j.files.size()));
    for (const JournalFile& f : j.files) {
        const QByteArray name = f.name.toUtf8();
        body.U16(uint32_t(name.size()));
        body.out().append(name);
        body.U64(uint64_t(f.sizeBefore));
    }
    body.U32(uint32_t(j.writes.size()));
    for (const JournalWrite& w : j.writes) {
        body.U32(w.file);
        body.U64(uint64_t(w.offset));
        // Writes store the new bytes first, records the old ones first. DecodeJournal reads them
        // in the same orders, so neither side can change alone.
        body.Bytes(w.after);
        body.Bytes(w.before);
    }
    body.U32(uint32_t(j.records.size()));
    for (const JournalRecord& r : j.records) {
        body.U32(r.file);
        body.U32(r.recNo);
        body.Bytes(r.before);
        body.Bytes(r.after);
    }
    QByteArray out(kJournalHeaderSize, '\0');
    std::memcpy(out.data(), kMagic, sizeof kMagic);
    out[kJournalStateOffset] = j.state;
    out[9] = char(kVersion);
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    core::StoreLe32(p + 12, uint32_t(body.out().size()));
    core::StoreLe32(p + 16, Crc32(body.out().constData(), body.out().size()));
    out.append(body.out());
    return out;
}

core::Result<Journal> DecodeJournal(const QByteArray& bytes, const QString& name) {
    Journal j;
    j.state = kJournalDone;
    // An empty file counts as nothing to do, not as damage; the state was set to kJournalDone for
    // this return.
    if (bytes.isEmpty()) return j;
    Reader head(bytes, 0, bytes.size(), name);
    if (bytes.size() < kJournalHeaderSize) return head.Damage(QStringLiteral("header cut short"));
    if (std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) {
        return head.Damage(QStringLiteral("not a journal"));
    }
    j.state = bytes[kJournalStateOffset];
    // A finished journal returns before its version, length and checksum are looked at, so
    // clearing the state byte alone is enough to retire it, whatever the body holds.
    if (j.state == kJournalDone) return j;
    if (j.state != kJournalApply && j.state != kJournalPutBack) {
        return head.Damage(QStringLiteral("unknown state %1").arg(int(uint8_t(j.state))));
    }
    if (uint8_t(bytes[9]) != kVersion) {
        return head.Damage(QStringLiteral("version %1").arg(int(uint8_t(bytes[9]))));
    }
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const int64_t length = core::LoadLe32(p + 12);
    // The length is held in 64 bits, so a large stored value stays positive. A file of 100 bytes
    // can hold a body of at most 68.
    if (length > bytes.size() - kJournalHeaderSize) {
        return head.Damage(QStringLiteral("body of %1 bytes cut short").arg(length));
    }
    if (Crc32(bytes.constData() + kJournalHeaderSize, length) != core::LoadLe32(p + 16)) {
        return head.Damage(QStringLiteral("checksum does not match"));
    }
    // Ends at the stated length and not at the end of the file, so left-over bytes of a longer
    // journal are not parsed.
    Reader r(bytes, kJournalHeaderSize, kJournalHeaderSize + length, name);
    uint32_t n = 0;
    if (!r.U32(&n)) return r.Damage(QStringLiteral("file count"));
    for (uint32_t i = 0; i < n; ++i) {
        JournalFile f;
        uint32_t len = 0;
        uint64_t size = 0;
        if (!r.U16(&len) || !r.Text(len, &f.name) || !r.U64(&size)) {
            return r.Damage(QStringLiteral("file %1").arg(i));
        }
        // The name must be a plain one in the journal's folder. The test for a leading dot also
        // covers "." and "..".
        if (f.name.isEmpty() || f.name.contains(QLatin1Char('/')) || f.name.startsWith(u'.')) {
            return r.Damage(QStringLiteral("file name \"%1\" outside the folder").arg(f.name));
        }
        f.sizeBefore = int64_t(size);
        j.files.push_back(std::move(f));
    }
    if (!r.U32(&n)) return r.Damage(QStringLiteral("write count"));
    for (uint32_t i = 0; i < n; ++i) {
        JournalWrite w;
        uint64_t offset = 0;
        if (!r.U32(&w.file) || !r.U64(&offset) || !r.Bytes(&w.after) || !r.Bytes(&w.before)) {
            return r.Damage(QStringLiteral("write %1").arg(i));
        }
        // The offset is checked while still unsigned, up to 2^40 inclusive, so the conversion to
        // int64_t below cannot turn it negative.
        if (w.file >= j.files.size() || offset > (uint64_t(1) << 40)) {
            return r.Damage(QStringLiteral("write %1 out of range").arg(i));
        }
        w.offset = int64_t(offset);
        j.writes.push_back(std::move(w));
    }
    if (!r.U32(&n)) return r.Damage(QStringLiteral("record count"));
    for (uint32_t i = 0; i < n; ++i) {
        JournalRecord rec;
        if (!r.U32(&rec.file) || !r.U32(&rec.recNo) || !r.Bytes(&rec.before) ||
            !r.Bytes(&rec.after)) {
            return r.Damage(QStringLiteral("record %1").arg(i));
        }
        // Record numbers start at 1. An empty `before` marks an appended record; otherwise both
        // images must have the same length, and `after` may not be empty.
        if (rec.file >= j.files.size() || rec.recNo == 0 || rec.after.isEmpty() ||
            (!rec.before.isEmpty() && rec.before.size() != rec.after.size())) {
            return r.Damage(QStringLiteral("record %1 out of range").arg(i));
        }
        j.records.push_back(std::move(rec));
    }
    return j;
}

}  // namespace xbase
