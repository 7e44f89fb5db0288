#include <optional>

#include "platform/xbase/db_server.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/expression.h"

// Filters over the server's own fields.
namespace xbase {
namespace {

// Field names of the server (bare, or with the server's alias) while compiling.
class ServerBinder final : public Binder {
public:
    explicit ServerBinder(const DbServer& server) : m_server(server) {}
    std::optional<FieldRef> Resolve(QStringView alias, QStringView field) const override {
        if (!alias.isEmpty() && alias.compare(m_server.Alias(), Qt::CaseInsensitive) != 0) {
            return std::nullopt;
        }
        const int pos = m_server.FieldPos(field);
        if (pos == 0) return std::nullopt;
        return FieldRef{0, pos - 1};
    }

private:
    const DbServer& m_server;
};

// The record the cursor stands on while evaluating.
class ServerRecord final : public EvalContext {
public:
    explicit ServerRecord(DbServer& server) : m_server(server) {}
    Value FieldValue(FieldRef ref) override { return m_server.FieldGet(ref.field + 1); }
    int64_t RecNo(int) override { return m_server.RecNo(); }
    bool Deleted(int) override { return m_server.Deleted(); }

private:
    DbServer& m_server;
};

}  // namespace

core::Status DbServer::SetFilter(const QString& expression) {
    if (!m_table) return Fail(NotOpenError());
    if (expression.trimmed().isEmpty()) {
        ClearFilter();
        return core::Status::Ok();
    }
    const ServerBinder binder(*this);
    auto compiled = Expression::Compile(expression, &binder);
    if (!compiled.ok()) {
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
    ServerRecord record(*this);
    auto result = m_filter->Evaluate(record);
    if (!result.ok()) {
        // A filter that cannot be evaluated on a record (a type error) rejects it.
        (void)Fail(result.status());
        return false;
    }
    return result->isLogic() && result->logic();
}

}  // namespace xbase
