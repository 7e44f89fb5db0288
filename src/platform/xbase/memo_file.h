#pragma once

#include <cstdint>
#include <memory>

#include <QByteArray>

#include "platform/core/file.h"
#include "platform/core/status.h"

// The FPT memo file (FoxPro layout) that holds the text of a table's M fields.
//
// Header (512 bytes; some engines add a 512-byte free-space area, making 1024):
//   offset size  meaning
//   0      4     next free block (BE32)
//   4      2     0 (some engines store the block size as BE32 at 4)
//   6      2     block size (BE16); 64 in the files we write
//   8      504   0 (other engines put their name at 8)
// A memo starts at a block boundary (block number × block size):
//   0      4     type (BE32): 1 = text
//   4      4     length of the data (BE32)
//   8      n     the data; the last memo of the file is not padded to a whole block
// A table's M field holds the first block as 10 right-aligned ASCII digits, or blanks.
namespace xbase {

inline constexpr int kFptHeaderSize = 512;
inline constexpr int kFptDefaultBlockSize = 64;
inline constexpr int kFptBlockHeaderSize = 8;

class MemoFile {
public:
    // Checks the header of `file`: a short header or a block size of 0 is a Corruption that
    // names the file.
    static core::Result<std::unique_ptr<MemoFile>> Open(std::unique_ptr<core::File> file);

    // Writes the header of a new, empty memo file (block size 64, next free block 8).
    static core::Status WriteEmpty(core::File* file);

    // The data of the memo that starts at `block`. A block inside the header or past the
    // end of the file, or a length beyond the file, is a Corruption naming file and block.
    core::Result<QByteArray> Read(uint32_t block);

    // Stores `data` and returns its first block (0 for empty data, which needs none). Data
    // that fits the blocks of the memo at `oldBlock` is rewritten there; otherwise it goes
    // to the next free block, whose pointer is advanced after the data is written. With
    // `shared`, block allocation happens under the memo file's allocation lock (byte 0).
    core::Result<uint32_t> Write(const QByteArray& data, uint32_t oldBlock, bool shared);

    core::File* file() { return m_file.get(); }
    int blockSize() const { return m_blockSize; }

private:
    MemoFile(std::unique_ptr<core::File> file, int blockSize)
        : m_file(std::move(file)), m_blockSize(blockSize) {}

    core::Result<uint32_t> Allocate(const QByteArray& data);
    core::Status WriteAt(uint32_t block, const QByteArray& data);

    std::unique_ptr<core::File> m_file;
    int m_blockSize;
};

}  // namespace xbase
