/*
 * Converts between the 1024 header bytes of a compound index and CdxHeader. Decoding checks the
 * size, key length and compact bit before it reads the two expressions through PoolText, and each
 * failure becomes a CdxCorruption status carrying file and offset. Encoding writes the same field
 * positions back, with the change counter big-endian and the other numbers little-endian. The
 * functions share no state, so they can be called in any order.
 */
#include "platform/xbase/cdx_format.h"

#include <cstring>

#include "platform/core/bytes.h"

namespace xbase {
namespace {

const uint8_t* Bytes(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

// One NUL-terminated text of the expression pool; `what` names it in messages.
core::Result<QByteArray> PoolText(const uint8_t* pool, int offset, int length,
                                  const QString& fileName, int64_t at, const char* what) {
    // An empty entry is accepted whatever its offset says.
    if (length == 0) return QByteArray();
    // The end may touch the pool's end: offset 500 with length 12 gives 512 and passes, length 13
    // does not.
    if (offset < 0 || length < 0 || offset + length > kCdxPageSize) {
        return CdxCorruption(fileName, at,
                             QStringLiteral("%1 expression lies outside the header")
                                 .arg(QLatin1String(what)));
    }
    const auto* begin = reinterpret_cast<const char*>(pool + offset);
    const void* nul = std::memchr(begin, 0, size_t(length));
    // The stored length normally includes the NUL, which is cut off here. Without a NUL the whole
    // length is text, and the search never leaves the entry.
    const int textLength = nul ? int(static_cast<const char*>(nul) - begin) : length;
    return QByteArray(begin, textLength);
}

}  // namespace

// The offset is printed in hex, so 1536 reads 0x600, and is also attached to the status as a
// number. One arg() call fills all three places at once, so a percent sign in the file name is not
// taken for a placeholder.
core::Status CdxCorruption(const QString& fileName, int64_t offset, const QString& what) {
    return core::Status::Corruption(QStringLiteral("%1: damaged index at offset 0x%2: %3")
                                        .arg(fileName, QString::number(offset, 16), what))
        .With({.fault = core::Fault::kDamagedIndex, .file = fileName, .offset = offset});
}

core::Result<CdxHeader> DecodeCdxHeader(const QByteArray& bytes, const QString& fileName,
                                        int64_t offset) {
    if (bytes.size() < kCdxHeaderSize) {
        return CdxCorruption(fileName, offset, QStringLiteral("the header is cut short"));
    }
    const uint8_t* p = Bytes(bytes);
    CdxHeader h;
    h.root = core::LoadLe32(p);
    h.freeList = core::LoadLe32(p + 4);
    h.counter = core::LoadBe32(p + 8);
    h.keyLength = core::LoadLe16(p + 12);
    h.options = p[14];
    h.signature = p[15];
    // A zero or oversized length is refused here, so code using a decoded header can rely on 1 to
    // 240.
    if (h.keyLength < 1 || h.keyLength > kCdxMaxKeyLength) {
        return CdxCorruption(fileName, offset,
                             QStringLiteral("key length %1 is out of range").arg(h.keyLength));
    }
    if (!(h.options & kCdxOptCompact)) {
        return CdxCorruption(fileName, offset,
                             QStringLiteral("not a compact index (options 0x%1)")
                                 .arg(QString::number(h.options, 16)));
    }
    // Any nonzero value reads as descending, though encoding writes only 1.
    h.descending = core::LoadLe16(p + 502) != 0;
    auto forExpr = PoolText(p + 512, core::LoadLe16(p + 504), core::LoadLe16(p + 506), fileName,
                            offset, "FOR");
    if (!forExpr) return forExpr.status();
    auto keyExpr = PoolText(p + 512, core::LoadLe16(p + 508), core::LoadLe16(p + 510), fileName,
                            offset, "key");
    if (!keyExpr) return keyExpr.status();
    h.forExpr = std::move(*forExpr);
    h.keyExpr = std::move(*keyExpr);
    return h;
}

QByteArray EncodeCdxHeader(const CdxHeader& h) {
    // The zero fill also supplies the NUL after each expression, since only the text bytes are
    // copied below.
    QByteArray out(kCdxHeaderSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    core::StoreLe32(p, h.root);
    core::StoreLe32(p + 4, h.freeList);
    core::StoreBe32(p + 8, h.counter);
    core::StoreLe16(p + 12, uint16_t(h.keyLength));
    p[14] = h.options;
    p[15] = h.signature;
    core::StoreLe16(p + 16, kCdxHeaderSize);
    core::StoreLe16(p + 18, kCdxPageSize);
    std::memcpy(p + 20, "RCHB", 4);
    core::StoreLe16(p + 502, h.descending ? 1 : 0);
    // Pool: key text and NUL, then FOR text and NUL.
    const int keyLen = int(h.keyExpr.size()) + 1;
    const int forLen = int(h.forExpr.size()) + 1;
    // Q_ASSERT vanishes in release builds, so the caller must ensure the fit before the copies
    // below; AddTag does so with its own size check.
    Q_ASSERT(keyLen + forLen <= kCdxPageSize);
    std::memcpy(p + 512, h.keyExpr.constData(), size_t(h.keyExpr.size()));
    std::memcpy(p + 512 + keyLen, h.forExpr.constData(), size_t(h.forExpr.size()));
    // The FOR text starts right after the key's NUL. With key NAME and no FOR, the four numbers
    // from 504 on are 5, 1, 0 and 5.
    core::StoreLe16(p + 504, uint16_t(keyLen));
    core::StoreLe16(p + 506, uint16_t(forLen));
    core::StoreLe16(p + 508, 0);
    core::StoreLe16(p + 510, uint16_t(keyLen));
    return out;
}

// Takes the two fields from bytes 4 to 11 and skips the root page, so a stamp can be compared
// without decoding a whole header.
CdxStamp DecodeCdxStamp(const uint8_t* first12) {
    return CdxStamp{core::LoadLe32(first12 + 4), core::LoadBe32(first12 + 8)};
}

}  // namespace xbase
