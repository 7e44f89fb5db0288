/*
 * Keeps rows in memory and walks them through a separate list of row indices, so ordering by a
 * field leaves the rows and their record numbers alone. A single position into that list is the
 * state shared by movement, seeking and reading. A new cursor stands past the end, so GoTop, GoTo
 * or a successful Seek must come before reading real values.
 */
#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

#include <QStringList>

#include "platform/report/cursor.h"

// An in-memory table for report tests: rows of values, optionally ordered by one field
// (the "tag"), sought by that field's value (text as a prefix).
class MemoryCursor final : public report::Cursor {
public:
    MemoryCursor(QStringList fields, std::vector<std::vector<xbase::Value>> rows, int keyField = -1)
        : m_fields(std::move(fields)), m_rows(std::move(rows)), m_key(keyField) {
        m_order.resize(m_rows.size());
        std::iota(m_order.begin(), m_order.end(), 0);
        if (m_key >= 0) {
            // The stable sort keeps rows with equal keys in the order they were given.
            std::stable_sort(m_order.begin(), m_order.end(), [this](size_t a, size_t b) {
                return Less(m_rows[a][m_key], m_rows[b][m_key]);
            });
        }
        m_pos = m_order.size();
    }

    int FieldCount() const override { return int(m_fields.size()); }
    QString FieldName(int i) const override { return m_fields[i]; }
    xbase::Value FieldGet(int i) override {
        if (Eof()) {
            // Past the end, a field reads as blank in the type found in the first row: 0 for
            // numbers, empty text for strings. With no rows at all the value is untyped.
            const xbase::Value& sample = m_rows.empty() ? xbase::Value() : m_rows[0][i];
            if (sample.isNumber()) return xbase::Value(0.0);
            if (sample.isString()) return xbase::Value(QString());
            return {};
        }
        return m_rows[m_order[m_pos]][i];
    }
    core::Status GoTop() override {
        m_pos = 0;
        return core::Status::Ok();
    }
    core::Status Skip() override {
        if (m_pos < m_order.size()) ++m_pos;
        return core::Status::Ok();
    }
    bool Eof() const override { return m_pos >= m_order.size(); }
    // Record numbers are the original row index plus one, whatever the order; past the end it is
    // the row count plus one.
    int64_t RecNo() const override { return Eof() ? int64_t(m_rows.size()) + 1 : int64_t(m_order[m_pos]) + 1; }
    core::Status GoTo(int64_t recNo) override {
        // Starting from the end means an unknown record number leaves the cursor at Eof.
        m_pos = m_order.size();
        for (size_t i = 0; i < m_order.size(); ++i) {
            if (int64_t(m_order[i]) + 1 == recNo) m_pos = i;
        }
        return core::Status::Ok();
    }
    bool Deleted() override { return false; }
    core::Result<bool> Seek(const xbase::Value& key) override {
        // The scan stops on the first match in key order; a miss leaves the cursor at Eof.
        for (m_pos = 0; m_pos < m_order.size(); ++m_pos) {
            if (Matches(key)) return true;
        }
        return false;
    }
    core::Result<bool> KeyMatches(const xbase::Value& key) override { return !Eof() && Matches(key); }
    core::Result<xbase::Value> Key() override {
        if (Eof() || m_key < 0) return core::Status::NotSupported(QStringLiteral("no key"));
        return m_rows[m_order[m_pos]][m_key];
    }

private:
    static bool Less(const xbase::Value& a, const xbase::Value& b) {
        if (a.isNumber()) return a.number() < b.number();
        return a.string() < b.string();
    }
    // Needs a position on a row and a key field. An empty text key matches every text value, being
    // a prefix of all.
    bool Matches(const xbase::Value& key) const {
        const xbase::Value& v = m_rows[m_order[m_pos]][m_key];
        if (key.isNumber()) return v.number() == key.number();
        return v.string().startsWith(key.string());
    }

    QStringList m_fields;
    std::vector<std::vector<xbase::Value>> m_rows;
    int m_key;
    std::vector<size_t> m_order;
    size_t m_pos;
};
