/*
 * Runs a modal calculator dialog whose arithmetic and text editing live in PopupCalcModel. Button
 * clicks go through press and keystrokes through typed; edits the line edit makes by itself come
 * back through userEdited. Each of these changes the model first and then calls refresh, which
 * copies display text, caret and memory label back to the widgets, so the model stays the one
 * source of truth. Saving copies the result to SEXPORT before the dialog ends.
 */
#include "controls/popupcalc.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Dialog units of the calculator's layout, converted as "MS Sans Serif" 8 at 96 dpi.
QRect DialogUnits(int x, int y, int w, int h) {
    // Multiplication comes before the integer division, so fractions are dropped once, at the end:
    // a height of 197 units gives 197 * 13 / 8 = 320 pixels, a width of 138 gives 207.
    return QRect(x * 6 / 4, y * 13 / 8, w * 6 / 4, h * 13 / 8);
}

// One row of the key table: the object name that button() looks up, the caption, the place in
// dialog units, and the model key that a click sends.
struct ButtonSpec {
    const char* name;
    const char* text;
    int x, y, w, h;
    PopupCalcModel::Button button;
};

using B = PopupCalcModel::Button;
// The keys in tab order, with their places in dialog units.
constexpr ButtonSpec kKeys[] = {
    {"B7", "7", 6, 80, 20, 18, B::k7},           {"B8", "8", 33, 80, 20, 18, B::k8},
    {"B9", "9", 60, 80, 20, 18, B::k9},           {"B4", "4", 6, 104, 20, 19, B::k4},
    {"B5", "5", 33, 104, 20, 19, B::k5},          {"B6", "6", 59, 104, 20, 19, B::k6},
    {"B1", "1", 6, 129, 20, 18, B::k1},           {"B2", "2", 33, 129, 20, 18, B::k2},
    {"B3", "3", 60, 129, 20, 18, B::k3},          {"B0", "0", 6, 153, 47, 19, B::k0},
    {"BDOT", ".", 60, 153, 20, 19, B::kDot},      {"BPOWER", "^", 6, 61, 20, 12, B::kPower},
    {"BPERCENT", "%", 33, 61, 20, 12, B::kPercent},
    {"BPLUSMINUS", "+/-", 60, 61, 20, 12, B::kPlusMinus},
    {"BSQUAREROOT", "Sq", 86, 61, 20, 12, B::kSquareRoot},
    {"BINVERT", "1/x", 113, 61, 20, 12, B::kInvert},
    {"BTIMES", "x", 86, 80, 20, 18, B::kTimes},   {"BDIVIDE", "/", 86, 104, 20, 19, B::kDivide},
    {"BMINUS", "-", 86, 129, 20, 18, B::kMinus},  {"BPLUS", "+", 86, 153, 20, 19, B::kPlus},
    {"BMEMRECALL", "MR", 6, 43, 20, 12, B::kMemRecall},
    {"BMEMPLUS", "M+", 33, 43, 20, 12, B::kMemPlus},
    {"BMEMMINUS", "M-", 60, 43, 20, 12, B::kMemMinus},
    {"BMEMTIMES", "Mx", 86, 43, 20, 12, B::kMemTimes},
    {"BMEMCLEAR", "MC", 113, 43, 20, 12, B::kMemClear},
    {"BCLEARENTRY", "CE", 113, 80, 20, 18, B::kClearEntry},
    {"BCLEAR", "C", 113, 104, 20, 19, B::kClear},
    {"BEQUALS", "=", 113, 129, 20, 43, B::kEquals},
};

}  // namespace

CALCSINGLELINEEDIT::CALCSINGLELINEEDIT(POPUPCALC* calculator)
    : QLineEdit(calculator), m_calculator(calculator) {}

// Each handled key returns without calling the base class, so the line edit does not insert the
// character a second time; the model decides what the text becomes. Enter and Backspace are passed
// on as the control characters 13 and 8.
void CALCSINGLELINEEDIT::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        m_calculator->reject();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_calculator->typed(QChar(13));
        return;
    }
    if (key == Qt::Key_Backspace) {
        m_calculator->typed(QChar(8));
        return;
    }
    const QString text = event->text();
    // Combinations with Ctrl or Alt are excluded so that shortcuts such as copy and paste still
    // reach the line edit.
    if (text.size() == 1 && text[0].isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        m_calculator->typed(text[0]);
        return;
    }
    // Caret moves, Delete and the clipboard keys are the edit's own; a change they make is
    // normalised afterwards (textEdited).
    QLineEdit::keyPressEvent(event);
}

POPUPCALC::POPUPCALC(QWidget* owner, const xbase::Value& start)
    : QDialog(owner), m_model(start) {
    setObjectName(QStringLiteral("_PopUpCalc"));
    setWindowTitle(QStringLiteral("Calculator"));
    setModal(true);
    setFixedSize(DialogUnits(0, 0, 138, 197).size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(190, 220, 190));
    setPalette(pal);
    setAutoFillBackground(true);
    // The controls must exist before refresh, which uses the display and the memory label without
    // checking for null.
    buildControls();
    refresh();
}

void POPUPCALC::buildControls() {
    m_display = new CALCSINGLELINEEDIT(this);
    m_display->setObjectName(QStringLiteral("DISPLAYZ"));
    m_display->setGeometry(DialogUnits(6, 6, 127, 18));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont displayFont(QStringLiteral("MS Sans Serif"));
    displayFont.setPointSize(10);
    m_display->setFont(displayFont);
    QPalette pal = m_display->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    m_display->setPalette(pal);
    // textEdited is emitted for changes by the user but not for setText, so refresh can write the
    // display without calling userEdited again.
    connect(m_display, &QLineEdit::textEdited, this, [this] { userEdited(); });

    auto* save = new QPushButton(QStringLiteral("SAVE/EXIT"), this);
    save->setObjectName(QStringLiteral("SAVEEXITBUTTON"));
    save->setGeometry(DialogUnits(80, 177, 53, 18));
    connect(save, &QPushButton::clicked, this, [this] { SAVEEXITBUTTON(); });
    auto* quit = new QPushButton(QStringLiteral("QUIT"), this);
    quit->setObjectName(QStringLiteral("QUITBUTTON"));
    quit->setGeometry(DialogUnits(6, 177, 54, 18));
    connect(quit, &QPushButton::clicked, this, [this] { done(0); });

    QFont keyFont(QStringLiteral("Times New Roman"));
    keyFont.setPointSize(10);
    keyFont.setBold(true);
    for (const ButtonSpec& spec : kKeys) {
        auto* b = new QPushButton(QLatin1String(spec.text), this);
        b->setObjectName(QLatin1String(spec.name));
        b->setGeometry(DialogUnits(spec.x, spec.y, spec.w, spec.h));
        b->setFont(keyFont);
        // The flat look depends on the order of the model's enumerators: keys up to and including
        // kDot are flat, later ones raised.
        b->setFlat(int(spec.button) <= int(B::kDot));
        const PopupCalcModel::Button which = spec.button;
        connect(b, &QPushButton::clicked, this, [this, which] { press(which); });
    }
    m_memoryLabel = new QLabel(this);
    m_memoryLabel->setObjectName(QStringLiteral("MEMTEXT"));
    m_memoryLabel->setGeometry(DialogUnits(40, 28, 94, 11));
    m_memoryLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No key is the default button: Enter belongs to the display.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Push buttons in a QDialog are auto-default from the start, so both flags are cleared.
        // The loop has to run after the last button is created, because findChildren sees existing
        // children.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

// Returns null when no button has that object name.
QPushButton* POPUPCALC::button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

void POPUPCALC::press(PopupCalcModel::Button b) {
    m_model.Press(b);
    refresh();
}

void POPUPCALC::typed(QChar c) {
    // With a selection the model gets its start, since the cursor may stand at either end of it;
    // without one it gets the cursor and length 0. With "34" selected in "12345" it receives
    // position 2 and length 2.
    m_model.Type(c, m_display->hasSelectedText() ? m_display->selectionStart()
                                                 : m_display->cursorPosition(),
                 int(m_display->selectedText().size()));
    refresh();
}

void POPUPCALC::userEdited() {
    m_model.UserEdited(m_display->text(), m_display->cursorPosition());
    refresh();
}

void POPUPCALC::refresh() {
    m_display->setText(m_model.display());
    // The caret is set after the text because setText moves the cursor to the end. The focus then
    // returns to the display, so typing continues there after a click on a key.
    m_display->setCursorPosition(m_model.caret());
    m_memoryLabel->setText(m_model.memoryLabel());
    m_display->setFocus();
}

void POPUPCALC::SAVEEXITBUTTON() {
    // SaveExit runs before the export text is read, and SEXPORT is filled before done, so whoever
    // reacts to the end of the dialog finds the result in place.
    m_model.SaveExit();
    SEXPORT = m_model.exportText();
    done(1);
}
