#pragma once

#include <variant>

#include <QDate>
#include <QString>

// A dynamically typed value as tables and expressions pass them: nil, number, string, date
// or logic. Memo fields read as strings. An empty date is a null QDate.
namespace xbase {

class Value {
public:
    enum class Type { kNil, kNumber, kString, kDate, kLogic };

    Value() = default;
    Value(double n) : m_v(n) {}                      // NOLINT(google-explicit-constructor)
    Value(int n) : m_v(double(n)) {}                 // NOLINT(google-explicit-constructor)
    Value(qint64 n) : m_v(double(n)) {}              // NOLINT(google-explicit-constructor)
    Value(QString s) : m_v(std::move(s)) {}          // NOLINT(google-explicit-constructor)
    Value(const char16_t* s) : m_v(QString::fromUtf16(s)) {}  // NOLINT
    Value(QDate d) : m_v(d) {}                       // NOLINT(google-explicit-constructor)
    Value(bool b) : m_v(b) {}                        // NOLINT(google-explicit-constructor)

    static Value Nil() { return Value(); }
    static Value EmptyDate() { return Value(QDate()); }

    Type type() const { return static_cast<Type>(m_v.index()); }
    bool isNil() const { return type() == Type::kNil; }
    bool isNumber() const { return type() == Type::kNumber; }
    bool isString() const { return type() == Type::kString; }
    bool isDate() const { return type() == Type::kDate; }
    bool isLogic() const { return type() == Type::kLogic; }

    // The xBase type letter: U (nil), N, C, D or L.
    char typeLetter() const { return "UNCDL"[m_v.index()]; }

    // Typed reads: the value when it has that type, else the type's empty value
    // (0, "", an empty date, false).
    double number() const { return isNumber() ? std::get<double>(m_v) : 0.0; }
    const QString& string() const {
        static const QString kEmpty;
        return isString() ? std::get<QString>(m_v) : kEmpty;
    }
    QDate date() const { return isDate() ? std::get<QDate>(m_v) : QDate(); }
    bool logic() const { return isLogic() && std::get<bool>(m_v); }

    // Same type and equal contents (strings compared exactly, not as xBase "=").
    bool operator==(const Value& o) const { return m_v == o.m_v; }

private:
    std::variant<std::monostate, double, QString, QDate, bool> m_v;
};

}  // namespace xbase
