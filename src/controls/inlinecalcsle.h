#pragma once

#include "controls/calc_engine.h"
#include "controls/right_sle.h"

// A numeric edit that calculates in place: holding 12, typing "+", 5 and "=" (or Enter)
// leaves 17 in the edit in its picture form and makes it the value. It runs the popup
// calculator's engine on its own text, and opens the popup calculator on a double click or
// on "&Calculator" as the calculator edits do. All of it only while the field specification
// is numeric and the edit writable; otherwise it is a plain right-aligned edit.
class INLINECALCSLE : public RIGHTSLE {
    Q_OBJECT
public:
    // `geometry`, when given, is the edit's place in its owner.
    explicit INLINECALCSLE(QWidget* owner = nullptr, const QRect& geometry = QRect());

    bool DISPATCH(QEvent* event) override;
    // Enter: completes a pending operation (the focus stays), else moves the focus on.
    int PROCESSENTER();

    // DOOPERATION: one row of the operation table, then the caret and the key bookkeeping.
    void DOOPERATION(QChar key);
    // INITCALC: operands 0, operator "+", nothing pending; the text is kept.
    void INITCALC();

    const CalcEngine& engine() const { return m_engine; }
    bool LENTERDONE = false;  // Enter has just completed a pending operation
    bool LKEYSEEN = false;    // a key went through the table since the focus last changed

private:
    bool CalculatorApplies() const;
    bool dispatchCharacter(QKeyEvent* key);

    // The engine's display is this edit's text.
    class EditDisplay : public CalcEngine::Display {
    public:
        explicit EditDisplay(INLINECALCSLE* edit) : m_edit(edit) {}
        QString text() const override { return m_edit->text(); }
        void setText(const QString& text) override { m_edit->TextValue(text); }
        void setResult(const QString& numberText) override;
        double read(const QString& text) const override;
        void clearValue() override;

    private:
        INLINECALCSLE* m_edit;
    };

    EditDisplay m_display;
    CalcEngine m_engine;
};
