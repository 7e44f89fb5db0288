// The weekly window's store order over the recording report engine: the diners dialog, the
// week's purchase list in "SemanaIngs.DBF" and the report run, read back from disk.
#include <gtest/gtest.h>

#include "recorded_reports.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "data/schema.h"
#include "data/table_rows.h"
#include "menus/common/reportesm.h"
#include "menus/menu_fixture.h"
#include "menus/menu_window_fixture.h"
#include "menus/week/semanal.h"
#include "platform/grid/grid_model.h"
#include "platform/report/report_output.h"
#include "platform/report/rp_report.h"
#include "shell/report_globals.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"
#include "test_support.h"

namespace {

// Prints and previews the weekly store order with a recording report engine in place of the real
// one. SetUp stores a single menu of 250 g for one meal, so expected quantities follow from days,
// grams and diners. A test types a week, presses a print button while answering the diners dialog,
// then checks the recorded jobs and the purchase list that the press left on disk. The recorder is
// installed after the program starts and has to be restored in TearDown.
class WeeklyPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        program.Start();
        menu_fixture::WriteMeals({QStringLiteral("Desayuno")});
        menu_fixture::AppendFoods(program.File(QStringLiteral("Personal.DBF")));
        // Menu 5: breakfast 250 g of the solid food.
        table_rows::Append(TableFile(ProgramTable::kMenuMaster),
                           {{{"Campo01", 5},
                             {"Campo02", QStringLiteral("Menu Diario")},
                             {"Campo04", 0},
                             {"Fecha", QDate(2026, 1, 5)},
                             {"Hora", QStringLiteral("10:00:00")}}});
        table_rows::Append(QStringLiteral("MenuDetail.DBF"),
                           {{{"NUMERO", 5}, {"COMIDA", 1}, {"ORDEN", 1}, {"CLAVE", 20001},
                             {"CANTIDAD", 250}, {"UNIDAD", QStringLiteral("g")}}});
        m_recorded.Install();
    }
    void TearDown() override {
        m_recorded.Restore();
    }

    SEMANAL* Open() { return OpenWeekWindow(program); }

    static void Press(SEMANAL* w, const char* button) { PressButton(w, button); }

    static bool PressAnswering(SEMANAL* w, const char* button, const char* answer,
                               const QString& diners = {}) {
        // An empty `diners` types nothing and leaves the number the dialog already holds. The
        // result says whether the exchange went through, and callers assert it.
        return PressAnsweringDiners(w, button, answer, diners);
    }

    // A new week "Semana Uno" with menu 5 on every day, not yet saved.
    SEMANAL* TypedWeek() {
        SEMANAL* w = Open();
        // Not ASSERT, which does not compile in a function returning a value; the caller checks
        // the null pointer.
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        StartNewWeek(w, QStringLiteral("Semana Uno"));
        for (int day = 0; day < 7; ++day) {
            // The same menu on all seven days makes the week's total a plain multiple: days x 250
            // g x diners.
            MenuWindowTest_EditCell(w->BRSEMANAS(), day, 1, QStringLiteral("Menu Diario"));
        }
        return w;
    }

    // The week's rows of "SemanaIngs.DBF" as {key, kilograms}.
    static std::vector<std::pair<int, double>> WeekList(int week) {
        // Walks the table in the order its records are stored and keeps those of one week; the
        // field "Menu" holds the week number here.
        std::vector<std::pair<int, double>> rows;
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(QStringLiteral("SemanaIngs.DBF"), xbase::DbServer::Share::kShared,
                           true)
                        .ok());
        for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
            if (int(t.FieldGet(u"Menu").number()) != week) continue;
            rows.emplace_back(int(t.FieldGet(u"Clave").number()),
                              t.FieldGet(u"CantKg").number());
        }
        (void)t.Close();
        return rows;
    }

    static QByteArray Bytes(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    StartedProgram program;
    // Must stay above the references below: members are initialised in order of declaration, and
    // those bind to its parts.
    RecordedReports m_recorded;
    QStringList& m_jobs = m_recorded.jobs;
    QStringList& m_previews = m_recorded.titles;
    QStringList& m_files = m_recorded.files;
    std::map<QString, report::VariableSetting>& m_vars = m_recorded.vars;
};

TEST_F(WeeklyPrintTest, PrintSavesTheWeekAndBuildsItsListForEachDay) {
    SEMANAL* w = TypedWeek();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR", QStringLiteral("4")));
    // The week was typed but never saved; its number shows that printing stored it first, which
    // the list needs as its key.
    EXPECT_EQ(w->NNUMSEMANA, 1u) << "saved first";
    EXPECT_EQ(m_jobs, QStringList{QStringLiteral("Semanas")});
    EXPECT_EQ(m_files, QStringList{QStringLiteral("RSemanal.rpt")});
    // The title ends in a blank because the report itself adds the rest: the printed page reads
    // "Orden de Almacén para el Menú Semanal 1". Only these variables are checked; others may be
    // set as well.
    const std::map<QString, xbase::Value> expected{
        {"TITULO", xbase::Value(QStringLiteral(u"Orden de Almacén para el Menú "))},
        {"USUARIO", GUSUARIO}, {"DIRECCION", GDIR1}, {"TELEFONOS", GDIR2},
        {"EMAIL", GDIR3}, {"NUMSEMANA", xbase::Value(1.0)}};
    for (const auto& [name, value] : expected) {
        // Checked first because operator[] on a map would insert an empty setting for a missing
        // name and hide that it was never set.
        ASSERT_TRUE(m_vars.count(name)) << name.toStdString();
        EXPECT_EQ(m_vars[name].value, value) << name.toStdString();
    }
    // 7 days x 250 g x 4 diners.
    EXPECT_EQ(WeekList(1), (std::vector<std::pair<int, double>>{{20001, 7.0}}));

    // Day 2 emptied and saved: the next preview builds the list again for six days.
    MenuWindowTest_EditCell(w->BRSEMANAS(), 1, 1, QString());
    Press(w, "PBGUARDAR");
    ASSERT_FALSE(w->LMODIFICADO);
    // No diners are typed, so the 4 of the first print have to be kept.
    ASSERT_TRUE(PressAnswering(w, "PVISTAPREVIA", "PCONTINUAR"));
    EXPECT_EQ(m_previews.size(), 1);
    // 6 days x 250 g x 4 diners is 6 kg. A list added to instead of rebuilt would show 13 kg or a
    // second row for the food.
    EXPECT_EQ(WeekList(1), (std::vector<std::pair<int, double>>{{20001, 6.0}}));
    EXPECT_TRUE(program.notifier().texts().isEmpty())
        << program.notifier().texts().join(u'|').toStdString();
}

TEST_F(WeeklyPrintTest, CancelledDinersPrintNothingAndChangeNoTable) {
    SEMANAL* w = TypedWeek();
    ASSERT_NE(w, nullptr);
    // A first print with 4 diners fills the tables, so that the comparison below has contents to
    // protect.
    ASSERT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR", QStringLiteral("4")));
    ASSERT_EQ(m_jobs.size(), 1);
    // The typed diners marked the week changed; saved, it stands still before the cancel.
    Press(w, "PBGUARDAR");
    ASSERT_FALSE(w->LMODIFICADO);
    const QStringList files{QStringLiteral("SemanaIngs.DBF"), QStringLiteral("SemanaIngCtl.DBF"),
                            QStringLiteral("TlComidas.DBF")};
    // Whole files are compared, so even a record rewritten or appended and then deleted would
    // show.
    std::vector<QByteArray> before;
    for (const QString& f : files) before.push_back(Bytes(f));
    // A 9 is typed before cancelling: a number that leaked through would change the quantities.
    ASSERT_TRUE(PressAnswering(w, "PIMPRIME", "PCANCELAR", QStringLiteral("9")));
    EXPECT_EQ(m_jobs.size(), 1) << "nothing printed";
    EXPECT_TRUE(m_previews.isEmpty());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(Bytes(files[int(i)]), before[i]) << files[int(i)].toStdString();
    }
    EXPECT_TRUE(w->LMODIFICADO) << "an edited diners cell marks the week changed";
}

TEST_F(WeeklyPrintTest, EveryHeaderTextPrintsAsTyped) {
    SEMANAL* w = TypedWeek();
    ASSERT_NE(w, nullptr);
    for (const QString& typed : TypedHeaderTexts()) {
        SCOPED_TRACE(typed.toStdString());
        // Set while the window is already open, so each print has to take the header texts as they
        // are at that moment.
        SetReportHeaderTexts(typed);
        // One week serves all the texts; the first print saves it and the later ones reuse it.
        ASSERT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR"));
        EXPECT_TRUE(program.notifier().texts().isEmpty())
            << program.notifier().texts().join(u'|').toStdString();
        // Reads the text back from a PDF of the last recorded pages, so it checks what is printed
        // and not just the variables handed over.
        const QString text = m_recorded.LastPdfText(QStringLiteral("week-header-typed"));
        EXPECT_GE(text.count(typed), 3) << text.toStdString();  // address, phone, e-mail
    }
}

// The store order as a kitchen reads it: a saved week of two menus opened again from the
// list and printed for 4 diners, its pages written to PDF and read back by pdftotext (the PDF
// kept in TALVENORA_REPORT_PDF_DIR when that is set).
TEST_F(WeeklyPrintTest, TheStoreOrderShowsTheWeekAndEachProductWithItsQuantityAndUnit) {
    SetKitchenReportHeader();
    // Menu 6: breakfast 300 ml of the liquid food.
    table_rows::Append(TableFile(ProgramTable::kMenuMaster),
                       {{{"Campo01", 6},
                         {"Campo02", QStringLiteral("Menu Ligero")},
                         {"Campo04", 0},
                         {"Fecha", QDate(2026, 1, 5)},
                         {"Hora", QStringLiteral("10:00:00")}}});
    table_rows::Append(QStringLiteral("MenuDetail.DBF"),
                       {{{"NUMERO", 6}, {"COMIDA", 1}, {"ORDEN", 1}, {"CLAVE", 20002},
                         {"CANTIDAD", 300}, {"UNIDAD", QStringLiteral("ml")}}});
    SEMANAL* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "NUEVO");
    auto* edit = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CSEMANAL")));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Semana 12 - Comedor Central"));
    for (int day = 0; day < 7; ++day) {
        // Rows 0 to 4, days 1 to 5, get the solid menu; rows 5 and 6 get the liquid one.
        MenuWindowTest_EditCell(w->BRSEMANAS(), day, 1,
                                day < 5 ? QStringLiteral("Menu Diario")
                                        : QStringLiteral("Menu Ligero"));
    }
    Press(w, "PBCANCELAR");  // saved, back in the list
    Press(w, "SELECCIONA");
    // Shows that the week printed below was loaded from disk and is not the one just typed.
    ASSERT_EQ(w->NNUMSEMANA, 1u);
    ASSERT_TRUE(PressAnswering(w, "PIMPRIME", "PCONTINUAR", QStringLiteral("4")));
    // LastPdfText reads the latest pages, so a single recorded model ties the text to this print.
    ASSERT_EQ(m_recorded.models.size(), 1u);

    const QString text = m_recorded.LastPdfText(QStringLiteral("week-store-order"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // 5 days x 250 g x 4 diners and 2 days x 300 ml x 4 diners.
    for (const QString& part :
         {QStringLiteral("Comedor Industrial del Norte"),
          QStringLiteral(u"Av. Juárez 100, Monterrey"), QStringLiteral("Tel. 81 1234 5678"),
          QStringLiteral("cocina@comedor.mx"), QStringLiteral("Fecha: ") + today,
          QStringLiteral(u"Orden de Almacén para el Menú Semanal 1"),
          QStringLiteral("Semana 12 - Comedor Central"), QStringLiteral("Hoja 1 de 1"),
          QStringLiteral(u"Entregó"), QStringLiteral(u"Recibió")}) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    }
    // Each product on one line: key, name, quantity and unit, in that order.
    const QStringList lines = text.split(u'\n');
    // Returns the first line holding the name, with runs of blanks reduced to one, so column
    // spacing does not matter. If no line has it the result is empty and the comparison fails.
    const auto lineOf = [&](const QString& name) {
        for (const QString& line : lines) {
            if (line.contains(name)) return line.simplified();
        }
        return QString();
    };
    // 5 x 250 x 4 is 5000 g, printed as kilograms with three decimals.
    EXPECT_EQ(lineOf(QStringLiteral("Prueba solido")),
              QStringLiteral("20001 Prueba solido 5.000 Kg"))
        << text.toStdString();
    // 2 x 300 x 4 is 2400 ml. A liquid is printed in litres, so the unit follows the food.
    EXPECT_EQ(lineOf(QStringLiteral("Prueba liquido")),
              QStringLiteral("20002 Prueba liquido 2.400 litros"))
        << text.toStdString();
    // A blank between the two headings shows that their columns do not run together.
    EXPECT_TRUE(lineOf(QStringLiteral("Producto")).contains(QStringLiteral("Unidad Entregado")))
        << "the headings stand apart: " << lineOf(QStringLiteral("Producto")).toStdString();
}

}  // namespace
