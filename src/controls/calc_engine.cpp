/*
 * Runs a calculator one key at a time, with the display text as the source of each operand.
 * DoOperation reads the shown number through value(), computes with Apply or Div, and writes the
 * result back through FloatToString. m_operand is 2 while an operator waits for its second number
 * and 1 otherwise. The error flag makes DoOperation ignore keys until Reset or AutoClear lowers
 * it.
 */
#include "controls/calc_engine.h"

#include <cmath>

#include <QRegularExpression>

CalcEngine::CalcEngine(Display& display, Flavour flavour)
    : m_display(display), m_flavour(flavour) {}

void CalcEngine::Reset() {
    m_first = m_second = m_result = 0;
    m_operator = u'+';
    m_operand = 1;
    m_error = false;
    if (m_flavour == Flavour::kPopup) {
        m_typing = false;
        m_display.setText(QStringLiteral("0.0"));
    } else {
        // The text the edit holds is the first entry.
        m_typing = true;
    }
}

void CalcEngine::AutoClear() {
    if (m_typing) return;
    m_display.setText(QString());
    m_typing = true;
    m_error = false;
}

void CalcEngine::ClearAll() {
    Reset();
    if (m_flavour == Flavour::kInEdit) m_display.clearValue();
    // Reset leaves the in-edit flavour typing, so the flag is lowered here for both flavours.
    m_typing = false;
}

bool CalcEngine::IsOperator(QChar c) {
    return c == u'^' || c == u'%' || c == u'*' || c == u'+' || c == u'/' || c == u'-';
}

CalcEngine::Outcome CalcEngine::DoOperation(QChar key) {
    // This test comes before the one for C, so in the error state even C is ignored.
    if (m_error) return Outcome::kIgnored;
    const bool pending = m_operand == 2;
    if (key == u'C' || key == u'c') {
        ClearAll();
        return Outcome::kRan;
    }
    // Both keys work on the shown number at once and leave a pending operator waiting: 2 + 9 S
    // shows 3, and "=" then reads that 3 and gives 5.
    if (key == u'S' || key == u'I') {
        const double v = value();
        (pending ? m_second : m_first) = v;
        // The square root of a negative number is no number: FloatToString turns it into
        // the error state.
        m_result = key == u'S' ? std::sqrt(v) : Div(1, v);
        m_typing = false;
        show(m_result);
        return Outcome::kRan;
    }
    // With no operator waiting, the key only stores the shown number and itself; nothing is
    // computed until a later key.
    if (!pending && IsOperator(key)) {
        m_operator = key;
        m_first = value();
        m_typing = false;
        m_operand = 2;
        return Outcome::kRan;
    }
    if (key == u'=') {
        m_second = value();
        // Operator and first operand outlive the "=". In the popup 5 + 3 = shows 8, and a second
        // "=" computes 5 + 8 and shows 13.
        m_result = Apply(m_operator, m_first, m_second);
        m_typing = false;
        m_operand = 1;
        if (m_flavour == Flavour::kPopup) {
            show(m_result);
        } else {
            m_display.setResult(FloatToString(m_result));
            // A repeated "=" applies the operator to the result: it becomes the first operand.
            if (!pending) m_first = value();
            // FloatToString may have lowered the flag, so it is raised after the result is
            // written. AutoClear then leaves the text in place.
            m_typing = true;
        }
        return Outcome::kRan;
    }
    // Chained operators run from left to right without precedence: 2 + 3 * shows 5, and 4 = then
    // gives 20. "^" has no row here, so it cannot continue a chain.
    if (pending && (key == u'+' || key == u'/' || key == u'-' || key == u'*')) {
        m_second = value();
        m_result = Apply(m_operator, m_first, m_second);
        m_typing = false;
        show(m_result);
        // Read back from the display, so the chain goes on with the number as shown.
        m_first = value();
        m_operator = key;
        return Outcome::kRan;
    }
    if (pending && key == u'%') {
        // The percentage is taken of the first operand: 200 + 10 % makes the second operand 20 and
        // the result 220.
        m_second = (m_first / 100) * value();
        m_result = Apply(m_operator, m_first, m_second);
        m_typing = false;
        m_operand = 1;
        show(m_result);
        return Outcome::kRan;
    }
    return Outcome::kNoRow;
}

QString CalcEngine::FloatToString(double x) {
    if (!std::isfinite(x) || std::fabs(x) > kLimit) m_error = true;
    // Also catches an error that Div raised earlier; its return value of 0 is then never shown.
    if (m_error) {
        m_typing = false;
        m_operand = 1;
        return QStringLiteral("Error");
    }
    // The integer part's characters, its minus sign included; one between -1 and 1.
    const double whole = std::trunc(x);
    const int intLength = whole == 0 ? 1 : int(QString::number(whole, 'f', 0).size());
    // One character goes to the point: 12.5 has two integer digits and gets 15 decimals. Within
    // kLimit at least one decimal is left, so the text has a point to trim back to.
    const int decimals = kWidth - (intLength + 1);
    QString text = QString::number(x, 'f', decimals);
    // Drop trailing zeros but keep the point: 12 gives "12.", 0.5 gives "0.5".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0') && !text.endsWith(u'.')) text.chop(1);
    }
    // A value that rounds to zero shows no sign.
    if (text.startsWith(u'-') && LeadingNumber(text) == 0) text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    m_decimals = point < 0 ? 0 : int(text.size() - point - 1);
    return text;
}

double CalcEngine::StringToFloat(const QString& text) {
    if (m_error) return 0;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        const int after = int(text.size() - point - 1);
        // Readings only raise the count, while FloatToString sets it afresh: after "12." it is 0,
        // and reading "1.25" makes it 2.
        if (after > m_decimals) m_decimals = after;
    }
    return m_display.read(text);
}

double CalcEngine::Div(double a, double b) {
    if (b == 0) {
        m_error = true;
        return 0;
    }
    return a / b;
}

double CalcEngine::Apply(QChar op, double a, double b) {
    switch (op.unicode()) {
        // Reached when "%" was the stored operator: 50 % 20 = gives 20 * 0.5, which is 10.
        case u'%': return b * (a / 100);
        case u'^': return std::pow(a, b);
        case u'/': return Div(a, b);
        case u'-': return a - b;
        case u'*': return a * b;
        default: return a + b;
    }
}

// Text after the number is ignored: "-3.5abc" gives -3.5, ".5" gives 0.5 and "Error" gives 0.
double CalcEngine::LeadingNumber(const QString& text) {
    static const QRegularExpression kNumber(
        QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = kNumber.match(text);
    if (!m.hasMatch()) return 0;
    return m.captured(1).toDouble();
}
