/*
 * Reads and writes memo texts in a file of fixed-size blocks, where a memo is named by the number
 * of its first block. Open settles the block size once, and later offsets are computed from it.
 * Write reuses the old memo's blocks when the new text fits them and otherwise has Allocate append
 * at the next free block, whose number is kept in the first four bytes of the file. Blocks given
 * up by a memo that moves are not collected here.
 */
#include "platform/xbase/memo_file.h"

#include <cstring>

#include "platform/core/bytes.h"
#include "platform/xbase/dbf_table.h"

namespace xbase {
namespace {

const uint8_t* U(const QByteArray& b) { return reinterpret_cast<const uint8_t*>(b.constData()); }

core::Status Corrupt(const QString& fileName, const QString& fault) {
    return core::Status::Corruption(
               QStringLiteral("%1: damaged memo file: %2").arg(fileName, fault))
        .With({.fault = core::Fault::kDamagedMemo, .file = fileName});
}

}  // namespace

core::Result<std::unique_ptr<MemoFile>> MemoFile::Open(std::unique_ptr<core::File> file) {
    QByteArray head;
    core::Status st = file->ReadAt(0, 8, &head);
    if (!st.ok()) return st;
    if (head.size() < 8) return Corrupt(file->name(), QStringLiteral("header cut short"));
    auto size = file->Size();
    if (!size.ok()) return size.status();
    int blockSize = core::LoadBe16(U(head) + 6);
    // A size stored as BE32 at 4 usually shows up in the BE16 at 6 as well: 512 reads as 512 in
    // both. Only 65536 leaves those two bytes 0, with 00 01 00 00 at offset 4, and needs the wide
    // read.
    if (blockSize == 0) {
        const uint32_t wide = core::LoadBe32(U(head) + 4);
        if (wide > 0 && wide <= 65536) blockSize = int(wide);
    }
    if (blockSize == 0) return Corrupt(file->name(), QStringLiteral("block size 0"));
    if (*size < kFptHeaderSize) {
        return Corrupt(file->name(), QStringLiteral("file shorter than its %1-byte header")
                                         .arg(kFptHeaderSize));
    }
    return std::unique_ptr<MemoFile>(new MemoFile(std::move(file), blockSize));
}

core::Status MemoFile::WriteEmpty(core::File* file) {
    QByteArray head(kFptHeaderSize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(head.data());
    // The first free block is the one right after the header: 512 / 64 = 8.
    core::StoreBe32(p, kFptHeaderSize / kFptDefaultBlockSize);
    core::StoreBe16(p + 6, kFptDefaultBlockSize);
    return file->WriteAt(0, head);
}

// Checks the block's place, then its stored length, against the file size before reading the data,
// so a damaged length is reported instead of being used to read. The sizes are compared again
// after each read, since a read can return fewer bytes than asked for.
core::Result<QByteArray> MemoFile::Read(uint32_t block) {
    const QString& name = m_file->name();
    // Widened first, as a 32-bit block number times the block size can exceed 32 bits.
    const int64_t offset = int64_t(block) * m_blockSize;
    if (offset < kFptHeaderSize) {
        return Corrupt(name, QStringLiteral("memo pointer %1 inside the header").arg(block));
    }
    auto size = m_file->Size();
    if (!size.ok()) return size.status();
    if (offset + kFptBlockHeaderSize > *size) {
        return Corrupt(name, QStringLiteral("memo pointer %1 past the end of the file").arg(block));
    }
    QByteArray head;
    core::Status st = m_file->ReadAt(offset, kFptBlockHeaderSize, &head);
    if (!st.ok()) return st;
    if (head.size() < kFptBlockHeaderSize) {
        return Corrupt(name, QStringLiteral("memo pointer %1 past the end of the file").arg(block));
    }
    const int64_t length = core::LoadBe32(U(head) + 4);
    if (offset + kFptBlockHeaderSize + length > *size) {
        return Corrupt(name, QStringLiteral("memo at block %1 of length %2 runs past the end of "
                                            "the file").arg(block).arg(length));
    }
    QByteArray data;
    st = m_file->ReadAt(offset + kFptBlockHeaderSize, length, &data);
    if (!st.ok()) return st;
    if (data.size() != length) {
        return Corrupt(name, QStringLiteral("memo at block %1 cut short").arg(block));
    }
    return data;
}

// Writes header and data in one call, without padding the last block. The caller must have made
// sure that the blocks from `block` on are free or belong to this memo.
core::Status MemoFile::WriteAt(uint32_t block, const QByteArray& data) {
    QByteArray out(kFptBlockHeaderSize + data.size(), '\0');
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    core::StoreBe32(p, 1);
    core::StoreBe32(p + 4, uint32_t(data.size()));
    std::memcpy(out.data() + kFptBlockHeaderSize, data.constData(), data.size());
    return m_file->WriteAt(int64_t(block) * m_blockSize, out);
}

core::Result<uint32_t> MemoFile::Allocate(const QByteArray& data) {
    QByteArray head;
    core::Status st = m_file->ReadAt(0, 4, &head);
    if (!st.ok()) return st;
    if (head.size() < 4) return Corrupt(m_file->name(), QStringLiteral("header cut short"));
    const int64_t next = core::LoadBe32(U(head));
    // The header's size in blocks, rounded up: 8 for blocks of 64 bytes, 1 for blocks of 1024. A
    // smaller pointer would let a memo overwrite the header.
    const int64_t firstBlock = (kFptHeaderSize + m_blockSize - 1) / m_blockSize;
    if (next < firstBlock) {
        return Corrupt(m_file->name(),
                       QStringLiteral("next free block %1 inside the header").arg(next));
    }
    // The 8-byte block header counts too: 56 bytes of data fill one block of 64, 57 need two.
    const int64_t blocks =
        (kFptBlockHeaderSize + data.size() + m_blockSize - 1) / m_blockSize;
    // The advanced pointer must still fit the 32 bits it is stored in.
    if (next + blocks > 0xFFFFFFFFll) {
        return core::Status::IoError(m_file->name() + QStringLiteral(": memo file full"))
            .With({.fault = core::Fault::kTableFull, .file = m_file->name()});
    }
    // Data first, then the pointer past it: a crash in between only wastes the blocks.
    st = WriteAt(uint32_t(next), data);
    if (!st.ok()) return st;
    QByteArray newNext(4, '\0');
    core::StoreBe32(reinterpret_cast<uint8_t*>(newNext.data()), uint32_t(next + blocks));
    st = m_file->WriteAt(0, newNext);
    if (!st.ok()) return st;
    return uint32_t(next);
}

core::Result<uint32_t> MemoFile::Write(const QByteArray& data, uint32_t oldBlock, bool shared) {
    if (data.isEmpty()) return uint32_t(0);
    if (oldBlock != 0) {
        auto old = Read(oldBlock);
        // An old memo that cannot be read is no error here; the new text goes to fresh blocks and
        // the damaged ones are left alone.
        if (old.ok()) {
            // Capacity follows from the length now stored, so after a shorter rewrite the blocks
            // beyond the new text no longer count as this memo's.
            const int64_t had = (kFptBlockHeaderSize + old->size() + m_blockSize - 1) / m_blockSize;
            const int64_t need = (kFptBlockHeaderSize + data.size() + m_blockSize - 1) / m_blockSize;
            if (need <= had) {
                core::Status st = WriteAt(oldBlock, data);
                if (!st.ok()) return st;
                return oldBlock;
            }
        }
    }
    if (!shared) return Allocate(data);
    // The lock spans reading the free pointer and advancing it; otherwise two programs could be
    // given the same block. Rewriting in place above does not take it.
    core::Status st = LockBriefly(m_file.get(), 0, 1);
    if (!st.ok()) return st;
    // The result is kept, error or not, so that the lock is released before either is returned.
    auto block = Allocate(data);
    (void)m_file->UnlockRange(0, 1);
    return block;
}

}  // namespace xbase
