#pragma once

#include <optional>

#include "platform/xbase/expression.h"

// Expressions over one table server's own fields: resolves the server's field names (bare,
// or with the server's alias) while compiling, and reads them from the record the server
// stands on while evaluating. Used by filters, and by readers that evaluate a server's key.
namespace xbase {

class DbServer;

class ServerBinding final : public Binder, public EvalContext {
public:
    // REQUIRES: `server` outlives the binding.
    explicit ServerBinding(DbServer& server) : m_server(server) {}

    std::optional<FieldRef> Resolve(QStringView alias, QStringView field) const override;
    Value FieldValue(FieldRef ref) override;
    int64_t RecNo(int table) override;
    bool Deleted(int table) override;

private:
    DbServer& m_server;
};

}  // namespace xbase
