/*
 * Lets expressions read one server's fields: Resolve turns a name into table 0 and a field index
 * from 0, and FieldValue adds the 1 back for the server, whose position 0 means not found.
 */
#include "platform/xbase/server_binding.h"

#include "platform/xbase/db_server.h"

namespace xbase {

std::optional<FieldRef> ServerBinding::Resolve(QStringView alias, QStringView field) const {
    if (!alias.isEmpty() && alias.compare(m_server.Alias(), Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    const int pos = m_server.FieldPos(field);
    if (pos == 0) return std::nullopt;
    return FieldRef{0, pos - 1};
}

Value ServerBinding::FieldValue(FieldRef ref) { return m_server.FieldGet(ref.field + 1); }

int64_t ServerBinding::RecNo(int) { return m_server.RecNo(); }

bool ServerBinding::Deleted(int) { return m_server.Deleted(); }

}  // namespace xbase
