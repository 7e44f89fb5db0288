#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>

// Buffers that closed tables and dropped caches hand back, for the next table or cache to
// take. Freeing megabytes of record chunks makes the allocator give the pages back to the
// kernel, and the next table that reads as much has them mapped and zeroed afresh; on a
// busy machine those page faults cost more than the reading itself. The pool keeps up to a
// bound (kPoolLimit bytes in at most kPoolBuffers buffers) and frees what comes beyond it.
// Safe to use from any thread.
namespace xbase {

class BufferPool {
public:
    static constexpr int64_t kPoolLimit = 64 * 1024 * 1024;
    // As many buffers as the limit holds 64 KB chunks. Every table hands back its small
    // record buffer when it closes: counted by bytes alone, those would pile up by the
    // hundred thousand over a long run, each in the list every take walks. When the pool is
    // full, a buffer handed back takes the place of the smallest held, if it is larger.
    static constexpr size_t kPoolBuffers = size_t(kPoolLimit / (64 * 1024));

    // A buffer with room for at least `capacity` bytes and no contents (size 0): one handed
    // back before when there is one, a new one otherwise.
    static QByteArray Take(int64_t capacity);
    // As Take, only from the buffers held: false (`out` untouched) when none has the room.
    // For memory worth keeping only when it costs no fresh pages.
    static bool TakeHeld(int64_t capacity, QByteArray* out);
    // Hands `buffer` back (emptied); kept while the pool is under its limit. A buffer shared
    // with another QByteArray is only released.
    static void Give(QByteArray&& buffer);
    // Bytes held now (tests).
    static int64_t held();
    // Frees everything held (tests).
    static void Clear();
};

}  // namespace xbase
