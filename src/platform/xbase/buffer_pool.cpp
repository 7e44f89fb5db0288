#include "platform/xbase/buffer_pool.h"

#include <algorithm>
#include <mutex>

namespace xbase {
namespace {

struct Pool {
    std::mutex mutex;
    std::vector<QByteArray> buffers;
    int64_t bytes = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: tables may close during exit
    return *pool;
}

}  // namespace

bool BufferPool::TakeHeld(int64_t capacity, QByteArray* out) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    // The most recently handed back first: its pages are the likeliest to be warm.
    for (size_t i = pool.buffers.size(); i-- > 0;) {
        if (pool.buffers[i].capacity() < capacity) continue;
        *out = std::move(pool.buffers[i]);
        pool.buffers.erase(pool.buffers.begin() + qsizetype(i));
        pool.bytes -= out->capacity();
        return true;
    }
    return false;
}

QByteArray BufferPool::Take(int64_t capacity) {
    QByteArray found;
    if (TakeHeld(capacity, &found)) return found;
    found.reserve(capacity);
    return found;
}

void BufferPool::Give(QByteArray&& buffer) {
    QByteArray kept = std::move(buffer);
    buffer = QByteArray();
    // A buffer another QByteArray shares would be copied on its next write: not worth keeping.
    if (kept.capacity() == 0 || !kept.isDetached()) return;
    kept.resize(0);  // keeps the room
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.buffers.size() >= kPoolBuffers) {
        auto smallest = std::min_element(
            pool.buffers.begin(), pool.buffers.end(),
            [](const QByteArray& a, const QByteArray& b) { return a.capacity() < b.capacity(); });
        if (smallest->capacity() >= kept.capacity()) return;  // freed as `kept` goes
        pool.bytes -= smallest->capacity();
        pool.buffers.erase(smallest);
    }
    if (pool.bytes + kept.capacity() > kPoolLimit) return;
    pool.bytes += kept.capacity();
    pool.buffers.push_back(std::move(kept));
}

int64_t BufferPool::held() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.bytes;
}

void BufferPool::Clear() {
    std::vector<QByteArray> dropped;
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        dropped.swap(pool.buffers);
        pool.bytes = 0;
    }
}

}  // namespace xbase
