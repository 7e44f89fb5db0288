#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include "platform/gui/tab_control.h"
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "data/lookup_lists.h"
#include "data/quantities.h"
#include "menus/common/pagina2.h"
#include "menus/common/reportesm.h"
#include "menus/menu_fixture.h"
#include "menus/menu_window/bbrowserpme.h"
#include "menus/menu_window/comidadet.h"
#include "menus/menu_window/pantmenu.h"
#include "menus/week/semanal.h"
#include "platform/grid/grid_model.h"
#include "platform/gui/menu.h"
#include "platform/rows/b_array_server.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"

// Opens the editor of cell (row, column) of `grid` (0-based) with F2, replaces its text by
// `text` (typed into a plain editor, entered into a pick list) and ends the edit with Enter.
inline void MenuWindowTest_EditCell(grid::bBrowser* grid, int row, int column,
                                    const QString& text) {
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = grid->EditControl();
    ASSERT_NE(editor, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

// Clicks the push button `button` of `w` and lets the queued events run.
inline void PressButton(gui::Window* w, const char* button) {
    auto* b = qobject_cast<QPushButton*>(w->Control(QLatin1String(button)));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    DrainEvents();
}

// The given names of the paged window's switched controls that are shown.
inline QStringList ShownControls(PAGINA2* w) {
    QStringList names;
    for (const QPointer<QWidget>& c : w->ACONTROLES()) {
        if (c && c->isVisibleTo(w)) names << c->objectName();
    }
    return names;
}

// Presses `button` of `w`; a diners dialog that shows is answered by its button `answer`
// ("PCONTINUAR", "PCANCELAR"), after typing `diners` for the first meal when given. Answers
// whether the dialog showed.
inline bool PressAnsweringDiners(gui::Window* w, const char* button, const char* answer,
                                 const QString& diners = {}) {
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<REPORTESM*>(QApplication::activeModalWidget());
        if (!d) return;
        asked = true;
        if (!diners.isEmpty()) {
            grid::bBrowser* g = d->BREPORTES();
            g->setFocus();
            g->setCurrentIndex(g->gridModel()->index(0, 1));
            QTest::keyClick(g->viewport(), Qt::Key_F2);
            if (auto* line = qobject_cast<QLineEdit*>(g->EditControl())) {
                line->selectAll();
                QTest::keyClicks(line, diners);
                QTest::keyClick(line, Qt::Key_Return);
            }
        }
        QTest::mouseClick(qobject_cast<QPushButton*>(d->Control(QLatin1String(answer))),
                          Qt::LeftButton);
        if (d->isVisible()) static_cast<QDialog*>(d)->reject();
    });
    PressButton(w, button);
    return asked;
}

// The weekly programme window as the main window's opener makes it (nullptr when it could
// not open).
inline SEMANAL* OpenWeekWindow(StartedProgram& program) {
    program.shell()->SEMANAL();
    DrainEvents();
    return dynamic_cast<SEMANAL*>(gui::Window::Of(program.shell()->OSEMANAL.data()));
}

// Starts a new week in the weekly window ("Nue&vo") and types its name.
inline void StartNewWeek(SEMANAL* w, const QString& name) {
    PressButton(w, "NUEVO");
    auto* edit = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CSEMANAL")));
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, name);
}

// A started program whose meal types are Desayuno, Comida and Cena and whose personal
// catalogue holds the menu fixture's foods, with helpers to drive the menu window.
class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.Start();
        menu_fixture::WriteMeals({QStringLiteral("Desayuno"), QStringLiteral("Comida"),
                                  QStringLiteral("Cena")});
        menu_fixture::AppendFoods(program.File(QStringLiteral("Personal.DBF")));
        FILLINGREDS();
    }

    // The menu window as "&Menús" of the main menu opens it.
    PANTMENU* Open() {
        program.shell()->menu()->Choose(26686);
        DrainEvents();
        return dynamic_cast<PANTMENU*>(gui::Window::Of(program.shell()->OMENUS.data()));
    }

    static void Press(PANTMENU* w, const char* button) { PressButton(w, button); }
    static QStringList Shown(PANTMENU* w) { return ShownControls(w); }

    static void EditCell(grid::bBrowser* grid, int row, int column, const QString& text) {
        MenuWindowTest_EditCell(grid, row, column, text);
    }

    // Row `row` (0-based) of meal page `meal` as its row table holds it.
    static grid::Row MealRow(PANTMENU* w, int meal, int row) {
        return w->ASERVIDORES[size_t(meal - 1)]->rows()[size_t(row)];
    }

    StartedProgram program;
};
