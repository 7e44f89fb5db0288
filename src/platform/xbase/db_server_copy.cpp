#include <vector>

#include "platform/xbase/db_server.h"

// Copying records from another table by field name.
namespace xbase {
namespace {

bool Compatible(char from, char to) {
    const auto text = [](char t) { return t == 'C' || t == 'M'; };
    return from == to || (text(from) && text(to));
}

}  // namespace

core::Status DbServer::AppendFrom(const QString& sourcePath) {
    core::Status st = CheckWritable(false);
    if (!st.ok()) return st;
    DbServer source;
    st = source.Open(sourcePath, Share::kShared, true);
    if (!st.ok()) return Fail(st);
    struct Pair {
        int from;
        int to;
    };
    std::vector<Pair> pairs;
    for (int i = 1; i <= source.FCount(); ++i) {
        const int to = FieldPos(source.FieldName(i));
        if (to != 0 && Compatible(source.FieldType(i), FieldType(to))) pairs.push_back({i, to});
    }
    std::vector<Value> values(pairs.size());
    char scratch[64];
    for (; !source.Eof(); source.Skip()) {
        // Every value is read and checked before the record is added, so a number that
        // does not fit leaves no half-copied record behind.
        for (size_t k = 0; st.ok() && k < pairs.size(); ++k) {
            values[k] = source.FieldGet(pairs[k].from);
            st = values[k].isNil() ? source.LastError()
                                   : CheckValue(pairs[k].to, values[k], scratch);
        }
        if (st.ok()) st = Append();
        for (size_t k = 0; st.ok() && k < pairs.size(); ++k) st = FieldPut(pairs[k].to, values[k]);
        if (st.ok() && source.Deleted()) st = Delete();
        if (!st.ok()) {
            core::Status released = Unlock();
            (void)released;
            return Fail(st);
        }
    }
    if (!source.LastError().ok()) return Fail(source.LastError());
    st = Unlock();
    if (st.ok()) st = Commit();
    return st;
}

}  // namespace xbase
