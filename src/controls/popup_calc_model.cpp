/*
 * Keeps the display text, the caret and the memory register, and leaves the arithmetic to
 * m_engine, which reads and writes the text through the Display interface. Typed commands and
 * operator buttons go through operate(), which puts the caret at the end. Typed entry keys edit
 * the text in place and then pass through Normalise(). SaveExit() copies the final display to the
 * export text.
 */
#include "controls/popup_calc_model.h"

PopupCalcModel::PopupCalcModel(const xbase::Value& start)
    : m_engine(*this, CalcEngine::Flavour::kPopup),
      m_memoryLabel(QStringLiteral("Memory Contents")) {
    // m_engine is constructed before m_text, so work that may touch the display waits for the
    // constructor body.
    m_engine.Reset();
    const bool empty = start.isNil() || (start.isString() && start.string().trimmed().isEmpty()) ||
                       (start.isNumber() && start.number() == 0) ||
                       (start.isDate() && start.date().isNull()) ||
                       (start.isLogic() && !start.logic());
    if (empty) return;
    if (start.isString()) {
        setText(m_engine.FloatToString(m_engine.StringToFloat(start.string())));
    } else {
        // Only a text can be read; another kind of start value is an error from the start.
        setText(m_engine.FloatToString(qInf()));
    }
}

void PopupCalcModel::setText(const QString& text) {
    m_text = text;
    m_caret = int(m_text.size());
}

PopupCalcModel::KeyKind PopupCalcModel::Classify(QChar c) {
    // isDigit() also accepts digits of other scripts; the limit keeps only 0 to 9.
    if (c.isDigit() && c.unicode() < 128) return KeyKind::kEntry;
    if (c == u'.' || c == u',' || c == QChar(8)) return KeyKind::kEntry;
    if (c == u'c' || c == u'C' || c == u'+' || c == u'*' || c == u'-' || c == u'/' ||
        c == u'=' || c == QChar(13)) {
        return KeyKind::kCommand;
    }
    return KeyKind::kDropped;
}

void PopupCalcModel::operate(QChar key) {
    m_engine.DoOperation(key);
    // After every key, the error state included, the caret goes to the end.
    m_caret = int(m_text.size());
}

void PopupCalcModel::Type(QChar c, int selStart, int selLength) {
    switch (Classify(c)) {
        case KeyKind::kDropped: return;
        case KeyKind::kCommand: operate(c == QChar(13) ? QChar(u'=') : c); return;
        case KeyKind::kEntry: break;
    }
    // AutoClear() can replace m_text through setText(), and the caller's selection would then no
    // longer fit, so the old text is kept for comparison.
    const QString before = m_text;
    m_engine.AutoClear();
    if (m_text != before) {
        selStart = 0;  // the entry began on an emptied display
        selLength = 0;
    }
    // The start is clamped first because the length limit depends on it: for "123", start 2 and
    // length 5 become 2 and 1.
    selStart = qBound(0, selStart, int(m_text.size()));
    selLength = qBound(0, selLength, int(m_text.size()) - selStart);
    if (c == QChar(8)) {
        if (selLength > 0) {
            m_text.remove(selStart, selLength);
        } else if (selStart > 0) {
            // The decrement comes first, so the character before the caret goes and the caret
            // lands in its place. At position 0 nothing happens.
            m_text.remove(--selStart, 1);
        }
    } else {
        m_text.remove(selStart, selLength);
        // The display holds "." only: a "," typed enters the point.
        m_text.insert(selStart++, c == u',' ? QChar(u'.') : c);
    }
    m_caret = selStart;
    Normalise();
}

void PopupCalcModel::UserEdited(const QString& text, int caret) {
    m_text = text;
    m_caret = qBound(0, caret, int(text.size()));
    Normalise();
}

void PopupCalcModel::Normalise() {
    // The first point goes and the later one stays: "12.." becomes "12." with the caret at 3, and
    // ".5." becomes "5." with the caret one place back.
    if (m_text.count(u'.') > 1) {
        const int u = int(m_text.indexOf(u'.')) + 1;
        if (!m_text.startsWith(u'.')) {
            m_text.remove(u - 1, 1);
            m_caret = u;
        } else {
            m_text.remove(0, 1);
            m_caret = qMax(0, m_caret - 1);
        }
    }
    // Runs after the points are collapsed, since that can leave a new leading point: "..5" becomes
    // ".5" and then "0.5". operate() sets the caret, so it is not shifted here.
    if (m_text.startsWith(u'.')) {
        m_text.prepend(u'0');
        operate(QChar());
    } else if (m_text.startsWith(QStringLiteral("00"))) {
        m_text.remove(0, 1);
        m_caret = qMax(0, m_caret - 1);
    }
}

void PopupCalcModel::Press(Button button) {
    const int b = int(button);
    // Relies on k0 to k9 being the first ten enumerators in order: k7 has the value 7 and appends
    // "7". Inserting a button before them would break this.
    if (b <= int(Button::k9)) {
        m_engine.AutoClear();
        setText(m_text + QChar(u'0' + b));
        operate(QChar());
        return;
    }
    switch (button) {
        case Button::kDot:
            m_engine.AutoClear();
            if (!m_text.contains(u'.')) setText(m_text + u'.');
            operate(u'.');
            return;
        case Button::kPlusMinus:
            if (!m_text.trimmed().isEmpty()) {
                // The sign is switched in the text itself: "5" becomes "-5" and back. A blank
                // display gets no sign.
                setText(m_text.startsWith(u'-') ? m_text.mid(1) : u'-' + m_text);
            }
            operate(QChar());
            return;
        case Button::kTimes: operate(u'*'); return;
        case Button::kDivide: operate(u'/'); return;
        case Button::kMinus: operate(u'-'); return;
        case Button::kPlus: operate(u'+'); return;
        case Button::kPower: operate(u'^'); return;
        case Button::kPercent: operate(u'%'); return;
        case Button::kEquals: operate(u'='); return;
        case Button::kSquareRoot: operate(u'S'); return;
        case Button::kInvert: operate(u'I'); return;
        case Button::kClearEntry:
            setText(QStringLiteral("0.0"));
            m_engine.setTyping(false);
            return;
        case Button::kClear:
            // Clears the error state too: it does not go through the operation table.
            m_engine.ClearAll();
            m_caret = int(m_text.size());
            return;
        default: memoryKey(button); return;
    }
}

void PopupCalcModel::clearMemory() {
    m_memory = 0;
    // The label becomes empty here and does not return to the initial "Memory Contents".
    m_memoryLabel.clear();
    operate(QChar());
}

void PopupCalcModel::memoryKey(Button button) {
    if (button == Button::kMemClear) {
        clearMemory();
        return;
    }
    if (button == Button::kMemRecall) {
        if (m_memory != 0) {
            // Recall takes the label's text behind "M=", not m_memory itself, so the display gets
            // the formatted value with any padding blanks.
            setText(m_memoryLabel.mid(2));
            operate(QChar());
        }
        return;
    }
    const double value = m_engine.StringToFloat(m_text);
    if (button == Button::kMemPlus) m_memory += value;
    if (button == Button::kMemMinus) m_memory -= value;
    if (button == Button::kMemTimes) m_memory *= value;
    // A result of zero counts as an empty memory: adding 4 and then subtracting 4 clears the
    // label, as does multiplying an empty memory.
    if (m_memory == 0) {
        clearMemory();
        return;
    }
    // The blanks in front and the cut to the last kWidth characters align short values to the
    // right.
    const QString shown = QString(10, u' ') + m_engine.FloatToString(m_memory);
    m_memoryLabel = QStringLiteral("M=") + shown.right(CalcEngine::kWidth);
    operate(QChar());
}

void PopupCalcModel::SaveExit() {
    // A pending operation has to be computed before the copy, or the export would hold the second
    // operand and not the result.
    if (m_engine.operand() == 2 && CalcEngine::IsOperator(m_engine.op())) operate(u'=');
    m_export = m_text;
}
