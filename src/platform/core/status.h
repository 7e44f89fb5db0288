#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include <QString>

namespace core {

// What went wrong, as data: the program words each kind for its user in its own language,
// from the details below; the English message of a Status stays for logs and this layer's
// tests.
enum class Fault {
    kUnsaid,       // no kind given: the message alone tells (a fault of the code itself)
    kWorded,       // the message is already the program's own text for its user
    kFileInUse,    // another program (or another open of this one) holds the file
    kRecordInUse,  // another user holds a lock on the record (`record`, 0: not known)
    kSavePending,  // another copy's save on the file is not finished
    kFileNotFound,
    kMemoNotFound,  // the memo file of table `file` is missing (`other`: the memo file)
    kNoRecord,      // record number `record` is past the end of the table
    kDamagedTable,  // header or records cut short or impossible (`record` where known)
    kDamagedIndex,  // a page of the index is damaged (`offset` where known)
    kDamagedMemo,   // a block of the memo file is damaged (`offset` where known)
    kDamagedFile,   // any other file whose contents are impossible (journal, report, archive)
    kReadFailed,    // `sysError`: the errno where one is known
    kWriteFailed,
    kCannotOpen,
    kCannotRename,  // `other`: the name it was to take
    kCannotRemove,
    kFileExists,     // a file named `file` is already there
    kReadOnly,       // the table is open for reading only
    kTableFull,      // the table or memo file reached its largest size
    kTagNotFound,    // the index of table `file` has no tag `other`
    kDoesNotFit,     // a value does not fit field `other` of table `file`
    kNoPrinter,      // no printer to print on (`other`: the one named, where one is)
    kPrintFailed,    // the printer refused the pages
    kBadExpression,  // `other`: the expression as written
    kNotOpen,        // no table is open where one was needed
};

// The details of a fault: those that do not apply stay empty, 0 or -1.
struct FaultDetail {
    Fault fault = Fault::kUnsaid;
    QString file = QString();   // the file as opened (a path); the user is shown its name
    int64_t record = 0;         // a record number
    int64_t offset = -1;        // a byte position in the file
    int sysError = 0;           // the errno of a failed system call
    QString other = QString();  // a second name: a rename's target, a tag, an expression
};

// The outcome of an operation that can fail in an expected way (a missing, locked or damaged
// file, a bad expression). An OK status is one null pointer: the engine returns one from
// every record write and key step, so making, copying and dropping it must cost next to
// nothing; a fault's code, message and details live in one shared block, never changed once
// made.
class [[nodiscard]] Status {
public:
    enum class Code { kOk, kNotFound, kCorruption, kIoError, kLocked, kInvalidArgument,
                      kNotSupported, kOutOfRange };

    Status() = default;

    static Status Ok() { return Status(); }
    static Status NotFound(QString msg) { return Status(Code::kNotFound, std::move(msg)); }
    static Status Corruption(QString msg) { return Status(Code::kCorruption, std::move(msg)); }
    static Status IoError(QString msg) { return Status(Code::kIoError, std::move(msg)); }
    static Status Locked(QString msg) { return Status(Code::kLocked, std::move(msg)); }
    static Status InvalidArgument(QString msg) {
        return Status(Code::kInvalidArgument, std::move(msg));
    }
    static Status NotSupported(QString msg) { return Status(Code::kNotSupported, std::move(msg)); }
    static Status OutOfRange(QString msg) { return Status(Code::kOutOfRange, std::move(msg)); }

    bool ok() const { return !m_fault; }
    Code code() const { return m_fault ? m_fault->code : Code::kOk; }
    bool IsNotFound() const { return code() == Code::kNotFound; }
    bool IsCorruption() const { return code() == Code::kCorruption; }
    bool IsIoError() const { return code() == Code::kIoError; }
    bool IsLocked() const { return code() == Code::kLocked; }
    bool IsInvalidArgument() const { return code() == Code::kInvalidArgument; }
    bool IsOutOfRange() const { return code() == Code::kOutOfRange; }

    // The message for logs and tests, in English; names the file and the fault where one is
    // known. A program words `detail()` for its user instead.
    const QString& message() const { return m_fault ? m_fault->message : NoText(); }

    // The kind of fault and its details.
    const FaultDetail& detail() const { return m_fault ? m_fault->detail : NoDetail(); }
    Fault fault() const { return detail().fault; }

    // The same status with its fault said as data: `Status::Locked(msg).With({...})`. An OK
    // status stays OK.
    Status With(FaultDetail detail) const {
        if (ok()) return *this;
        return Status(m_fault->code, m_fault->message, std::move(detail));
    }
    // A status whose message is already the program's own text for its user.
    static Status Worded(Code code, QString text) {
        return Status(code, std::move(text)).With({.fault = Fault::kWorded});
    }

    // "<prefix>: <message>", keeping the code and the details; for adding context on the way up.
    Status WithContext(const QString& prefix) const {
        if (ok()) return *this;
        return Status(m_fault->code, prefix + QStringLiteral(": ") + m_fault->message,
                      m_fault->detail);
    }

private:
    struct Made {
        Code code;
        QString message;
        FaultDetail detail;
    };

    Status(Code code, QString msg, FaultDetail detail = {})
        : m_fault(code == Code::kOk ? nullptr
                                    : std::make_shared<const Made>(
                                          Made{code, std::move(msg), std::move(detail)})) {}

    static const QString& NoText();
    static const FaultDetail& NoDetail();

    std::shared_ptr<const Made> m_fault;  // null: OK
};

// The text a user is shown for `status`: the program's wording when it has set one, else the
// status's message. This layer's own windows (the grid's cell errors, the report engine's
// boxes) show statuses through it, so that the program words them in its own language.
QString UserText(const Status& status);
using UserWording = QString (*)(const Status&);
// Sets the program's wording (nullptr: the message again); returns the previous one.
UserWording SetUserWording(UserWording wording);

// A value or the Status that explains why there is none; shaped like std::expected.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}  // NOLINT(google-explicit-constructor)
    Result(Status status) : m_status(std::move(status)) {  // NOLINT(google-explicit-constructor)
        Q_ASSERT(!m_status.ok());
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return m_status; }

    // REQUIRES: ok()
    T& value() & { return *m_value; }
    const T& value() const& { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    T& operator*() & { return *m_value; }
    const T& operator*() const& { return *m_value; }

    T value_or(T fallback) const { return ok() ? *m_value : std::move(fallback); }

private:
    std::optional<T> m_value;
    Status m_status;
};

}  // namespace core
