/*
 * Holds rows in memory and serves them to grids and callers through a list of record numbers,
 * m_order. Sorting rearranges that list alone, so record n stays the n-th row whatever the order.
 * Moves turn the current record into its place in the list, step, and turn the new place back into
 * a record. A write to the order field only marks the list stale; Seek and Reload sort it again,
 * while moves and row lookups use it as it stands.
 */
#include "platform/rows/b_array_server.h"

#include <algorithm>

#include "platform/core/codepage.h"
#include "platform/rows/word_match.h"
#include "platform/xbase/number_text.h"

namespace grid {

namespace {

// -1, 0, 1 as xBase orders values: text by its Windows-1252 bytes, numbers, dates, logic
// (false first). Values of different types order by type.
int Compare(const xbase::Value& a, const xbase::Value& b) {
    // Ranking by type first gives mixed values a consistent order, which the sort and the binary
    // search both rely on.
    if (a.type() != b.type()) return a.type() < b.type() ? -1 : 1;
    switch (a.type()) {
        case xbase::Value::Type::kString: {
            const QByteArray x = core::ToCp1252(a.string());
            const QByteArray y = core::ToCp1252(b.string());
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        case xbase::Value::Type::kNumber:
            return a.number() < b.number() ? -1 : (b.number() < a.number() ? 1 : 0);
        case xbase::Value::Type::kDate:
            return a.date() < b.date() ? -1 : (b.date() < a.date() ? 1 : 0);
        case xbase::Value::Type::kLogic:
            // False minus true is -1, so false sorts first.
            return int(a.logic()) - int(b.logic());
        case xbase::Value::Type::kNil:
            break;
    }
    return 0;
}

}  // namespace

bArrayServer::bArrayServer(Rows rows, xbase::FieldList fields) : m_fields(std::move(fields)) {
    Use(std::move(rows));
}

// The order field survives the change, so the new rows are sorted by it at once. Sorting must
// precede GoTop, which takes the first entry of m_order, and the grids are told last, when both
// are settled.
void bArrayServer::Use(Rows rows) {
    m_rows = std::move(rows);
    Sort();
    GoTop();
    RefreshGrids();
}

QString bArrayServer::FieldName(int pos) const {
    return pos >= 1 && pos <= FCount() ? m_fields[pos - 1].name : QString();
}

int bArrayServer::FieldPos(QStringView name) const {
    for (int i = 0; i < FCount(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i + 1;
    }
    return 0;
}

xbase::FieldSpec bArrayServer::Field(int pos) const {
    return pos >= 1 && pos <= FCount() ? m_fields[pos - 1] : xbase::FieldSpec{};
}

// Indexes the field list directly, so `pos` must already be a valid 1-based position.
xbase::Value bArrayServer::Blank(int pos) const {
    switch (m_fields[pos - 1].type) {
        case 'N': return xbase::Value(0.0);
        case 'L': return xbase::Value(false);
        case 'D': return xbase::Value::EmptyDate();
        default: return xbase::Value(QString());
    }
}

xbase::Value bArrayServer::Cell(int64_t recNo, int pos) const {
    if (recNo < 1 || recNo > LastRec() || pos < 1 || pos > FCount()) return {};
    const Row& row = m_rows[size_t(recNo - 1)];
    // Rows may be shorter than the field list: in a row of two values, field 3 reads as its type's
    // blank. A stored Nil reads the same way, so Nil from Cell itself means a position or record
    // out of range.
    if (size_t(pos) > row.size() || row[size_t(pos - 1)].isNil()) return Blank(pos);
    return row[size_t(pos - 1)];
}

xbase::Value bArrayServer::FieldGet(int pos) const { return m_eof ? xbase::Value() : Cell(m_recNo, pos); }

core::Status bArrayServer::FieldPut(int pos, const xbase::Value& value) {
    if (pos < 1 || pos > FCount()) {
        return core::Status::InvalidArgument(QStringLiteral("No field %1 in the rows").arg(pos));
    }
    if (m_eof) return core::Status::InvalidArgument(QStringLiteral("No current row"));
    const xbase::FieldSpec& f = m_fields[pos - 1];
    xbase::Value v = value;
    if (f.type == 'N' && v.isString()) v = xbase::ReadNumber(v.string().trimmed());
    // This runs before the cut below, so a number turned into text is held to the field's width
    // too.
    if ((f.type == 'C' || f.type == 'M') && v.isNumber()) {
        v = xbase::NumberToFixed(v.number(), f.decimals);
    }
    if (f.type == 'C' && v.isString() && f.length > 0 && v.string().size() > f.length) {
        v = v.string().left(f.length);
    }
    Row& row = m_rows[size_t(m_recNo - 1)];
    // Fields skipped by this growth are Nil and read as blanks.
    if (row.size() < size_t(pos)) row.resize(size_t(pos));
    row[size_t(pos - 1)] = v;
    // The row keeps its place for now, so it does not jump away while its other fields are being
    // written.
    if (pos == m_orderField) m_orderStale = true;
    return core::Status::Ok();
}

void bArrayServer::Sort() {
    m_order.resize(m_rows.size());
    // Starting from record order matters even when a field is set: the stable sort then leaves
    // equal keys in record order.
    for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = int64_t(i + 1);
    if (m_orderField > 0) {
        // Each row's key once, not once per comparison.
        std::vector<xbase::Value> keys(m_rows.size() + 1);
        // Keys are indexed by record number, which starts at 1; entry 0 stays unused.
        for (int64_t r : m_order) keys[size_t(r)] = OrderKey(Cell(r, m_orderField));
        std::stable_sort(m_order.begin(), m_order.end(), [&keys](int64_t a, int64_t b) {
            return Compare(keys[size_t(a)], keys[size_t(b)]) < 0;
        });
    }
    m_orderStale = false;
}

// Searches the list from its start, so the cost grows with the number of rows.
int bArrayServer::Place(int64_t recNo) const {
    const auto it = std::find(m_order.begin(), m_order.end(), recNo);
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}

// Any place outside the list, before or after, means the end, where the record number is one past
// the last. m_bof is left to the callers.
void bArrayServer::StandOnPlace(int place) {
    if (place < 0 || place >= int(m_order.size())) {
        m_eof = true;
        m_recNo = LastRec() + 1;
        return;
    }
    m_eof = false;
    m_recNo = m_order[size_t(place)];
}

bool bArrayServer::GoTop() {
    StandOnPlace(0);
    // Only an empty table sets this: it is at its beginning and its end together. GoBottom does
    // the same, where size 0 gives place -1.
    m_bof = m_eof;
    return true;
}

bool bArrayServer::GoBottom() {
    StandOnPlace(int(m_order.size()) - 1);
    m_bof = m_eof;
    return true;
}

bool bArrayServer::Skip(int64_t count) {
    if (m_eof) {
        if (count < 0) GoBottom();
        return true;
    }
    // With 4 rows and the current one at place 1, Skip(-3) gives -2 and stands on the first row
    // with Bof set; Skip(5) gives 6 and stands at the end with RecNo 5.
    const int64_t place = Place(m_recNo) + count;
    m_bof = place < 0;
    if (place < 0) {
        StandOnPlace(0);
        return true;
    }
    StandOnPlace(int(place));
    return true;
}

bool bArrayServer::GoTo(int64_t recNo) {
    m_bof = false;
    if (recNo < 1 || recNo > LastRec()) {
        // Place -1 is never in the list, so this is the way to the end.
        StandOnPlace(-1);
        return true;
    }
    m_eof = false;
    m_recNo = recNo;
    return true;
}

// Stored values and the sought key must both pass through here, or a folded text would be compared
// with an unfolded one.
xbase::Value bArrayServer::OrderKey(xbase::Value v) const {
    if (m_textOrder == TextOrder::kReading && v.isString()) return xbase::Value(FoldForMatch(v.string()));
    return v;
}

bool bArrayServer::SetOrder(const QString& name, TextOrder text) {
    const int pos = name.isEmpty() ? 0 : FieldPos(name);
    // An unknown name gives position 0, so the rows fall back to record order even though the
    // result is false. The current record stays current; only its place in the list changes.
    m_orderField = pos;
    m_textOrder = text;
    Sort();
    return name.isEmpty() || pos > 0;
}

QString bArrayServer::OrderName() const { return FieldName(m_orderField); }

bool bArrayServer::Seek(const xbase::Value& key, bool soft) {
    m_found = false;
    m_bof = false;
    if (m_orderField == 0) {
        StandOnPlace(-1);
        return false;
    }
    // The binary search below needs a sorted list, so writes since the last sort are taken in
    // first.
    if (m_orderStale) Sort();
    const xbase::FieldSpec& f = m_fields[m_orderField - 1];
    const xbase::Value sought = OrderKey(key);
    // A text key compares with as many characters of each value (padded to the width).
    auto keyPart = [&](int64_t recNo) {
        xbase::Value v = OrderKey(Cell(recNo, m_orderField));
        if (sought.isString() && v.isString()) {
            // Padding lets a key with trailing spaces match: "AB" in a field of width 5, sought as
            // "AB" and two spaces, is padded to 5 and cut to 4, and the two are equal.
            QString s = v.string().leftJustified(std::max<int>(f.length, sought.string().size()));
            v = s.left(sought.string().size());
        }
        return v;
    };
    // Cutting sorted values to one length keeps them sorted. Seeking "Lis" among "Lima", "Lisbon"
    // and "London" compares "Lim", "Lis" and "Lon" and stops at place 1.
    const auto it = std::partition_point(m_order.begin(), m_order.end(), [&](int64_t r) {
        return Compare(keyPart(r), sought) < 0;
    });
    const int place = int(it - m_order.begin());
    m_found = it != m_order.end() && Compare(keyPart(*it), sought) == 0;
    // When every value is below the key, the place equals the size of the list, so a soft seek
    // also ends at the end.
    StandOnPlace(m_found || soft ? place : -1);
    return m_found;
}

core::Status bArrayServer::Commit() {
    CommitGridEdits();
    return core::Status::Ok();
}

void bArrayServer::Refresh() { RefreshGrids(); }

void bArrayServer::Reload() {
    if (m_orderStale) Sort();
}

int64_t bArrayServer::RecNoAt(int row) const {
    // 0 is never a record number, so it marks a row outside the list.
    return row >= 0 && row < RowCount() ? m_order[size_t(row)] : 0;
}

int bArrayServer::RowOf(int64_t recNo) { return Place(recNo); }

std::vector<std::optional<Row>> bArrayServer::ReadRecords(const std::vector<int64_t>& recNos,
                                                          const std::vector<int>& fields) {
    std::vector<std::optional<Row>> out;
    out.reserve(recNos.size());
    for (int64_t r : recNos) {
        Row row;
        row.reserve(fields.size());
        // Each requested number yields a row, in the order asked; one out of range gives a row of
        // Nils, not an empty optional.
        for (int pos : fields) row.push_back(Cell(r, pos));
        out.emplace_back(std::move(row));
    }
    return out;
}

core::Status bArrayServer::BeginEdit(int64_t recNo) {
    if (recNo < 1 || recNo > LastRec()) {
        return core::Status::NotFound(QStringLiteral("No row %1").arg(recNo));
    }
    // FieldPut writes to the current row, so the edit has to stand on its record first. A bad
    // number is refused above without moving.
    GoTo(recNo);
    return core::Status::Ok();
}

core::Status bArrayServer::AppendRecord() {
    m_rows.emplace_back();
    // LastRec already counts the new row, so this is its own number. The row is empty, reads as
    // blanks, and stays last in the list until the next sort.
    m_order.push_back(LastRec());
    if (m_orderField > 0) m_orderStale = true;
    GoTo(LastRec());
    return core::Status::Ok();
}

core::Status bArrayServer::DeleteRecord(int64_t) {
    return core::Status::NotSupported(QStringLiteral("Rows in memory are not deleted"));
}

}  // namespace grid
