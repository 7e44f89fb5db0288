#include "platform/xbase/db_server.h"

// Filters over the server's own fields.
namespace xbase {

core::Status DbServer::SetFilter(const QString& expression) {
    if (expression.trimmed().isEmpty()) {
        ClearFilter();
        return core::Status::Ok();
    }
    return Fail(core::Status::NotSupported(QStringLiteral("filters are not available yet")));
}

void DbServer::ClearFilter() { m_filter.reset(); }

QString DbServer::Filter() const { return {}; }

bool DbServer::FilterAccepts() { return true; }

}  // namespace xbase
