#pragma once

#include <QDialog>
#include <QLineEdit>

#include "controls/popup_calc_model.h"

class QLabel;
class QPushButton;
class POPUPCALC;

// The calculator's display: keys typed into it go to the calculator first (entry keys edit
// the text, command keys compute, others are dropped); Escape cancels the calculator.
class CALCSINGLELINEEDIT : public QLineEdit {
    Q_OBJECT
public:
    explicit CALCSINGLELINEEDIT(POPUPCALC* calculator);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    POPUPCALC* m_calculator;
};

// The popup calculator: a small modal dialog on PopupCalcModel. "SAVE/EXIT" ends it with
// code 1 and the display's text in SEXPORT; "QUIT", Escape and the close box end it with
// code 0 and SEXPORT empty.
class POPUPCALC : public QDialog {
    Q_OBJECT
public:
    // `start` is the value to start from, normally the edit's number written as text.
    POPUPCALC(QWidget* owner, const xbase::Value& start);

    // The text handed back; empty unless "SAVE/EXIT" ended the calculator.
    QString SEXPORT;

    const PopupCalcModel& model() const { return m_model; }
    QLineEdit* display() const { return m_display; }
    // The button with the given control name ("B7", "BPLUS", "SAVEEXITBUTTON"...).
    QPushButton* button(const QString& name) const;

private:
    friend class CALCSINGLELINEEDIT;

    void buildControls();
    void press(PopupCalcModel::Button b);
    void typed(QChar c);
    void userEdited();
    void refresh();
    void SAVEEXITBUTTON();

    PopupCalcModel m_model;
    CALCSINGLELINEEDIT* m_display = nullptr;
    QLabel* m_memoryLabel = nullptr;
};
