#include <gtest/gtest.h>

#include "data/shared_servers.h"
#include "platform/gui/class_registry.h"
#include "platform/xbase/db_server.h"
#include "shell/datos_grales.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"

namespace {

using xbase::DbServer;

class TableRecreationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program.Start();
        if (DATOSGRALES* general = m_program.app().firstStartWindow()) general->Destroy();
        DrainEvents();
    }

    // Appends one record to `table` with `field` set, as another window would.
    void AddRecord(const char* table, const char16_t* field, const xbase::Value& value) {
        DbServer t(m_program.File(QLatin1String(table)));
        ASSERT_TRUE(t.Used());
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(QStringView(field), value).ok());
        ASSERT_TRUE(t.Close().ok());
    }
    int64_t Records(const char* table) {
        DbServer t(m_program.File(QLatin1String(table)), DbServer::Share::kShared, true);
        EXPECT_TRUE(t.Used()) << table;
        return t.LastRec();
    }

    StartedProgram m_program;
};

TEST_F(TableRecreationTest, CreaBasesEmptiesItsTablesAndReopensTheSharedOnes) {
    AddRecord("Personal.DBF", u"Campo03", xbase::Value(QStringLiteral("Harina propia")));
    AddRecord("Proveedores.DBF", u"NOMBRE", xbase::Value(QStringLiteral("Mercado")));
    ASSERT_TRUE(GDBPERSONAL && GDBPERSONAL->Used());
    m_program.shell()->CREA_BASES();
    EXPECT_EQ(Records("Personal.DBF"), 0);
    EXPECT_EQ(Records("MenuMaster.DBF"), 0);
    EXPECT_EQ(Records("TlRecetasMast.DBF"), 0);
    EXPECT_EQ(Records("Proveedores.DBF"), 2);  // not one of its tables
    // The general data keeps a record, so numbers can still be taken.
    DbServer general(m_program.File(QStringLiteral("TalvenoraSA.DBF")));
    ASSERT_EQ(general.LastRec(), 1);
    EXPECT_EQ(general.FieldGet(u"NUMRECETA").number(), 40000);
    ASSERT_TRUE(GDBPERSONAL && GDBPERSONAL->Used());
    ASSERT_TRUE(GDBGENERAL && GDBGENERAL->Used());
    EXPECT_EQ(GDBPERSONAL->LastRec(), 0);
}

TEST_F(TableRecreationTest, CreaBasesLeavesClosedTablesClosed) {
    m_program.shell()->CIERRABD();
    m_program.shell()->CREA_BASES();
    EXPECT_EQ(GDBPERSONAL, nullptr);
    EXPECT_EQ(Records("TlRecetasProc.DBF"), 0);
}

// The builders answer and the main window tells: a table another window holds is named in
// one box (no second dialog from the command's recovery point), the tables after it are left
// alone, and the shared tables are open again.
TEST_F(TableRecreationTest, ATableThatCannotBeMadeIsToldOnceAndTheSharedTablesReopen) {
    AddRecord("TlRecetasMast.DBF", u"Campo03", xbase::Value(QStringLiteral("Sopa")));
    DbServer holder(m_program.File(QStringLiteral("MenuDetail.DBF")), DbServer::Share::kShared);
    ASSERT_TRUE(holder.Used());
    m_program.notifier().clear();
    m_program.shell()->CREA_BASES();
    ASSERT_EQ(m_program.notifier().entries().size(), 1u) << m_program.notifier().texts().join(u'|').toStdString();
    const auto& told = m_program.notifier().entries()[0];
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("No se pudo crear la tabla \"MenuDetail.DBF\".")))
        << told.text.toStdString();
    EXPECT_EQ(told.caption, QStringLiteral("Talvenora SA"));
    EXPECT_EQ(told.icon, notify::Icon::kError);
    EXPECT_EQ(Records("TlRecetasMast.DBF"), 1) << "the builders after the failure did not run";
    ASSERT_TRUE(GDBPERSONAL && GDBPERSONAL->Used());
    (void)holder.Close();
}

TEST_F(TableRecreationTest, CreaGivesTheMealTableItsOneMeal) {
    AddRecord("TlComidas.DBF", u"Comida", xbase::Value(QStringLiteral("Cena")));
    m_program.shell()->CREA();
    DbServer meals(m_program.File(QStringLiteral("TlComidas.DBF")));
    ASSERT_EQ(meals.LastRec(), 1);
    EXPECT_EQ(meals.FieldGet(1).string().trimmed(), QStringLiteral("Comida"));
}

TEST_F(TableRecreationTest, NoCommandReachesTheTableRecreation) {
    // Not declared by name: no menu item, button or command string can run them.
    auto& registry = gui::ClassRegistry::Instance();
    for (const char* name : {"CREA_BASES", "CREA"}) {
        EXPECT_EQ(registry.FindMethod(QStringLiteral("STANDARDSHELLWINDOW"),
                                      QLatin1String(name)),
                  nullptr)
            << name;
    }
}

}  // namespace
