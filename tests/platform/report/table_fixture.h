#pragma once

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QString>

#include "platform/xbase/db_server.h"

// Writes a real DBF table for report tests: `rows` appended in the order given, then the
// index tags of `tags` (name, key expression) created in its CDX bag, the first one first.
inline void MakeTable(const QString& path, const xbase::FieldList& fields,
                      const std::vector<std::vector<xbase::Value>>& rows,
                      const std::vector<std::pair<QString, QString>>& tags = {}) {
    ASSERT_TRUE(xbase::DbServer::Create(path, fields).ok()) << path.toStdString();
    xbase::DbServer db(path, xbase::DbServer::Share::kExclusive);
    ASSERT_TRUE(db.Used()) << db.LastError().message().toStdString();
    for (const auto& row : rows) {
        ASSERT_TRUE(db.Append().ok());
        for (size_t i = 0; i < row.size(); ++i) {
            const core::Status s = db.FieldPut(int(i) + 1, row[i]);
            ASSERT_TRUE(s.ok()) << s.message().toStdString();
        }
    }
    for (const auto& [tag, key] : tags) {
        const core::Status s = db.CreateOrder(tag, key);
        ASSERT_TRUE(s.ok()) << s.message().toStdString();
    }
    ASSERT_TRUE(db.Close().ok());
}
