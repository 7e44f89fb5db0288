/*
 * Checks how a grid column picks the editor of its cells from the control class given to
 * CONTROLSYM, and how its title button and bitmap fill in defaults. The fixture shows a two-row
 * array server in a browser. EditFirstCell puts in a single column and opens its first cell, the
 * test changes the editor, and EditCommit carries the value back into the rows. A column is set up
 * before it is handed over, since the grid then owns it.
 */
#include "shell/hdatacolumn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/grid/b_browser.h"
#include "platform/rows/b_array_server.h"

namespace {

using xbase::Value;

class HDataColumnTest : public ::testing::Test {
protected:
    // The rows have a text field of length 10 and a logical field. Columns count fields from 1, so
    // HDATACOLUMN(1) edits the text and HDATACOLUMN(2) the mark, while rows() counts from 0.
    HDataColumnTest()
        : m_rows({{Value(QStringLiteral("b")), Value(true)}, {Value(QStringLiteral("x")), Value(false)}},
                 {{QStringLiteral("Texto"), 'C', 10, 0}, {QStringLiteral("Marca"), 'L', 1, 0}}) {
        m_grid.resize(400, 200);
        m_grid.Use(&m_rows, {}, false);
        m_grid.show();
    }
    // Adds `column` alone and opens the editor of its first cell.
    QWidget* EditFirstCell(std::unique_ptr<HDATACOLUMN> column) {
        // Earlier columns go first, so that the new one stands at index 0, the cell opened below.
        m_grid.RemoveColumns();
        m_grid.AddColumn(std::move(column));
        m_grid.setCurrentIndex(m_grid.model()->index(0, 0));
        // F2 acts on the current cell, so the index must be set before the key is sent.
        QTest::keyClick(&m_grid, Qt::Key_F2);
        return m_grid.EditControl();
    }

    // Declared before the grid, so it exists when the grid starts using it and is destroyed after
    // it.
    grid::bArrayServer m_rows;
    grid::bBrowser m_grid;
};

TEST_F(HDataColumnTest, AComboColumnOpensAComboListingItsArray) {
    auto col = std::make_unique<HDATACOLUMN>(1, QStringLiteral("Letra"));
    // The class name is accepted in any case and comes back in capitals.
    EXPECT_EQ(col->CONTROLSYM(QStringLiteral("combobox"), QStringList{"a", "b", "c"}),
              QStringLiteral("COMBOBOX"));
    auto* combo = qobject_cast<QComboBox*>(EditFirstCell(std::move(col)));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), QStringLiteral("c"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("b"));  // the cell's value
    EXPECT_GE(combo->view()->minimumHeight(), 100);
    // Choosing an item changes only the editor; the row takes "c" in place of "b" at the commit.
    combo->setCurrentIndex(2);
    m_grid.EditCommit();
    EXPECT_EQ(m_rows.rows()[0][0], Value(QStringLiteral("c")));
}

TEST_F(HDataColumnTest, AnEmptyArrayGivesAnEmptyCombo) {
    auto col = std::make_unique<HDATACOLUMN>(1);
    col->CONTROLSYM(QStringLiteral("COMBOBOX"));
    auto* combo = qobject_cast<QComboBox*>(EditFirstCell(std::move(col)));
    ASSERT_NE(combo, nullptr);
    // The cell holds "b", yet the combo does not add it: it lists the given array and nothing
    // else.
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(HDataColumnTest, ACheckBoxColumnCaptionsItsBoxAndKeepsTextReadable) {
    auto col = std::make_unique<HDATACOLUMN>(2, QStringLiteral("Activo"));
    col->CONTROLSYM(QStringLiteral("CHECKBOX"));
    // With no caption of its own, the box takes the column's title.
    EXPECT_EQ(col->CheckCaption(), QStringLiteral("Activo"));
    auto* check = qobject_cast<QCheckBox*>(EditFirstCell(std::move(col)));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Activo"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_NE(check->palette().color(QPalette::WindowText), check->palette().color(QPalette::Window));
    check->setChecked(false);
    m_grid.EditCommit();
    EXPECT_EQ(m_rows.rows()[0][1], Value(false));
    auto named = std::make_unique<HDATACOLUMN>(2, QStringLiteral("Activo"));
    // A caption passed along with the class goes before the column's title.
    named->CONTROLSYM(QStringLiteral("CHECKBOX"), QStringLiteral("Sí"));
    EXPECT_EQ(named->CheckCaption(), QStringLiteral("Sí"));
}

TEST_F(HDataColumnTest, OtherColumnsEditWithAReadableLineEditNotACheckBox) {
    // The empty name stands for a column on which CONTROLSYM is not called, so the default editor
    // is tested too.
    for (const QString& cls : {QString(), QStringLiteral("SINGLELINEEDIT")}) {
        auto col = std::make_unique<HDATACOLUMN>(1);
        if (!cls.isEmpty()) col->CONTROLSYM(cls);
        auto* edit = qobject_cast<QLineEdit*>(EditFirstCell(std::move(col)));
        ASSERT_NE(edit, nullptr) << cls.toStdString();
        EXPECT_EQ(edit->text(), QStringLiteral("b"));
        // The limit comes from the length of the field, 10.
        EXPECT_EQ(edit->maxLength(), 10);
        EXPECT_NE(edit->palette().color(QPalette::WindowText), edit->palette().color(QPalette::Window));
        // Ends the edit before the next round removes the column it belongs to.
        m_grid.EditCommit();
    }
}

TEST_F(HDataColumnTest, TitleButtonAndBitmapTakeTheirDefaults) {
    HDATACOLUMN col(1, QStringLiteral("Letra"));
    col.SETFIELDBUTTON();
    const QVariantList expected{2, 0, QStringLiteral("*"), 8, QString(), 0, 0, 0, 0, 0, false};
    EXPECT_EQ(col.FieldButton(), expected);
    EXPECT_TRUE(col.TitleBitmap().isNull());
    EXPECT_FALSE(col.TitleDecoration().isNull());  // the button shows in the title
    // A null entry keeps its default and entries not passed keep theirs, so {3, null, "+"} gives
    // 3, 0, "+" at the front.
    col.SETFIELDBUTTON({3, QVariant(), QStringLiteral("+")});
    EXPECT_EQ(col.FieldButton()[0], QVariant(3));
    EXPECT_EQ(col.FieldButton()[1], QVariant(0));
    EXPECT_EQ(col.FieldButton()[2], QVariant(QStringLiteral("+")));
    col.SETFIELDBMP({QStringLiteral("NO_SUCH_BITMAP")});
    EXPECT_TRUE(col.TitleBitmap().isNull());
    // A name that matches no bitmap leaves the picture null, but the list is still filled up to
    // its seven entries.
    EXPECT_EQ(col.FieldBitmap().size(), 7);
}

}  // namespace
