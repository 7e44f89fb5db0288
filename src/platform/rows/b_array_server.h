#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringView>

#include "platform/rows/row_source.h"

// An in-memory row table: an array of rows described by field descriptions {name, type,
// width, decimals}, served to a grid as a table server serves its records. Row n is record n
// (1-based). Edits are written into the rows; windows copy rows to and from their tables.
//
// An order on one field (SetOrder) shows and walks the rows sorted by that field (ties in
// record order), and Seek looks a key up in it as a table's index does: a text shorter than
// the field finds the first value that begins with it; soft, the first value not less.
namespace grid {

class bArrayServer : public RowSource {
public:
    bArrayServer(Rows rows, xbase::FieldList fields);

    // Serves `rows` in place of the old ones (same descriptions) and stands on the first.
    void Use(Rows rows);
    const Rows& rows() const { return m_rows; }
    const xbase::FieldList& fields() const { return m_fields; }

    // ---- Structure ----
    int FCount() const { return int(m_fields.size()); }
    QString FieldName(int pos) const;
    int FieldPos(QStringView name) const;  // 0 when there is none

    // ---- Values of the current row ----
    // Nil at the end. A row shorter than the descriptions reads the field's blank value.
    xbase::Value FieldGet(int pos) const;
    xbase::Value FieldGet(QStringView name) const { return FieldGet(FieldPos(name)); }
    // Converts the value to the field's type (text read as a number for N, a number shown
    // as text for C, text cut to the width). InvalidArgument for an unknown field or at the
    // end.
    core::Status FieldPut(int pos, const xbase::Value& value);
    core::Status FieldPut(QStringView name, const xbase::Value& value) {
        return FieldPut(FieldPos(name), value);
    }

    // ---- Navigation, in the order ----
    bool GoTop();
    bool GoBottom();
    bool Skip(int64_t count = 1);
    bool GoTo(int64_t recNo);  // out of range: at the end
    int64_t RecNo() const { return m_eof ? LastRec() + 1 : m_recNo; }
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    int64_t LastRec() const { return int64_t(m_rows.size()); }
    int64_t RecCount() const { return LastRec(); }

    // ---- Order and seek ----
    // How an order compares text: by its bytes in Windows-1252, as the tables' indexes do,
    // or as a reader looks a name up, accents and case aside (FoldForMatch in
    // word_match.h), which places "cártamo" before "cupuaçu" and lets a typed "carta" find
    // "Cártamo".
    enum class TextOrder { kBytes, kReading };
    // Orders the rows by field `name`; "" (or a name that is no field, then false) gives
    // record order.
    bool SetOrder(const QString& name, TextOrder text = TextOrder::kBytes);
    QString OrderName() const;
    // Seeks `key` in the order; see the class comment. Not found: at the end, or with `soft`
    // on the first row after the key. False also without an order.
    bool Seek(const xbase::Value& key, bool soft = false);
    bool Found() const { return m_found; }

    // Writes the open cell edits of the bound grids into the rows.
    core::Status Commit();
    // Lets the bound grids show the rows again.
    void Refresh();

    // RowSource
    int FieldCount() const override { return FCount(); }
    xbase::FieldSpec Field(int pos) const override;
    void Reload() override;
    bool NeedsReload() override { return m_orderStale; }
    int RowCount() const override { return int(m_order.size()); }
    int64_t RecNoAt(int row) const override;
    int RowOf(int64_t recNo) override;
    void RemoveRow(int) override {}
    std::vector<std::optional<Row>> ReadRecords(const std::vector<int64_t>& recNos,
                                                const std::vector<int>& fields) override;
    int64_t CurrentRecNo() override { return m_eof ? 0 : m_recNo; }
    void GoToRecNo(int64_t recNo) override { GoTo(recNo); }
    bool Writable() const override { return true; }
    core::Status BeginEdit(int64_t recNo) override;
    core::Status PutField(int pos, const xbase::Value& value) override {
        return FieldPut(pos, value);
    }
    core::Status EndEdit() override { return core::Status::Ok(); }
    core::Status AppendRecord() override;
    core::Status DeleteRecord(int64_t) override;

private:
    xbase::Value Blank(int pos) const;
    xbase::Value Cell(int64_t recNo, int pos) const;
    // A value as the order compares it: text folded for a reading order.
    xbase::Value OrderKey(xbase::Value v) const;
    void Sort();
    int Place(int64_t recNo) const;  // index in m_order, -1 when not there
    void StandOnPlace(int place);

    Rows m_rows;
    xbase::FieldList m_fields;
    int m_orderField = 0;            // 0: record order
    TextOrder m_textOrder = TextOrder::kBytes;
    std::vector<int64_t> m_order;    // record numbers in order
    bool m_orderStale = false;       // a write changed a key since the last sort
    int64_t m_recNo = 1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_found = false;
};

}  // namespace grid
