/*
 * This test prints the shipped purchase list report to PDF from real tables and checks the text
 * page by page. The fixture copies the definition into a temporary folder and writes the purchase
 * and supplier tables next to it, with records in an order that the report must not simply repeat.
 * The written lines stay in memory, and the expected weights are added up from them, so changing
 * the data changes the expected totals too. The page count and the number of lines are fixed in
 * the test and must be adapted by hand.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/rp_report.h"
#include "table_fixture.h"
#include "test_support.h"

namespace {

using report::RpReport;
using xbase::Value;

// The sample report that ships with the program: a menu's purchase list grouped by
// supplier, with a page header, supplier totals, a summary and page numbers, over tables of
// the program's own layouts (purchase list and suppliers, with their tags).
class SampleReport : public ::testing::Test {
protected:
    // One record of the purchase list, kept so that expected totals can be computed apart from the
    // report.
    struct Line {
        int menu, key, supplier;
        QString name;
        double quantity, kg;
    };

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(testing_support::ResourcesDir() + QStringLiteral("/shipped/EjemploCompras.rpt"),
                                m_dir.filePath(QStringLiteral("EjemploCompras.rpt"))));
        // Lines of menu 7 from three suppliers, written in no particular order, and lines of
        // menu 8 that the filter leaves out.
        for (int i = 0; i < 96; ++i) {
            // The remainders 0, 1 and 2 give suppliers 3, 1 and 2, so each gets 32 of the 96 lines
            // and the first line written belongs to the last supplier.
            const int supplier = i % 3 == 0 ? 3 : (i % 3 == 1 ? 1 : 2);
            // 37 and 500 share no factor, so the 96 keys are all different but not ascending: i =
            // 13 gives 1481 and i = 14 gives 1018. Weights are multiples of 0.125, which a double
            // holds exactly and three decimals show in full, so sums compare without rounding
            // trouble.
            m_lines.push_back({7, 1000 + (i * 37) % 500, supplier,
                               QStringLiteral(u"Ingrediente número %1").arg(i + 1),
                               (i % 7) + 0.5, 0.125 * (i + 1)});
        }
        for (int i = 0; i < 5; ++i) {
            // These lines belong to supplier 1, so if they slipped through they would raise its
            // total from 194 to 199 as well as show their names.
            m_lines.push_back({8, 2000 + i, 1, QStringLiteral(u"De otro menú %1").arg(i), 1, 1});
        }
        std::vector<std::vector<Value>> rows;
        for (const Line& l : m_lines) {
            // Values are matched to fields by position, so this order must follow the field list
            // below. The eight values cover the fields from Menu to CantKg.
            rows.push_back({Value(l.menu), Value(l.key), Value(l.name), Value(l.supplier),
                            Value(l.quantity), Value(QStringLiteral("Kg")), Value(0.0), Value(l.kg)});
        }
        // The purchase list's layout and tags ("Proveed" groups a menu's lines by supplier).
        MakeTable(m_dir.filePath(QStringLiteral("MenuIngs.DBF")),
                  {{QStringLiteral("Menu"), 'N', 7, 0}, {QStringLiteral("Clave"), 'N', 7, 0},
                   {QStringLiteral("Descrip"), 'C', 70, 0}, {QStringLiteral("Proveed"), 'N', 6, 0},
                   {QStringLiteral("Cantidad"), 'N', 13, 4}, {QStringLiteral("Unidad"), 'C', 16, 0},
                   {QStringLiteral("Precio_100"), 'N', 11, 4}, {QStringLiteral("CantKg"), 'N', 13, 4},
                   {QStringLiteral("UnidadB"), 'C', 16, 0}, {QStringLiteral("PesoUn"), 'N', 7, 2},
                   {QStringLiteral("Contenido"), 'N', 8, 2}, {QStringLiteral("UnidadCmpa"), 'C', 16, 0}},
                  rows,
                  {{QStringLiteral("Producto"), QStringLiteral("Str(Menu,7,0) + Str(Clave,7,0)")},
                   {QStringLiteral("Proveed"),
                    QStringLiteral("Str(Menu,7,0) + Str(Proveed,6,0) + Str(Clave,7,0)")}});
        // The suppliers are written as 2, 1, 3, and their first tag sorts by short name. Neither
        // gives the number order that the test expects.
        MakeTable(m_dir.filePath(QStringLiteral("Proveedores.DBF")),
                  {{QStringLiteral("NUMERO"), 'N', 6, 0}, {QStringLiteral("NCorto"), 'C', 8, 0},
                   {QStringLiteral("Nombre"), 'C', 60, 0}},
                  {{Value(2), Value(QStringLiteral("ABARROTE")), Value(QStringLiteral("Abarrotes del Centro"))},
                   {Value(1), Value(QStringLiteral("OMISION")), Value(QStringLiteral(u"Proveedor por Omisión"))},
                   {Value(3), Value(QStringLiteral("HUERTA")), Value(QStringLiteral("Frutas y Verduras La Huerta"))}},
                  {{QStringLiteral("NOMBRE"), QStringLiteral("NCORTO")},
                   {QStringLiteral("NUMERO"), QStringLiteral("NUMERO")}});
    }

    // Supplier 0 stands for all suppliers. Lines of other menus are left out, as in the report.
    // The results are 194, 198 and 190 kg for suppliers 1 to 3, and 582 kg together.
    double KgOf(int supplier) const {
        double sum = 0;
        for (const Line& l : m_lines) {
            if (l.menu == 7 && (supplier == 0 || l.supplier == supplier)) sum += l.kg;
        }
        return sum;
    }

    QTemporaryDir m_dir;
    std::vector<Line> m_lines;
};

TEST_F(SampleReport, RendersToPdfPageByPageWithGroupsTotalsAndPageNumbers) {
    // The lower-case name without an extension must still find EjemploCompras.rpt.
    RpReport report(nullptr, m_dir.filePath(QStringLiteral("ejemplocompras")), m_dir.path());
    ASSERT_TRUE(report.IsValid()) << report.errorText().toStdString();
    ASSERT_TRUE(report.Connect2Source()) << report.errorText().toStdString();
    report.SetVariableValue(QStringLiteral("Usuario"), Value(QStringLiteral("Comedor Escolar Las Flores")));
    report.SetVarUpdateExpression(QStringLiteral("Usuario"), Value(QStringLiteral("Comedor Escolar Las Flores")));
    // The menu number is passed as a number, like the table's Menu field, and the page heading is
    // expected to show it as "menú 7".
    report.SetVariableValue(QStringLiteral("NumMenu"), Value(7));
    report.SetVarUpdateExpression(QStringLiteral("NumMenu"), Value(7));
    report.printerDevice().Print2File = true;
    const QString pdf = m_dir.filePath(QStringLiteral("compras.pdf"));
    ASSERT_TRUE(report.Print(QStringLiteral("Menús"), pdf, QStringLiteral("Talvenora SA"),
                             QStringLiteral("Imprimiendo")));
    // Kept for the picture in docs/ when asked for.
    if (const QString keep = qEnvironmentVariable("TALVENORA_SAMPLE_PDF"); !keep.isEmpty()) {
        // QFile::copy does not overwrite, so a picture from an earlier run has to go first.
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }

    const QString text = QString::fromUtf8(testing_support::RunProgram(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // The checks below index page 3 directly, so a wrong page count must stop the test here.
    ASSERT_EQ(pages.size(), 3) << text.toStdString();
    for (int p = 0; p < pages.size(); ++p) {
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains(QLatin1String("Comedor Escolar Las Flores"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral(u"Lista de compras del menú 7"))) << "page " << p + 1;
        EXPECT_TRUE(page.contains(QStringLiteral("Hoja %1 de 3").arg(p + 1))) << "page " << p + 1;
        EXPECT_FALSE(page.contains(QStringLiteral(u"De otro menú"))) << "page " << p + 1;
    }
    // Suppliers in number order, each with its name looked up and its own total.
    const qsizetype first = text.indexOf(QStringLiteral(u"Proveedor 1: Proveedor por Omisión"));
    const qsizetype second = text.indexOf(QLatin1String("Proveedor 2: Abarrotes del Centro"));
    const qsizetype third = text.indexOf(QLatin1String("Proveedor 3: Frutas y Verduras La Huerta"));
    // indexOf gives -1 for a missing text. Testing just the first against 0 is enough, since the
    // other two must be greater than it.
    EXPECT_TRUE(first >= 0 && first < second && second < third) << first << " " << second << " " << third;
    EXPECT_TRUE(pages[0].contains(QStringLiteral(u"Ingrediente número 2 "))) << "a line of supplier 1";
    EXPECT_EQ(text.count(QLatin1String("Total del proveedor")), 3);
    for (int supplier = 1; supplier <= 3; ++supplier) {
        // The English locale gives a decimal point and three decimals, as the report prints them:
        // 194.000 for supplier 1.
        EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(KgOf(supplier), 'f', 3)))
            << "supplier " << supplier << " total " << KgOf(supplier);
    }
    EXPECT_TRUE(pages[2].contains(QLatin1String("Total de la lista")));
    EXPECT_TRUE(pages[2].contains(QLocale(QLocale::English).toString(KgOf(0), 'f', 3)));
    // Four is one more than the number of suppliers.
    EXPECT_EQ(text.count(QLatin1String("Renglones:")), 4);
    // Each line of menu 7 must be printed exactly once. The names of menu 8 do not fit the pattern
    // and would not be counted.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral(u"Ingrediente número \\d+"))), 96);
}

}  // namespace
