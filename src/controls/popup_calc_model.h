#pragma once

#include <QString>

#include "controls/calc_engine.h"
#include "platform/xbase/value.h"

// What the popup calculator does, without its dialog: the display text and caret, the
// buttons, the keys typed into the display, the memory register and its label, and the text
// handed back by "SAVE/EXIT". POPUPCALC shows it; tests drive it directly.
class PopupCalcModel : private CalcEngine::Display {
public:
    enum class Button {
        k0, k1, k2, k3, k4, k5, k6, k7, k8, k9,
        kDot, kPlusMinus, kTimes, kDivide, kMinus, kPlus, kPower, kPercent, kEquals,
        kSquareRoot, kInvert, kClearEntry, kClear,
        kMemPlus, kMemMinus, kMemTimes, kMemRecall, kMemClear,
    };
    // How the display treats a typed character.
    enum class KeyKind { kEntry, kCommand, kDropped };

    // Starts on `start`: empty (nil, blank text, a zero of another kind) shows "0.0", a text
    // shows its number, any other value shows "Error".
    explicit PopupCalcModel(const xbase::Value& start = {});

    static KeyKind Classify(QChar c);

    // A click on a button.
    void Press(Button button);
    // A character typed into the display with the selection [selStart, selStart + selLength)
    // (selLength 0: the caret at selStart). Entry keys (digits, ".", "," and backspace)
    // start an entry and edit the text, "," entering the point; command keys ("c", "C",
    // "+", "-", "*", "/", "=" and Enter) compute; everything else is dropped.
    void Type(QChar c, int selStart, int selLength = 0);
    // Types at the caret.
    void Type(QChar c) { Type(c, m_caret); }

    // "SAVE/EXIT": completes a pending operation and hands the display back.
    void SaveExit();

    const QString& display() const { return m_text; }
    int caret() const { return m_caret; }
    // The memory label: "Memory Contents" until the first memory key.
    const QString& memoryLabel() const { return m_memoryLabel; }
    double memory() const { return m_memory; }
    // SEXPORT: empty unless "SAVE/EXIT" ended the calculator.
    const QString& exportText() const { return m_export; }
    const CalcEngine& engine() const { return m_engine; }

    // EDITCHANGE: the display's text after a change the user made with the display's own
    // editing (Delete, paste), with the caret; collapses a second point and puts a "0"
    // before a leading point.
    void UserEdited(const QString& text, int caret);

private:
    QString text() const override { return m_text; }
    void setText(const QString& text) override;

    void Normalise();
    void operate(QChar key);
    void memoryKey(Button button);
    void clearMemory();

    CalcEngine m_engine;
    QString m_text;
    int m_caret = 0;
    double m_memory = 0;
    QString m_memoryLabel;
    QString m_export;
};
