// The weekly window's export: the week laid out by meal and day in "TlSapSemana.dbf" and the
// CSV file the export report writes into the user's documents folder, read back from disk.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "data/in_use_message.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/table_rows.h"
#include "menus/menu_fixture.h"
#include "menus/menu_window_fixture.h"
#include "menus/week/core/week_export.h"
#include "menus/week/semanal.h"
#include "menus/week/week_export_report.h"
#include "platform/xbase/db_server.h"
#include "shell/report_globals.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"

namespace {

// Seventeen columns: meal number, meal name and position, then a key and name pair for each of the
// seven days. Lines end in CRLF. The tests compare whole files byte by byte, so a changed column
// or line ending breaks them all.
const QByteArray kHeader =
    "Tiempo,Comida,Orden,Clave1,Platillo1,Clave2,Platillo2,Clave3,Platillo3,Clave4,Platillo4,"
    "Clave5,Platillo5,Clave6,Platillo6,Clave7,Platillo7\r\n";

// One stored row of "TlSapSemana.dbf": week, meal, position and the seven day pairs as
// "key name" texts ("" for an empty pair).
struct StoredRow {
    int week;
    int meal;
    int order;
    QStringList days;
    // Compares field by field, which lets a whole vector of rows be checked with one EXPECT_EQ.
    bool operator==(const StoredRow&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoredRow. The row {1, 1, 2} with one dish on day 1 prints as "1/1/2 [20002 Prueba
// liquido||||||]".
void PrintTo(const StoredRow& r, std::ostream* os) {
    *os << r.week << "/" << r.meal << "/" << r.order << " [" << r.days.join(u'|').toStdString()
        << "]";
}

// Runs the weekly window in a started program whose home folder is temporary. SetUp stores two
// meals, the foods and two menus; a test then types a week, presses the export button and compares
// both results, the table through Stored() and the CSV through Bytes().
class WeeklyExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The user's documents are those of a home folder of the test's own.
        m_savedHome = qgetenv("HOME");
        // Set before the program starts, so that a documents path looked up from here on lies in
        // the temporary folder and not in that of whoever runs the tests.
        qputenv("HOME", m_home.path().toLocal8Bit());
        ASSERT_TRUE(QDir(m_home.path()).mkpath(QStringLiteral("Documents")));
        program.Start();
        // The order gives the meal numbers the dishes below refer to: Desayuno is 1 and Comida is
        // 2, as the exported lines show.
        menu_fixture::WriteMeals({QStringLiteral("Desayuno"), QStringLiteral("Comida")});
        menu_fixture::AppendFoods(program.File(QStringLiteral("Personal.DBF")));
        FILLINGREDS();
        // Menu 5 serves two breakfast dishes, menu 6 one lunch dish whose key nothing has.
        AddMenu(5, QStringLiteral("Menu Lunes"), {{1, 1, 20001}, {1, 2, 20002}});
        // Key 99999 is deliberately absent from the foods, which makes the export write "No
        // Encontrado" in place of a name.
        AddMenu(6, QStringLiteral(u"Menu Miércoles"), {{2, 1, 99999}});
    }
    void TearDown() override { qputenv("HOME", m_savedHome); }

    struct Dish {
        int meal;
        int order;
        int key;
    };
    // Writes one master row for the menu and one detail row for each dish, joined by the menu
    // number. Each dish is given as {meal, position, food key} and gets 100 g.
    static void AddMenu(int number, const QString& name, std::initializer_list<Dish> dishes) {
        table_rows::Append(TableFile(ProgramTable::kMenuMaster),
                           {{{"Campo01", number},
                             {"Campo02", name},
                             {"Campo04", 0},
                             {"Fecha", QDate(2026, 1, 5)},
                             {"Hora", QStringLiteral("10:00:00")}}});
        for (const Dish& d : dishes) {
            table_rows::Append(QStringLiteral("MenuDetail.DBF"),
                               {{{"NUMERO", number}, {"COMIDA", d.meal}, {"ORDEN", d.order},
                                 {"CLAVE", d.key}, {"CANTIDAD", 100},
                                 {"UNIDAD", QStringLiteral("g")}}});
        }
    }

    SEMANAL* Open() { return OpenWeekWindow(program); }

    static void Press(SEMANAL* w, const char* button) { PressButton(w, button); }

    // A new week named `name` with menus typed by name for days 1 and 3, not yet saved.
    SEMANAL* TypedWeek(const QString& name, const QString& day1 = QStringLiteral("Menu Lunes"),
                       const QString& day3 = QStringLiteral(u"Menu Miércoles")) {
        SEMANAL* w = Open();
        // EXPECT and an explicit return, because the ASSERT macros only compile in functions
        // returning void. Callers have to check for null themselves.
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        StartNewWeek(w, name);
        MenuWindowTest_EditCell(w->BRSEMANAS(), 0, 1, day1);
        // Grid rows count from 0, so row 2 is day 3. Column 1 takes the menu's name.
        MenuWindowTest_EditCell(w->BRSEMANAS(), 2, 1, day3);
        return w;
    }

    // The rows of "TlSapSemana.dbf" not deleted, in key order.
    static std::vector<StoredRow> Stored() {
        std::vector<StoredRow> rows;
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(QStringLiteral("TlSapSemana.dbf"), xbase::DbServer::Share::kShared,
                           true)
                        .ok());
        // The index order makes the result independent of the order in which the export appended
        // or reused records; the expected vectors rely on it.
        EXPECT_TRUE(t.SetOrder(QStringLiteral("PRINCIPAL")).ok());
        for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
            StoredRow r{int(t.FieldGet(u"SEMANA").number()), int(t.FieldGet(u"TIEMPO").number()),
                        int(t.FieldGet(u"ORDEN").number()), {}};
            for (int day = 1; day <= 7; ++day) {
                // The day pairs are read by field position after the three leading fields: day 1
                // is at 4 and 5, day 7 at 16 and 17. A field inserted before them would shift
                // every pair.
                const int key = int(t.FieldGet(2 * (day - 1) + 4).number());
                const QString name = t.FieldGet(2 * (day - 1) + 5).string().trimmed();
                // Only a pair with both key 0 and a blank name counts as empty. A half-cleared
                // pair still yields a text such as "0 Prueba solido", and so fails the comparison.
                r.days << (key == 0 && name.isEmpty() ? QString()
                                                      : QStringLiteral("%1 %2").arg(key).arg(name));
            }
            rows.push_back(r);
        }
        (void)t.Close();
        return rows;
    }

    // Builds the seven day texts from the filled ones alone. Days count from 1 and must lie in 1
    // to 7, since each is used as an index less one; the others stay empty strings.
    static QStringList Days(std::initializer_list<std::pair<int, const char16_t*>> filled) {
        QStringList days(7);
        for (const auto& [day, text] : filled) days[day - 1] = QString::fromUtf16(text);
        return days;
    }

    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        // A file that cannot be opened is reported here with its path, and the empty result then
        // fails the caller's comparison too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    // An empty name gives the documents folder itself, which some tests use to list, remove or
    // fill it.
    QString Documents(const QString& name) const {
        return QDir(m_home.path()).filePath(QStringLiteral("Documents/") + name);
    }

    // Declared before the program, so it is destroyed after it: the folder is removed only once
    // the program is gone.
    QTemporaryDir m_home;
    QByteArray m_savedHome;
    StartedProgram program;
};

TEST_F(WeeklyExportTest, ExportSavesTheWeekAndWritesOneRowPerMealAndDishPosition) {
    SEMANAL* w = TypedWeek(QStringLiteral("Semana Uno"));
    ASSERT_NE(w, nullptr);
    Press(w, "PEXPORTA");
    EXPECT_EQ(w->NNUMSEMANA, 1u) << "saved first";

    // Menu 5 fills two breakfast positions on day 1 and menu 6 one lunch position on day 3.
    // Positions start again at 1 in each meal, hence three rows.
    EXPECT_EQ(Stored(), (std::vector<StoredRow>{
                            {1, 1, 1, Days({{1, u"20001 Prueba solido"}})},
                            {1, 1, 2, Days({{1, u"20002 Prueba liquido"}})},
                            {1, 2, 1, Days({{3, u"99999 No Encontrado"}})},
                        }));
    const QString csv = Documents(QStringLiteral("Semana Uno.csv"));
    // The file opens with the UTF-8 byte order mark. Empty days keep their commas: in the last
    // line two empty pairs stand before day 3 and four after it.
    EXPECT_EQ(Bytes(csv), "\xEF\xBB\xBF" + kHeader +
                              "1,Desayuno,1,20001,Prueba solido,,,,,,,,,,,,\r\n"
                              "1,Desayuno,2,20002,Prueba liquido,,,,,,,,,,,,\r\n"
                              "2,Comida,1,,,,,99999,No Encontrado,,,,,,,,\r\n");
    ASSERT_FALSE(program.notifier().entries().empty());
    EXPECT_EQ(program.notifier().entries().back().text,
              QStringLiteral("El programa semanal se exportó al archivo\n") +
                  QDir::toNativeSeparators(csv));
    EXPECT_EQ(program.notifier().entries().back().icon, notify::Icon::kInformation);
}

TEST_F(WeeklyExportTest, ExportingAgainDropsTheRowsOfDishesNoLongerInTheWeek) {
    SEMANAL* w = TypedWeek(QStringLiteral("Semana Uno"));
    ASSERT_NE(w, nullptr);
    Press(w, "PEXPORTA");
    // Day 1 now holds menu 6 as well; menu 5 leaves the week.
    MenuWindowTest_EditCell(w->BRSEMANAS(), 0, 1, QStringLiteral(u"Menu Miércoles"));
    Press(w, "PEXPORTA");
    Press(w, "PEXPORTA");  // an unchanged week exports the same rows again
    // Days 1 and 3 now serve the same meal and position, so they share one row. The two breakfast
    // rows of the first export must be gone, and the third export must not double the one left.
    EXPECT_EQ(Stored(), (std::vector<StoredRow>{
                            {1, 2, 1, Days({{1, u"99999 No Encontrado"}, {3, u"99999 No Encontrado"}})},
                        }));
    EXPECT_EQ(Bytes(Documents(QStringLiteral("Semana Uno.csv"))),
              "\xEF\xBB\xBF" + kHeader +
                  "2,Comida,1,99999,No Encontrado,,,99999,No Encontrado,,,,,,,,\r\n");
}

TEST_F(WeeklyExportTest, TheFileStaysInTheDocumentsFolderWhateverTheWeekIsCalled) {
    SEMANAL* w = TypedWeek(QStringLiteral("../Sem/1"));
    ASSERT_NE(w, nullptr);
    Press(w, "PEXPORTA");
    // Each slash becomes an underscore while the dots stay, so "../Sem/1" turns into
    // ".._Sem_1.csv".
    EXPECT_TRUE(QFile::exists(Documents(QStringLiteral(".._Sem_1.csv"))));
    // Taken as a path from the documents folder, the name would have led to a folder "Sem" in the
    // home folder.
    EXPECT_FALSE(QFile::exists(QDir(m_home.path()).filePath(QStringLiteral("Sem"))));
    // The name begins with a dot, which Unix treats as hidden, so the listing needs QDir::Hidden
    // to see it. It also shows that the export leaves no second file behind.
    EXPECT_EQ(QDir(Documents(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral(".._Sem_1.csv")});
}

TEST_F(WeeklyExportTest, WithoutADocumentsFolderTheFileGoesToTheHomeFolder) {
    // Undoes what SetUp created, before the export looks for the folder.
    ASSERT_TRUE(QDir(Documents(QString())).removeRecursively());
    SEMANAL* w = TypedWeek(QStringLiteral("Semana Uno"));
    ASSERT_NE(w, nullptr);
    Press(w, "PEXPORTA");
    const QString csv = QDir(m_home.path()).filePath(QStringLiteral("Semana Uno.csv"));
    EXPECT_TRUE(Bytes(csv).startsWith("\xEF\xBB\xBF" + kHeader));
    // The closing message names the file and why it is not in the documents.
    ASSERT_FALSE(program.notifier().entries().empty());
    EXPECT_EQ(program.notifier().entries().back().text,
              QStringLiteral("El programa semanal se exportó al archivo\n") +
                  QDir::toNativeSeparators(csv) +
                  QStringLiteral(u"\n(no hay carpeta de Documentos: se escribió en la carpeta "
                                 u"personal)"));
}

TEST_F(WeeklyExportTest, AFileThatCannotBeWrittenIsToldWithItsPath) {
    // A folder stands where the file would go.
    ASSERT_TRUE(QDir(Documents(QString())).mkdir(QStringLiteral("Semana Uno.csv")));
    SEMANAL* w = TypedWeek(QStringLiteral("Semana Uno"));
    ASSERT_NE(w, nullptr);
    // Counted just before the press, so messages from opening or typing the week do not matter.
    const size_t before = program.notifier().entries().size();
    Press(w, "PEXPORTA");
    ASSERT_EQ(program.notifier().entries().size(), before + 1) << "one message, not two";
    const auto& told = program.notifier().entries().back();
    EXPECT_TRUE(told.text.startsWith(QStringLiteral("No se pudo exportar"))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(Documents(QStringLiteral("Semana Uno.csv"))));
    // The table is filled before the file is written, so a failed file still leaves the three rows
    // stored.
    EXPECT_EQ(Stored().size(), 3u) << "the table is filled all the same";
}

TEST_F(WeeklyExportTest, ARowHeldByAnotherUserIsToldAndNothingIsExported) {
    SEMANAL* w = TypedWeek(QStringLiteral("Semana Uno"));
    ASSERT_NE(w, nullptr);
    Press(w, "PEXPORTA");
    const QString csv = Documents(QStringLiteral("Semana Uno.csv"));
    // Removed so that finding the file later can only mean that a new export wrote it.
    ASSERT_TRUE(QFile::remove(csv));
    xbase::DbServer other;
    ASSERT_TRUE(other.Open(program.File(QStringLiteral("TlSapSemana.dbf"))).ok());
    // The first export left rows in the table, so record 1 exists and is one the next export has
    // to rewrite.
    ASSERT_TRUE(other.RLock(1).ok());
    program.notifier().clear();
    Press(w, "PEXPORTA");
    EXPECT_EQ(program.notifier().texts(), QStringList{RecordInUseMessage()});
    EXPECT_FALSE(QFile::exists(csv));
    // Once the row is free again the export goes through.
    ASSERT_TRUE(other.Unlock().ok());
    Press(w, "PEXPORTA");
    EXPECT_TRUE(QFile::exists(csv));
}

// The export's report run without a window: the stored rows of the week, whatever the header
// texts hold; a report that cannot run tells no one and answers its fault.
TEST_F(WeeklyExportTest, TheExportRunWritesTheStoredWeekAndAnswersItsFault) {
    table_rows::Append(TableFile(ProgramTable::kTlSemana),
                       {{{"SEMANA", 3}, {"NOMBRE", QStringLiteral("Semana Tres")}}});
    // The row of week 4 must not reach the file of week 3. The stored row holds only meal number
    // 1; the name "Desayuno" in the file comes from the meals.
    table_rows::Append(QStringLiteral("TlSapSemana.dbf"),
                       {{{"SEMANA", 3}, {"TIEMPO", 1}, {"ORDEN", 1}, {"NUMERO01", 20001},
                         {"PLATILLO01", QStringLiteral("Prueba solido")}},
                        {{"SEMANA", 4}, {"TIEMPO", 1}, {"ORDEN", 1}, {"NUMERO02", 20002},
                         {"PLATILLO02", QStringLiteral("Otra semana")}}});
    // Header texts that would also read as expressions: a function call, a subtraction and a
    // division by zero. The run must succeed without working them out.
    GUSUARIO = QStringLiteral("DATE()");
    GDIR2 = QStringLiteral("55-12-34-56");
    GDIR3 = QStringLiteral("1/0");
    const QString csv = Documents(QStringLiteral("Semana Tres.csv"));
    const KitchenReportOutcome done = RunWeekExport(nullptr, 3, QStringLiteral("Semana Tres"), csv);
    EXPECT_TRUE(done.ran) << done.fault.toStdString();
    EXPECT_EQ(Bytes(csv), "\xEF\xBB\xBF" + kHeader + "1,Desayuno,1,20001,Prueba solido,,,,,,,,,,,,\r\n");

    // Without its report file the run cannot start, which forces the fault branch.
    ASSERT_TRUE(QFile::remove(program.File(QStringLiteral("ExpSemanal.RPT"))));
    const QString other = Documents(QStringLiteral("Otra.csv"));
    const KitchenReportOutcome failed = RunWeekExport(nullptr, 3, QStringLiteral("Otra"), other);
    EXPECT_FALSE(failed.ran);
    EXPECT_TRUE(failed.fault.contains(QStringLiteral("ExpSemanal"))) << failed.fault.toStdString();
    EXPECT_FALSE(QFile::exists(other));
    // Covers both runs: the fault comes back in the outcome only, and telling the user is left to
    // the caller.
    EXPECT_TRUE(program.notifier().entries().empty())
        << program.notifier().texts().join(u'|').toStdString();
}

}  // namespace
