#pragma once

#include <QString>

// The arithmetic shared by the popup calculator (POPUPCALC) and the in-edit calculator
// (INLINECALCSLE): the operand and operator state, the operation table, the 18-character
// number text and the guarded division. It has no widget code; each calculator hands it a
// Display through which it reads and writes the number it shows.
//
// The engine keeps its own count of decimals (the decimals its last number text showed or its
// last reading met). It never touches any program-wide number setting, so a calculation
// cannot change how the rest of the program writes numbers.
class CalcEngine {
public:
    enum class Flavour {
        kPopup,   // the popup dialog: a reset shows "0.0"; "=" shows its result as is
        kInEdit,  // the in-edit calculator: "=" writes the result in the edit's own form
    };

    // Where the engine reads and writes its number text.
    class Display {
    public:
        virtual ~Display() = default;
        virtual QString text() const = 0;
        virtual void setText(const QString& text) = 0;
        // The result of "=" in the in-edit flavour; the edit writes it in its picture form
        // and takes it as its value. The popup shows it like any other result.
        virtual void setResult(const QString& numberText) { setText(numberText); }
        // The number a display text stands for; by default the number the text begins with.
        virtual double read(const QString& text) const { return LeadingNumber(text); }
        // "C" of the in-edit flavour also sets the edit's value to 0.
        virtual void clearValue() {}
    };

    // What DoOperation did with a key.
    enum class Outcome {
        kIgnored,  // the error state was set as the key came: nothing ran
        kNoRow,    // no row of the table matches the key (digits, ".", the empty key...)
        kRan,      // a row ran (it may have set the error state)
    };

    // Magnitudes above this show "Error".
    static constexpr double kLimit = 999999999999999.0;
    // Width of the number text.
    static constexpr int kWidth = 18;

    CalcEngine(Display& display, Flavour flavour);

    // INITCALC: operands 0, operator "+", no operator pending, no error. The popup also
    // shows "0.0" and is not typing; the in-edit calculator keeps its text and takes it as
    // the entry under way.
    void Reset();
    // AUTOCLEAR: when no entry is under way, empties the display and starts one (leaving the
    // error state).
    void AutoClear();
    // BCLEAR: the reset, no entry under way; the in-edit calculator also clears its value.
    void ClearAll();
    // DOOPERATION: runs the row of the operation table for `key` (QChar() is the empty key).
    Outcome DoOperation(QChar key);

    // FLOATTOSTRING: the number in at most 18 characters with trailing zeros removed and the
    // point kept ("12.", "0.5"); "Error" (and the error state) for a magnitude above kLimit
    // or a value that is not a finite number.
    QString FloatToString(double x);
    // STRINGTOFLOAT: 0 in the error state, else the display's reading of the text.
    double StringToFloat(const QString& text);
    // MYDIV: a / b, or 0 and the error state when b is 0.
    double Div(double a, double b);
    // The pending operator applied to a and b.
    double Apply(QChar op, double a, double b);

    // The number a text begins with after leading blanks (sign, digits, one "."), else 0.
    static double LeadingNumber(const QString& text);
    static bool IsOperator(QChar c);

    double first() const { return m_first; }
    double second() const { return m_second; }
    double result() const { return m_result; }
    QChar op() const { return m_operator; }
    bool typing() const { return m_typing; }
    int operand() const { return m_operand; }
    bool error() const { return m_error; }
    // Decimals of the last number text, raised by readings with more.
    int decimals() const { return m_decimals; }

    void setTyping(bool typing) { m_typing = typing; }

private:
    double value() { return StringToFloat(m_display.text()); }
    void show(double r) { m_display.setText(FloatToString(r)); }

    Display& m_display;
    Flavour m_flavour;
    double m_first = 0;
    double m_second = 0;
    double m_result = 0;
    QChar m_operator = u'+';
    bool m_typing = false;
    int m_operand = 1;
    bool m_error = false;
    int m_decimals = 0;
};
