/*
 * Runs the diners dialog, and the write behind it, against a real three-meal TlComidas.DBF in the
 * fixture's data folder. Most tests register a callback with WhenModal, then call AskMealDiners,
 * which brings up the dialog the callback types into and closes; one calls WriteMealDiners
 * directly. Outcomes are read back through a separate server or by comparing folder snapshots, and
 * messages land in a recording notifier. The in-use cases hold a record lock from a second server
 * on the same table.
 */
#include "menus/common/reportesm.h"

#include <gtest/gtest.h>

#include "grid_cell_typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/data_folder_fixture.h"
#include "data/in_use_message.h"
#include "data/lock_rule.h"
#include "data/schema.h"
#include "data/table_builders.h"
#include "data/table_rows.h"
#include "menus/common/core/meal_diners.h"
#include "modal_dialog.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/grid_model.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "program/program_classes.h"

namespace {

using xbase::DbServer;

const QString kComidas = QStringLiteral("TlComidas.DBF");

class DinersDialogTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        RegisterProgramClasses();
        // The replaced notifier is kept because the setting outlives the test, while m_notifier
        // goes away with the fixture.
        m_previousNotifier = notify::SetNotifier(&m_notifier);
        ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kComidas)).ok());
        table_rows::Append(kComidas, {{{"Comida", QStringLiteral("Desayuno")},
                                       {"Comensales", 40}, {"Numero", 1}},
                                      {{"Comida", QStringLiteral("Comida")},
                                       {"Comensales", 100}, {"Numero", 2}},
                                      {{"Comida", QStringLiteral("Cena")},
                                       {"Comensales", 60}, {"Numero", 3}}});
        ASSERT_TRUE(m_comidas.Open(kComidas).ok());
    }
    void TearDown() override {
        (void)m_comidas.Close();
        notify::SetNotifier(m_previousNotifier);
        DataFolderTest::TearDown();
    }

    static void Click(REPORTESM* d, const char* button) {
        auto* b = qobject_cast<QPushButton*>(d->Control(QString::fromLatin1(button)));
        // A failed ASSERT leaves only this helper; the calling callback carries on with its next
        // statement.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::vector<int> StoredDiners() {
        // Reading through a server of its own shows what reached the table, not what m_comidas may
        // still hold.
        DbServer t(kComidas, DbServer::Share::kShared, true);
        std::vector<int> diners;
        for (const MealDiners& m : ReadMealDiners(t)) diners.push_back(m.diners);
        return diners;
    }

    DbServer m_comidas;
    notify::RecordingNotifier m_notifier;

private:
    notify::Notifier* m_previousNotifier = nullptr;
};

TEST_F(DinersDialogTest, ShowsEachMealWithItsDinersAndWritesThemOnContinue) {
    bool edited = false;
    // Must be registered before AskMealDiners, which does not return until the dialog is closed.
    WhenModal<REPORTESM>([](REPORTESM* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Reportes de Menús"));
        grid::bBrowser* g = d->BREPORTES();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->ColumnCount(), 2);
        EXPECT_EQ(g->gridModel()->rowCount(), 3);
        // Character fields of a DBF are padded with blanks to their full width, hence the trim.
        EXPECT_EQ(g->gridModel()->index(1, 0).data().toString().trimmed(),
                  QStringLiteral("Comida"));
        // TypeCell takes a zero-based row but counts columns from 1: row 1 is "Comida", column 2
        // its diners.
        TypeCell(d->BREPORTES(), 1, 2, QStringLiteral("80"));  // lower than before: kept as typed
        // Diners are whole numbers, and a half goes up: 12.5 is returned and stored as 13.
        TypeCell(d->BREPORTES(), 2, 2, QStringLiteral("12.5"));
        Click(d, "PCONTINUAR");
    });
    const auto diners = AskMealDiners(nullptr, m_comidas, &edited);
    ASSERT_TRUE(diners.has_value());
    EXPECT_TRUE(edited);
    ASSERT_EQ(diners->size(), 3u);
    EXPECT_EQ((*diners)[1].diners, 80);
    EXPECT_EQ((*diners)[2].diners, 13);
    EXPECT_EQ(StoredDiners(), (std::vector<int>{40, 80, 13}));
}

TEST_F(DinersDialogTest, CancelChangesNoTableAndNoDiners) {
    const auto before = Snapshot();
    bool edited = false;
    WhenModal<REPORTESM>([](REPORTESM* d) {
        TypeCell(d->BREPORTES(), 0, 2, QStringLiteral("150"));
        Click(d, "PCANCELAR");
    });
    EXPECT_FALSE(AskMealDiners(nullptr, m_comidas, &edited).has_value());
    EXPECT_TRUE(edited) << "an edited cell still marks the menu changed";
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DinersDialogTest, TableHeldByAnotherUserIsToldAndNothingIsWritten) {
    DbServer other(kComidas);
    // The lock is on record 2 while the change below is to the first meal, so one locked record is
    // enough to refuse the whole write.
    ASSERT_TRUE(other.RLock(2).ok());
    const auto before = Snapshot();
    int pauses = 0;
    std::vector<MealDiners> meals = ReadMealDiners(m_comidas);
    meals[0].diners = 5;
    // The callback stands in for the wait between lock attempts, so the test counts the pauses
    // without sleeping.
    const SaveAnswer answer = WriteMealDiners(m_comidas, meals, [&](int) { ++pauses; });
    EXPECT_EQ(answer.kind, SaveAnswer::Kind::kInUse);
    EXPECT_EQ(answer.message, TableInUseMessage(QStringLiteral("TlComidas.DBF")));
    EXPECT_TRUE(m_notifier.entries().empty()) << "the dialog tells it";
    EXPECT_GT(pauses, 0);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(other.Unlock().ok());
    // The same meals go through once the lock is gone: 40 becomes 5, the other two keep 100 and
    // 60.
    EXPECT_TRUE(WriteMealDiners(m_comidas, meals, [](int) {}).saved());
    EXPECT_EQ(StoredDiners(), (std::vector<int>{5, 100, 60}));
}

TEST_F(DinersDialogTest, ContinueOverATableInUseTellsItOnceAndWritesNothing) {
    DbServer other(kComidas);
    ASSERT_TRUE(other.RLock(2).ok());
    // AskMealDiners takes no pause argument, so the shared one is swapped for a pause that returns
    // at once.
    const LockPause previous = SetLockPause([](int) {});
    const auto before = Snapshot();
    bool edited = false;
    WhenModal<REPORTESM>([](REPORTESM* d) {
        TypeCell(d->BREPORTES(), 0, 2, QStringLiteral("150"));
        Click(d, "PCONTINUAR");
    });
    EXPECT_FALSE(AskMealDiners(nullptr, m_comidas, &edited).has_value());
    // Restored ahead of the ASSERTs below, which could leave the test early with the empty pause
    // still installed.
    SetLockPause(previous);
    ASSERT_EQ(m_notifier.entries().size(), 1u);
    EXPECT_EQ(m_notifier.entries()[0].text, TableInUseMessage(QStringLiteral("TlComidas.DBF")));
    EXPECT_EQ(m_notifier.entries()[0].icon, notify::Icon::kWarning);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(other.Unlock().ok());
}

}  // namespace
