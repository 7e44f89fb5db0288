#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/grid_model.h"
#include "platform/gui/menu.h"
#include "platform/xbase/db_server.h"
#include "shell/datos_grales.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"
#include "table_holder.h"
#include "test_support.h"

// The started program with its main window active, for the tests of the ingredient and
// category windows, and the small moves those tests make on a grid.
class CatalogueWindowTest : public ::testing::Test {
protected:
    CatalogueWindowTest() : m_program(std::make_unique<StartedProgram>()) {}

    void SetUp() override { StartProgram(); }
    void StartProgram() {
        m_program->Start();
        if (DATOSGRALES* general = m_program->app().firstStartWindow()) general->Destroy();
        DrainEvents();
        m_main = m_program->shell();
        ASSERT_NE(m_main, nullptr);
        QApplication::setActiveWindow(m_main);
    }

    StartedProgram& program() { return *m_program; }
    notify::RecordingNotifier& notifier() { return m_program->notifier(); }
    gui::Window* Slot(const QPointer<QWidget>& slot) { return gui::Window::Of(slot.data()); }

    // Opens the editor of `column` (1-based) on grid row `row` (0-based) and gives it `text`;
    // Enter ends the edit. A combo box takes the text as its current text.
    static void EditCell(grid::bBrowser* g, int row, int column, const QString& text) {
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, column - 1));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = g->EditControl();
        ASSERT_NE(editor, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->selectAll();
            // QTest types ASCII only; other letters go in as the input method puts them.
            bool ascii = true;
            for (QChar c : text) ascii = ascii && c.unicode() < 128;
            if (ascii) {
                QTest::keyClicks(line, text);
            } else {
                line->insert(text);
            }
        }
        g->EditCommit();
    }

    // The texts of column 1 as the grid shows them once it has read its rows.
    static QStringList Shown(grid::bBrowser* g) {
        g->gridModel()->Prefetch(0, g->model()->rowCount() - 1);
        QStringList texts;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            texts << g->model()->index(r, 0).data().toString();
        }
        return texts;
    }

    // Another program holding `table` in `mode` (see TableHolder).
    void HoldInAnotherProcess(const QString& table, const QString& mode) {
        EXPECT_TRUE(m_holder.Hold(table, mode));
    }
    void ReleaseOtherProcess() { EXPECT_TRUE(m_holder.Release()); }

    std::unique_ptr<StartedProgram> m_program;
    STANDARDSHELLWINDOW* m_main = nullptr;
    TableHolder m_holder;
};
