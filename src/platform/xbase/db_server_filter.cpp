/*
 * Compiles a filter once against the server's fields and evaluates it on the current record
 * whenever a cursor move looks for a visible one. Setting a filter does not move the cursor.
 */
#include "platform/xbase/db_server.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/server_binding.h"

// Filters over the server's own fields.
namespace xbase {

core::Status DbServer::SetFilter(const QString& expression) {
    if (!m_table) return Fail(NotOpenError());
    if (expression.trimmed().isEmpty()) {
        ClearFilter();
        return core::Status::Ok();
    }
    const ServerBinding binding(*this);
    auto compiled = Expression::Compile(expression, &binding);
    if (!compiled.ok()) {
        // The previous filter stays in force when the new expression does not compile.
        return Fail(compiled.status().WithContext(
            QStringLiteral("%1: filter \"%2\"").arg(m_table->fileName(), expression)));
    }
    m_filter = std::make_shared<Expression>(std::move(*compiled));
    return core::Status::Ok();
}

void DbServer::ClearFilter() { m_filter.reset(); }

QString DbServer::Filter() const { return m_filter ? m_filter->text() : QString(); }

bool DbServer::FilterAccepts() {
    if (!m_filter) return true;
    ServerBinding record(*this);
    auto result = m_filter->Evaluate(record);
    if (!result.ok()) {
        // A filter that cannot be evaluated on a record (a type error) rejects it.
        (void)Fail(result.status());
        return false;
    }
    // Only a logical true accepts the record; a result of another type, such as a number, rejects
    // it without an error.
    return result->isLogic() && result->logic();
}

}  // namespace xbase
