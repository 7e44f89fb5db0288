/*
 * Evaluates a binary operator on two dynamically typed values. ApplyBinary sends comparisons and
 * containment to Relational, and chooses number, string or date arithmetic for the rest from the
 * operand types. A result reaches `out` only on success. The helpers report their own failures in
 * `error`, except DateArithmetic and Compare, which merely refuse and leave the mismatch message
 * to their caller.
 */
#include "platform/xbase/value_ops.h"

#include <cmath>

namespace xbase {
namespace {

// Longest string an operator builds; beyond it the expression is an error, not an
// allocation that takes the program down.
constexpr qsizetype kMaxString = 16 * 1024 * 1024;

QString Mismatch(BinaryOp op, const Value& a, const Value& b) {
    return QStringLiteral("Type mismatch for '%1' (%2 and %3)")
        .arg(OperatorText(op), QChar::fromLatin1(a.typeLetter()),
             QChar::fromLatin1(b.typeLetter()));
}

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Empty dates count as day 0, as the index keys store them.
qint64 DayNumber(QDate d) { return d.isValid() ? d.toJulianDay() : 0; }

bool Numeric(BinaryOp op, double a, double b, Value& out, QString& error) {
    double r = 0;
    switch (op) {
        case BinaryOp::kAdd: r = a + b; break;
        case BinaryOp::kSubtract: r = a - b; break;
        case BinaryOp::kMultiply: r = a * b; break;
        case BinaryOp::kDivide:
        case BinaryOp::kModulo:
            // Both operators share this test, so neither a / 0 nor fmod(a, 0) is evaluated. The
            // remainder takes the sign of the left side: -7 % 3 gives -1.
            if (b == 0) {
                error = QStringLiteral("Division by zero");
                return false;
            }
            r = op == BinaryOp::kDivide ? a / b : std::fmod(a, b);
            break;
        case BinaryOp::kPower: r = std::pow(a, b); break;
        default: return false;
    }
    // Catches more than large results: a power with no real value, such as (-8) ^ 0.5, yields NaN
    // and is reported with the same message.
    if (!std::isfinite(r)) {
        error = QStringLiteral("Numeric overflow in '%1'").arg(OperatorText(op));
        return false;
    }
    out = Value(r);
    return true;
}

// Both operators give a result as long as the two inputs together, so one length check before
// building serves both. For "AB  " - "C", `keep` stops at 2 and the result is "ABC  ", five
// characters as with "+".
bool JoinStrings(BinaryOp op, const QString& a, const QString& b, Value& out, QString& error) {
    if (a.size() + b.size() > kMaxString) {
        error = QStringLiteral("String too long");
        return false;
    }
    if (op == BinaryOp::kAdd) {
        out = Value(a + b);
        return true;
    }
    // "-": the left side's trailing blanks move to the end of the result.
    qsizetype keep = a.size();
    while (keep > 0 && a[keep - 1] == QLatin1Char(' ')) --keep;
    QString r;
    r.reserve(a.size() + b.size());
    r.append(QStringView(a).left(keep)).append(b).append(QString(a.size() - keep, QLatin1Char(' ')));
    out = Value(std::move(r));
    return true;
}

// Accepts date - date, date + number, date - number and number + date; number - date is refused.
// False means the operand types do not fit, while a date that cannot be worked out is still a
// success with an empty date.
bool DateArithmetic(BinaryOp op, const Value& a, const Value& b, Value& out) {
    if (op == BinaryOp::kSubtract && a.isDate() && b.isDate()) {
        // An empty date takes part as day 0, so two empty dates differ by 0 and a valid date minus
        // an empty one gives its Julian day number.
        out = Value(double(DayNumber(a.date()) - DayNumber(b.date())));
        return true;
    }
    const bool dateFirst = a.isDate() && b.isNumber();
    const bool numberFirst = a.isNumber() && b.isDate() && op == BinaryOp::kAdd;
    if (!(dateFirst && (op == BinaryOp::kAdd || op == BinaryOp::kSubtract)) && !numberFirst) {
        return false;
    }
    const QDate d = dateFirst ? a.date() : b.date();
    // Fractions are cut toward zero before the sign is turned: adding 1.9 moves one day forward,
    // subtracting 1.9 one day back.
    double days = std::trunc(dateFirst ? b.number() : a.number());
    if (op == BinaryOp::kSubtract) days = -days;
    // An empty date stays empty; days beyond any calendar make no date either.
    if (!d.isValid() || std::fabs(days) > 1e7) {
        out = Value::EmptyDate();
        return true;
    }
    out = Value(d.addDays(qint64(days)));
    return true;
}

// Three-way comparison of two values of one type; false when the types cannot be compared.
bool Compare(const Value& a, const Value& b, bool exact, int& result) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Value::Type::kNumber: result = Sign(a.number() - b.number()); return true;
        case Value::Type::kString: result = CompareStrings(a.string(), b.string(), exact); return true;
        case Value::Type::kDate: {
            // Going through day numbers gives empty dates a place in the order: they equal each
            // other and come before any date with a positive day number.
            const qint64 x = DayNumber(a.date());
            const qint64 y = DayNumber(b.date());
            result = x < y ? -1 : (x > y ? 1 : 0);
            return true;
        }
        // False orders before true, since 0 - 1 is negative.
        case Value::Type::kLogic: result = int(a.logic()) - int(b.logic()); return true;
        case Value::Type::kNil: result = 0; return true;
    }
    return false;
}

bool Relational(BinaryOp op, const Value& a, const Value& b, Value& out, QString& error) {
    if (op == BinaryOp::kContains) {
        if (!a.isString() || !b.isString()) {
            error = Mismatch(op, a, b);
            return false;
        }
        // The left side is looked for inside the right: "an" $ "banana" is true. The emptiness
        // test is needed because QString::contains finds an empty string in any text, whereas here
        // an empty left side is not contained.
        out = Value(!a.string().isEmpty() && b.string().contains(a.string()));
        return true;
    }
    const bool equality = op == BinaryOp::kEqual || op == BinaryOp::kExactEqual ||
                          op == BinaryOp::kNotEqual;
    // Nil equals only nil; asking whether something is nil is no error.
    if (equality && (a.isNil() || b.isNil())) {
        const bool same = a.isNil() && b.isNil();
        out = Value(op == BinaryOp::kNotEqual ? !same : same);
        return true;
    }
    int c = 0;
    // Equality tests with nil were answered above, so a nil here belongs to an ordering operator
    // and is an error. The left side is tested separately because Compare would call two nils
    // equal, making nil <= nil true.
    if (a.isNil() || !Compare(a, b, op == BinaryOp::kExactEqual, c)) {
        error = Mismatch(op, a, b);
        return false;
    }
    bool r = false;
    switch (op) {
        case BinaryOp::kEqual:
        case BinaryOp::kExactEqual: r = c == 0; break;
        // Uses the non-exact comparison, as only "==" asks for the exact one: "ABC" != "AB" is
        // false. The orderings follow suit, so "ABC" > "AB" is false and "ABC" <= "AB" is true.
        case BinaryOp::kNotEqual: r = c != 0; break;
        case BinaryOp::kLess: r = c < 0; break;
        case BinaryOp::kLessEqual: r = c <= 0; break;
        case BinaryOp::kGreater: r = c > 0; break;
        case BinaryOp::kGreaterEqual: r = c >= 0; break;
        default: break;
    }
    out = Value(r);
    return true;
}

}  // namespace

// The table is indexed by the enum's value; a new operator must take the same place here as in
// BinaryOp.
QString OperatorText(BinaryOp op) {
    static const char* const kText[] = {"+", "-", "*", "/", "%", "^", "=", "==",
                                        "!=", "<", "<=", ">", ">=", "$"};
    return QLatin1String(kText[static_cast<int>(op)]);
}

bool IsEmpty(const Value& v) {
    switch (v.type()) {
        case Value::Type::kNil: return true;
        case Value::Type::kNumber: return v.number() == 0.0;
        case Value::Type::kDate: return !v.date().isValid();
        case Value::Type::kLogic: return !v.logic();
        case Value::Type::kString:
            for (QChar c : v.string()) {
                if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
                    c != QLatin1Char('\n')) {
                    return false;
                }
            }
            return true;
    }
    return true;
}

// The first differing character decides by its code page rank; lengths matter only when one string
// starts with the other. The non-exact rule is one-sided: "ABC" against "AB" gives 0, but "AB"
// against "ABC" gives -1, so swapping the arguments changes the answer.
int CompareStrings(QStringView left, QStringView right, bool exact) {
    const qsizetype n = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar a = left[i];
        const QChar b = right[i];
        if (a == b) continue;
        return Cp1252Rank(a) < Cp1252Rank(b) ? -1 : 1;
    }
    if (left.size() == right.size()) return 0;
    if (left.size() < right.size()) return -1;
    // The left side is longer and starts with the right side.
    return exact ? 1 : 0;
}

bool ApplyBinary(BinaryOp op, const Value& left, const Value& right, Value& out, QString& error) {
    // Relies on the order of BinaryOp: kEqual and everything after it are comparisons or
    // containment, everything before it arithmetic. An operator added on the wrong side would
    // reach the wrong helper.
    if (op >= BinaryOp::kEqual) return Relational(op, left, right, out, error);
    if (left.isNumber() && right.isNumber()) {
        return Numeric(op, left.number(), right.number(), out, error);
    }
    if (left.isString() && right.isString() &&
        (op == BinaryOp::kAdd || op == BinaryOp::kSubtract)) {
        return JoinStrings(op, left.string(), right.string(), out, error);
    }
    // A refusal from DateArithmetic falls through to the mismatch message, as do strings with an
    // operator other than "+" or "-".
    if ((left.isDate() || right.isDate()) && DateArithmetic(op, left, right, out)) return true;
    error = Mismatch(op, left, right);
    return false;
}

}  // namespace xbase
