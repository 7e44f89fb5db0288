#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <QByteArray>

#include "platform/xbase/db_server.h"

namespace xbase {

// The numbers last decoded from each record, beside the bytes they came from. Decoding a
// record's fields is most of the cost of a total over records that are read again at every
// recomputation; comparing the bytes is far cheaper, and new bytes are always decoded.
struct DbServer::NumberMemo {
    struct Entry {
        QByteArray bytes;
        std::vector<double> numbers;
    };
    // Records remembered before the memo starts again: a recipe or menu touches a few dozen.
    static constexpr size_t kMaxRecords = 2048;

    std::vector<int> positions;
    std::unordered_map<int64_t, Entry> records;
};

}  // namespace xbase
