#pragma once

#include <optional>
#include <utility>
#include <variant>

#include <QString>

namespace core {

// The outcome of an operation that can fail in an expected way (a missing, locked or damaged
// file, a bad expression). Cheap to copy; an OK status carries no message.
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

    bool ok() const { return m_code == Code::kOk; }
    Code code() const { return m_code; }
    bool IsNotFound() const { return m_code == Code::kNotFound; }
    bool IsCorruption() const { return m_code == Code::kCorruption; }
    bool IsIoError() const { return m_code == Code::kIoError; }
    bool IsLocked() const { return m_code == Code::kLocked; }
    bool IsInvalidArgument() const { return m_code == Code::kInvalidArgument; }
    bool IsOutOfRange() const { return m_code == Code::kOutOfRange; }

    // The message for the user; names the file and the fault where one is known.
    const QString& message() const { return m_message; }

    // "<prefix>: <message>", keeping the code; for adding context on the way up.
    Status WithContext(const QString& prefix) const {
        if (ok()) return *this;
        return Status(m_code, prefix + QStringLiteral(": ") + m_message);
    }

private:
    Status(Code code, QString msg) : m_code(code), m_message(std::move(msg)) {}

    Code m_code = Code::kOk;
    QString m_message;
};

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
