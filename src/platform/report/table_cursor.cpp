/*
 * Gives the report engine a Cursor over a DBF table by passing its calls on to an owned DbServer.
 * OpenTableCursor opens the table, selects the order and only then lets Init compile that order's
 * key. KeyMatches and Key evaluate the compiled key on the record where the server stands, so
 * their answers depend on the last move or seek. A table without an order can still be walked, but
 * Seek and Key return an error for it.
 */
#include "platform/report/table_cursor.h"

#include <QFileInfo>

#include "platform/xbase/db_server.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/server_binding.h"

namespace report {
namespace {

using xbase::DbServer;
using xbase::Value;

class TableCursor final : public Cursor {
public:
    // The binding is made from the server, so m_server must stay declared before m_binding:
    // members are built in that order and destroyed in reverse.
    explicit TableCursor(std::unique_ptr<DbServer> server)
        : m_server(std::move(server)), m_binding(*m_server) {}

    // Compiles the controlling order's key, which KeyMatches evaluates on each record.
    core::Status Init() {
        const QString key = m_server->OrderKey();
        // No key means no controlling order. m_key then stays empty, which the other methods test
        // for.
        if (key.isEmpty()) return core::Status::Ok();
        auto compiled = xbase::Expression::Compile(key, &m_binding);
        if (!compiled.ok()) return compiled.status().WithContext(m_server->FileName());
        m_key = std::move(compiled).value();
        return core::Status::Ok();
    }

    int FieldCount() const override { return m_server->FCount(); }
    // Cursor fields count from 0 and the server's from 1, here and in FieldGet.
    QString FieldName(int i) const override { return m_server->FieldName(i + 1); }
    Value FieldGet(int i) override { return m_server->FieldGet(i + 1); }
    core::Status GoTop() override { return Moved(m_server->GoTop()); }
    core::Status Skip() override { return Moved(m_server->Skip(1)); }
    bool Eof() const override { return m_server->Eof(); }
    int64_t RecNo() const override { return m_server->RecNo(); }
    core::Status GoTo(int64_t recNo) override { return Moved(m_server->GoTo(recNo)); }
    bool Deleted() override { return m_server->Deleted(); }

    core::Result<bool> Seek(const Value& key) override {
        if (m_key.isEmpty()) {
            return core::Status::InvalidArgument(
                m_server->FileName() + QStringLiteral(": the report seeks a table without an order"));
        }
        // The server's last error outlives the operation that set it: a failed seek is one
        // that leaves a new fault behind, not merely a key that is not there.
        const core::Status before = m_server->LastError();
        // The false asks for an exact seek, not a soft one. The status in `before` has to be a
        // copy, since this call may replace the server's last error.
        const bool found = m_server->Seek(key, false);
        const core::Status& after = m_server->LastError();
        // An error equal in code and message to the earlier one counts as old, and the result is
        // then a plain "not found".
        if (!found && !after.ok() &&
            (after.code() != before.code() || after.message() != before.message())) {
            return after;
        }
        return found;
    }

    // Text matches by its beginning: key "AB" matches a record whose key is "AB12", and an empty
    // text matches every text key. Other types must be equal. At the end of the table, or without
    // an order, nothing matches and that is no error.
    core::Result<bool> KeyMatches(const Value& key) override {
        if (m_server->Eof() || m_key.isEmpty()) return false;
        auto current = m_key.Evaluate(m_binding);
        if (!current.ok()) return current.status().WithContext(m_server->FileName());
        if (key.isString() && current->isString()) return current->string().startsWith(key.string());
        return *current == key;
    }

    // Unlike KeyMatches, this treats a missing order as an error and does not test for the end, so
    // the cursor should stand on a record.
    core::Result<Value> Key() override {
        if (m_key.isEmpty()) {
            return core::Status::InvalidArgument(
                m_server->FileName() + QStringLiteral(": the report orders a table without an order"));
        }
        auto current = m_key.Evaluate(m_binding);
        if (!current.ok()) return current.status().WithContext(m_server->FileName());
        return current;
    }

private:
    // Must directly follow the move it judges, as the server's last error is read only when that
    // move has failed.
    core::Status Moved(bool ok) { return ok ? core::Status::Ok() : m_server->LastError(); }

    std::unique_ptr<DbServer> m_server;
    xbase::ServerBinding m_binding;
    xbase::Expression m_key;
};

}  // namespace

core::Result<std::unique_ptr<Cursor>> OpenTableCursor(const Source& source,
                                                      const QString& tablePath,
                                                      const QString& indexPath) {
    // Only the names are compared, without folder, extension or case: "ORDERS.CDX" is accepted for
    // "orders.dbf". The index path is not used beyond this check.
    if (!indexPath.isEmpty() &&
        QFileInfo(indexPath).completeBaseName().compare(QFileInfo(tablePath).completeBaseName(),
                                                        Qt::CaseInsensitive) != 0) {
        return core::Status::NotSupported(
            indexPath + QStringLiteral(": only the table's own index file can be used"));
    }
    auto server = std::make_unique<DbServer>();
    if (core::Status s = server->Open(tablePath, DbServer::Share::kShared, true, source.alias);
        !s.ok()) {
        return s;
    }
    if (!source.order.isEmpty()) {
        // Must come before Init, which compiles the key of whichever order is in control at that
        // moment.
        if (core::Status s = server->SetOrder(source.order); !s.ok()) return s;
    }
    auto cursor = std::make_unique<TableCursor>(std::move(server));
    // On failure the cursor is destroyed here, and the server it owns goes with it.
    if (core::Status s = cursor->Init(); !s.ok()) return s;
    return std::unique_ptr<Cursor>(std::move(cursor));
}

}  // namespace report
