#pragma once

#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include <QString>

#include "platform/xbase/db_server.h"
#include "platform/xbase/value.h"

// Small helpers for tests that put rows into tables and read them back.
namespace table_rows {

using Row = std::initializer_list<std::pair<const char*, xbase::Value>>;

// Appends one record per row to `file` (opened exclusively), fields by name.
inline void Append(const QString& file, std::initializer_list<Row> rows) {
    xbase::DbServer t;
    ASSERT_TRUE(t.Open(file, xbase::DbServer::Share::kExclusive).ok()) << file.toStdString();
    for (const Row& row : rows) {
        ASSERT_TRUE(t.Append().ok());
        for (const auto& [field, value] : row) {
            ASSERT_TRUE(t.FieldPut(QString::fromLatin1(field), value).ok()) << field;
        }
    }
    ASSERT_TRUE(t.Close().ok());
}

// The value of `field` in record `recNo` of `file`.
inline xbase::Value Get(const QString& file, int64_t recNo, const char* field) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok()) << file.toStdString();
    t.GoTo(recNo);
    xbase::Value v = t.FieldGet(QString::fromLatin1(field));
    (void)t.Close();
    return v;
}

inline double Number(const QString& file, int64_t recNo, const char* field) {
    return Get(file, recNo, field).number();
}

inline QString Text(const QString& file, int64_t recNo, const char* field) {
    return Get(file, recNo, field).string().trimmed();
}

// Records in the file (deleted ones included) and fields per record.
inline int64_t RecordCount(const QString& file) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok()) << file.toStdString();
    const int64_t n = t.LastRec();
    (void)t.Close();
    return n;
}

inline int FieldCount(const QString& file) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(file, xbase::DbServer::Share::kShared, true).ok()) << file.toStdString();
    const int n = t.FCount();
    (void)t.Close();
    return n;
}

}  // namespace table_rows
