/*
 * Opens and closes a table with its memo file and index bag, and reads and changes the fields of
 * the current record. Open sizes two record buffers, opens the bag and moves to the top; FieldGet
 * decodes from m_record, and FieldPut writes into it after keeping the bytes as read in
 * m_original. Memo texts wait in m_pendingMemos until the record is written, and DecodeField looks
 * there first. Close writes what is left, then lets go of orders and table in that order. Failures
 * pass through Fail, which keeps them for LastError.
 */
#include "platform/xbase/db_server.h"

#include <cstring>

#include "platform/core/codepage.h"
#include "platform/xbase/db_orders.h"
#include "platform/xbase/db_server_memo.h"
#include "platform/xbase/dbf_table.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/field_codec.h"
#include "platform/xbase/filespec.h"
#include "platform/xbase/transaction.h"

namespace xbase {
namespace {

bool g_hideDeleted = false;

}  // namespace

// The kNotOpen fault lets a caller tell this case from the other InvalidArgument refusals.
core::Status DbServer::NotOpenError() {
    return core::Status::InvalidArgument(QStringLiteral("table server not open"))
        .With({.fault = core::Fault::kNotOpen});
}

void DbServer::SetDeleted(bool hide) { g_hideDeleted = hide; }
bool DbServer::DeletedHidden() { return g_hideDeleted; }

DbServer::DbServer() = default;

DbServer::DbServer(const QString& path, Share share, bool readOnly, const QString& alias) {
    (void)Open(path, share, readOnly, alias);
}

// A failure of the last write is lost here. Code that must know whether the record reached the
// file calls Close itself first; this second Close then finds no table and does nothing.
DbServer::~DbServer() { (void)Close(); }

// Stores failures only. An Ok status passes through without clearing an older failure, so a
// successful call does not hide one.
core::Status DbServer::Fail(core::Status st) {
    if (!st.ok()) m_lastError = st;
    return st;
}

QString DbServer::FileName() const { return m_table ? m_table->fileName() : QString(); }

core::Status DbServer::Open(const QString& path, Share share, bool readOnly,
                            const QString& alias) {
    // Close can leave a failure of the old table in m_lastError; the resets below come after it so
    // that the state describes this open alone.
    core::Status closed = Close();
    (void)closed;
    m_netErr = false;
    m_bagFailed = false;
    m_lastError = core::Status::Ok();
    const FileSpec spec = FileSpec::ForTable(path);
    const QString dbfPath = spec.FullPath();
    const QString memoPath = FileSpec(dbfPath).WithExtension(QStringLiteral(".fpt")).FullPath();
    const bool shared = share == Share::kShared;
    // A save killed in this folder is finished before its tables are read.
    Transaction::RecoverBeforeOpen(dbfPath);
    auto table = DbfTable::Open(dbfPath, memoPath, shared, readOnly);
    if (!table.ok()) {
        // Only a lock held elsewhere counts as a net error; a missing or damaged file leaves the
        // flag false.
        m_netErr = table.status().IsLocked();
        return Fail(table.status());
    }
    m_table = std::move(*table);
    m_shared = shared;
    m_readOnly = readOnly;
    m_alias = alias.isEmpty() ? spec.BaseName() : alias;
    // Both buffers get the full record length at once. The copies in FieldPut take m_record.size()
    // bytes into m_original, so the two must stay equally long.
    m_record = QByteArray(m_table->recordLength(), ' ');
    m_original = QByteArray(m_table->recordLength(), ' ');
    core::Status st = OpenProductionBag();
    // When the bag cannot be opened the table is let go as well: writing without the bag would
    // leave its tags behind the records. BagFailed tells the caller that the table file itself did
    // open.
    if (!st.ok()) {
        m_table.reset();
        m_bagFailed = true;
        return Fail(st);
    }
    if (!GoTop()) {
        // Copied before the resets below. Whether the bag is to blame is read from the message,
        // which must therefore begin with the bag's file name when the fault lies there.
        st = m_lastError;
        // A damaged index leaves the table open, so that Reindex can mend it.
        m_bagFailed = m_orders && st.message().startsWith(m_orders->fileName());
        if (!m_bagFailed) {
            m_orders.reset();
            m_table.reset();
        }
        return st;
    }
    return core::Status::Ok();
}

// Goes through all its steps even after a failure and returns the first one. The record is flushed
// while orders and table are still there, since writing it also updates the tags.
core::Status DbServer::Close() {
    if (!m_table) return core::Status::Ok();
    if (m_tx) {
        // What the save kept for this server goes with it; the save fails at its commit.
        m_tx->ServerClosing(*this);
        m_dirty = m_appended = false;
        m_pendingMemos.clear();
    }
    // True because the record locks are dropped further down, so a new record need not be locked
    // as it is written.
    core::Status st = FlushRecord(true);
    if (m_orders) {
        core::Status flushed = m_orders->Flush();
        if (st.ok()) st = flushed;
        m_orders.reset();
    }
    core::Status closed = m_table->Close();
    if (st.ok()) st = closed;
    m_table.reset();
    m_locks.clear();
    m_fileLocked = false;
    m_filter.reset();
    m_numberMemo.reset();
    m_pendingMemos.clear();
    m_dirty = m_appended = m_appendPending = false;
    // A closed server looks like one at end of file, which makes Deleted answer false whatever is
    // left in m_record.
    m_eof = m_bof = true;
    m_recNo = 1;
    return Fail(st);
}

// ---- Structure ----

int DbServer::FCount() const { return m_table ? int(m_table->fields().size()) : 0; }

QString DbServer::FieldName(int pos) const {
    // FCount is 0 for a closed table, so this range check also keeps m_table from being used when
    // it is null. The other accessors by position rely on the same thing.
    if (pos < 1 || pos > FCount()) return {};
    return m_table->fields()[pos - 1].name;
}

namespace {

// Field names are matched without regard to case. Names are short and nearly always ASCII:
// those are compared here, anything else by Qt's case folding.
bool SameFieldName(QStringView field, QStringView wanted) {
    if (field.size() != wanted.size()) return false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char16_t a = field[i].unicode();
        const char16_t b = wanted[i].unicode();
        if (a == b) continue;
        // One differing pair with a character outside ASCII hands the whole names to Qt, including
        // the part already compared.
        if (a >= 128 || b >= 128) return field.compare(wanted, Qt::CaseInsensitive) == 0;
        // Only A to Z move: 'N' (78) becomes 110, which is 'n'. Other characters 32 apart, such as
        // '[' and '{', stay different.
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
        if (lower(a) != lower(b)) return false;
    }
    return true;
}

}  // namespace

// Blanks around the wanted name are ignored, and the first match wins. Positions start at 1, which
// leaves 0 free for "not found", also the answer for a closed table.
int DbServer::FieldPos(QStringView name) const {
    const int n = FCount();
    const QStringView wanted = name.trimmed();
    for (int i = 0; i < n; ++i) {
        if (SameFieldName(m_table->fields()[i].name, wanted)) return i + 1;
    }
    return 0;
}

char DbServer::FieldType(int pos) const {
    return pos >= 1 && pos <= FCount() ? m_table->fields()[pos - 1].type : 0;
}
int DbServer::FieldLen(int pos) const {
    return pos >= 1 && pos <= FCount() ? m_table->fields()[pos - 1].length : 0;
}
int DbServer::FieldDec(int pos) const {
    return pos >= 1 && pos <= FCount() ? m_table->fields()[pos - 1].decimals : 0;
}

FieldList DbServer::DbStruct() const {
    FieldList out;
    for (int i = 1; i <= FCount(); ++i) {
        out.append(FieldSpec{FieldName(i), FieldType(i), FieldLen(i), FieldDec(i)});
    }
    return out;
}

// ---- Values ----

core::Result<int> DbServer::ResolveField(QStringView name) {
    if (!m_table) return NotOpenError();
    const int pos = FieldPos(name);
    if (pos == 0) {
        return core::Status::InvalidArgument(
            QStringLiteral("%1: no field %2").arg(m_table->fileName(), name.toString()));
    }
    return pos;
}

// `index` counts from 0, unlike the public positions, and is not checked here: callers subtract 1
// after checking the range or resolving the name.
Value DbServer::DecodeField(int index) {
    const DbfField& f = m_table->fields()[index];
    const char* p = m_record.constData() + f.offset;
    switch (f.type) {
        case 'N': return ReadNumberField(p, f.length);
        case 'L': return ReadLogicField(*p);
        case 'D': return ReadDateField(p);
        case 'M': break;
        default: return core::FromCp1252(p, f.length);
    }
    // A memo text put but not yet written is found here. The block number in the record still
    // belongs to the old text, so reading the file first would return that.
    for (const PendingMemo& pm : m_pendingMemos) {
        if (pm.field == index) return core::FromCp1252(pm.data);
    }
    const uint32_t block = ReadMemoBlock(p, f.length);
    // Block 0 means that no text was stored, which gives an empty string. Nil is kept for the
    // faults below, so the two can be told apart.
    if (block == 0) return QString();
    if (!m_table->memo()) {
        (void)Fail(core::Status::NotFound(m_table->fileName() + QStringLiteral(": no memo file"))
                       .With({.fault = core::Fault::kMemoNotFound, .file = m_table->fileName()}));
        return Value();
    }
    auto data = m_table->memo()->Read(block);
    if (!data.ok()) {
        (void)Fail(data.status().WithContext(QStringLiteral("field %1").arg(f.name)));
        return Value();
    }
    return core::FromCp1252(*data);
}

Value DbServer::FieldGet(int pos) {
    if (pos < 1 || pos > FCount()) {
        (void)Fail(m_table ? core::Status::InvalidArgument(
                                 QStringLiteral("%1: no field %2").arg(m_table->fileName()).arg(pos))
                           : NotOpenError());
        return Value();
    }
    return DecodeField(pos - 1);
}

Value DbServer::FieldGet(QStringView name) {
    auto pos = ResolveField(name);
    if (!pos.ok()) {
        (void)Fail(pos.status());
        return Value();
    }
    return DecodeField(*pos - 1);
}

core::Status DbServer::FieldPut(QStringView name, const Value& value) {
    auto pos = ResolveField(name);
    if (!pos.ok()) return Fail(pos.status());
    return FieldPut(*pos, value);
}

namespace {

// Whether a field of f's type holds values of value's type (a memo holds text).
bool FieldTakes(const DbfField& f, const Value& value) {
    // The letters must agree exactly, with no conversion: a number is refused by a character
    // field, and a text by a numeric one.
    return value.typeLetter() == (f.type == 'M' ? 'C' : f.type);
}

}  // namespace

// Changes nothing in the record. REQUIRES an open table, since even the range refusal names its
// file. FieldPutChecked calls it to word a refusal and throws the number text away.
core::Status DbServer::CheckValue(int pos, const Value& value, char* numberText) {
    if (pos < 1 || pos > FCount()) {
        return core::Status::InvalidArgument(
            QStringLiteral("%1: no field %2").arg(m_table->fileName()).arg(pos));
    }
    const DbfField& f = m_table->fields()[pos - 1];
    if (!FieldTakes(f, value)) {
        return core::Status::InvalidArgument(
            QStringLiteral("%1: field %2 of type %3 cannot take a value of type %4")
                .arg(m_table->fileName(), f.name, QString(QLatin1Char(f.type)),
                     QString(QLatin1Char(value.typeLetter()))));
    }
    if (f.type == 'N' && !WriteNumberField(value.number(), f.length, f.decimals, numberText)) {
        return core::Status::OutOfRange(
                   QStringLiteral("%1: value %2 does not fit field %3 (N %4.%5)")
                       .arg(m_table->fileName(),
                            QString::number(value.number(), 'g', QLocale::FloatingPointShortest),
                            f.name)
                       .arg(f.length)
                       .arg(f.decimals))
            .With(
                {.fault = core::Fault::kDoesNotFit, .file = m_table->fileName(), .other = f.name});
    }
    return core::Status::Ok();
}

// A lock on the single record is not looked for on the short path; such a put goes to
// FieldPutChecked, where CheckWritable searches m_locks.
core::Status DbServer::FieldPut(int pos, const Value& value) {
    // The usual cases, a number into a numeric field or a text into a character field of a
    // record this server may write (exclusive use, a file lock, a new record), go straight
    // into the record; every other case and every refusal go through FieldPutChecked. Appends
    // fill records field by field, so this path is kept short.
    if (m_table && !m_readOnly && !m_eof && (!m_shared || m_fileLocked || m_appendPending)) {
        const std::vector<DbfField>& fields = m_table->fields();
        // One unsigned comparison covers both ends: position 0 gives -1, which turns into a huge
        // size_t and fails just like a position past the last field.
        if (size_t(pos - 1) < fields.size()) {
            const DbfField& f = fields[size_t(pos - 1)];
            if (f.type == 'N' && value.isNumber()) {
                char* record = m_record.data();
                // Taken at the first change only. A copy at the second put would hold the first
                // change already, and index upkeep would then look for an old key that was never
                // stored.
                if (!m_dirty) std::memcpy(m_original.data(), record, size_t(m_record.size()));
                // Written in place: a number that does not fit leaves the field as it was.
                if (WriteNumberField(value.number(), f.length, f.decimals, record + f.offset)) {
                    // Set only after the number was written, so one that does not fit leaves a
                    // clean record clean. That case falls through to FieldPutChecked, which
                    // reports it.
                    m_dirty = true;
                    return core::Status::Ok();
                }
            } else if (f.type == 'C' && value.isString()) {
                char* record = m_record.data();
                if (!m_dirty) std::memcpy(m_original.data(), record, size_t(m_record.size()));
                WriteTextField(value.string(), f.length, record + f.offset);
                m_dirty = true;
                return core::Status::Ok();
            }
        }
    }
    return FieldPutChecked(pos, value);
}

core::Status DbServer::FieldPutChecked(int pos, const Value& value) {
    // The opposite of the test in FieldPut, so CheckWritable runs only when something may stand in
    // the way. It has stored its failure itself, hence no Fail here.
    if (!m_table || m_readOnly || m_eof || (m_shared && !m_fileLocked && !m_appendPending)) {
        if (core::Status writable = CheckWritable(true); !writable.ok()) return writable;
    }
    const std::vector<DbfField>& fields = m_table->fields();
    const DbfField* f = pos >= 1 && pos <= int(fields.size()) ? &fields[size_t(pos - 1)] : nullptr;
    // Position and type are settled before m_original is touched; CheckValue repeats the test only
    // to give the refusal its words.
    if (!f || !FieldTakes(*f, value)) {
        char unused[64];
        return Fail(CheckValue(pos, value, unused));  // says which
    }
    if (!m_dirty) std::memcpy(m_original.data(), m_record.constData(), m_record.size());
    char* dst = m_record.data() + f->offset;
    switch (f->type) {
        case 'N':
            // Returning here skips setting m_dirty below, so a refused number does not cause a
            // write of the record.
            if (!WriteNumberField(value.number(), f->length, f->decimals, dst)) {
                char unused[64];
                return Fail(CheckValue(pos, value, unused));
            }
            break;
        case 'L': *dst = value.logic() ? 'T' : 'F'; break;
        case 'D': WriteDateField(value.date(), dst); break;
        // Returns directly because the record bytes do not change yet: the text waits in
        // m_pendingMemos, and PutPending marks the record dirty itself.
        case 'M': return PutPending(pos - 1, value.string());
        default: WriteTextField(value.string(), f->length, dst); break;
    }
    m_dirty = true;
    return core::Status::Ok();
}

core::Status DbServer::PutPending(int index, const QString& text) {
    // Checked before anything is kept, so that a table without its memo file does not collect
    // texts it has nowhere to write.
    if (!m_table->memo()) {
        return Fail(core::Status::NotFound(m_table->fileName() + QStringLiteral(": no memo file"))
                        .With({.fault = core::Fault::kMemoNotFound, .file = m_table->fileName()}));
    }
    QByteArray data = core::ToCp1252(text);
    // Each field has at most one waiting text. Putting field 4 twice replaces the first text, and
    // only the second is there to be written.
    for (PendingMemo& pm : m_pendingMemos) {
        if (pm.field == index) {
            pm.data = std::move(data);
            m_dirty = true;
            return core::Status::Ok();
        }
    }
    m_pendingMemos.push_back(PendingMemo{index, std::move(data)});
    m_dirty = true;
    return core::Status::Ok();
}

// The order of the tests decides which refusal the caller sees: not open, read-only, no current
// record, then no lock. With needLock false only the first two apply, for work that does not touch
// the current record.
core::Status DbServer::CheckWritable(bool needLock) {
    if (!m_table) return Fail(NotOpenError());
    if (m_readOnly) {
        return Fail(core::Status::InvalidArgument(m_table->fileName() +
                                                  QStringLiteral(": opened read-only"))
                        .With({.fault = core::Fault::kReadOnly, .file = m_table->fileName()}));
    }
    if (needLock && m_eof) {
        return Fail(core::Status::InvalidArgument(m_table->fileName() +
                                                  QStringLiteral(": no current record")));
    }
    // Exclusive use, a file lock, a new record not yet in the file or a lock on this very record
    // is enough. With record 7 current and only record 3 in m_locks, the put is refused and the
    // message names record 7.
    if (needLock && m_shared && !m_fileLocked && !m_appendPending &&
        m_locks.count(m_recNo) == 0) {
        return Fail(core::Status::Locked(
            QStringLiteral("%1: record %2 is not locked").arg(m_table->fileName()).arg(m_recNo)));
    }
    return core::Status::Ok();
}

// The first byte of a record is its deletion mark, '*' when deleted. The size test covers a server
// that never opened a table and has an empty buffer.
bool DbServer::Deleted() const { return !m_eof && m_record.size() > 0 && m_record[0] == '*'; }

}  // namespace xbase
