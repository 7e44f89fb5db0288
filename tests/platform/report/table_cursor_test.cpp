/*
 * These tests read reports from real indexed tables, linked as weeks, the days of each week and
 * the dish of each day. A scan source visits every child record that matches its parent's
 * relation, and a source without a kind looks up a single record and reads blank if there is none.
 * The fixture writes the tables out of order, so the expected lists hold only if the tags are
 * followed. Other tests cover filters per level, the default tag, and where errors surface:
 * through the notifier when connecting fails, in the result's status when rendering does.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/notify/notifier.h"
#include "platform/report/rp_report.h"
#include "platform/report/table_cursor.h"
#include "table_fixture.h"
#include "test_support.h"

namespace {

using report::RpReport;
using xbase::Value;

Value N(double v) { return Value(v); }
Value C(const char* s) { return Value(QString::fromUtf8(s)); }

// Weeks, the dishes of their days (scanned per week in day order) and the dish names
// (looked up per day), written in an order that differs from every tag's.
class TableReport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The records stand as weeks 3, 1, 2. The tag SEMANA gives 1, 2, 3, while NOMBRE, the
        // first tag, gives 3, 2, 1, so each order can be told from the others.
        MakeTable(m_dir.filePath(QStringLiteral("Semanas.dbf")),
                  {{QStringLiteral("SEMANA"), 'N', 5, 0}, {QStringLiteral("NOMBRE"), 'C', 20, 0}},
                  {{N(3), C("Alta")}, {N(1), C("Media")}, {N(2), C("Baja")}},
                  {{QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")},
                   {QStringLiteral("SEMANA"), QStringLiteral("SEMANA")}});
        // The tag joins week and day at fixed widths, so that text order is number order. Week 21
        // has no parent record; its key "   211" sorts right after week 3's "    35", so the scan
        // of week 3 has to stop at it. Dish 99 is absent from the dish table on purpose.
        MakeTable(m_dir.filePath(QStringLiteral("Dias.dbf")),
                  {{QStringLiteral("SEMANA"), 'N', 5, 0}, {QStringLiteral("DIA"), 'N', 1, 0},
                   {QStringLiteral("PLATO"), 'N', 5, 0}},
                  {{N(2), N(3), N(12)}, {N(1), N(2), N(11)}, {N(2), N(1), N(10)},
                   {N(1), N(1), N(10)}, {N(3), N(5), N(99)}, {N(21), N(1), N(11)}},
                  {{QStringLiteral("PRINCIPAL"), QStringLiteral("Str(SEMANA,5,0)+Str(DIA,1,0)")}});
        MakeTable(m_dir.filePath(QStringLiteral("Platos.dbf")),
                  {{QStringLiteral("CLAVE"), 'N', 5, 0}, {QStringLiteral("NOMBRE"), 'C', 20, 0}},
                  {{N(12), C("Arroz")}, {N(10), C("Sopa de fideo")}, {N(11), C("Crema")}},
                  {{QStringLiteral("CLAVE"), QStringLiteral("CLAVE")}});
    }

    // Writes a report over the three tables with `extra` added to its top level.
    QString WriteReport(const QString& sources, const QString& extra = {}) {
        // The name is fixed, so each call overwrites the last definition, and a report must be
        // built from it before the next call. The error test also looks for this name in the
        // notices.
        const QString path = m_dir.filePath(QStringLiteral("semanas.rpt"));
        // Both places are filled by one arg call, so a percent sign inside the sources is not
        // taken for a place to fill. A non-empty extra must end with a comma, because "bands"
        // follows it directly. Each detail line reads week/day/dish, as in "2/3/Arroz".
        testing_support::WriteFileBytes(path, QStringLiteral(R"json({
          "format": "talvenora-report", "version": 1, "sources": [%1], %2
          "bands": {"detail": {"height": 5, "items": [{"type": "field", "x": 0, "y": 0, "w": 80,
            "expression": "LTrim(Str(Semanas.SEMANA)) + '/' + Str(DIA,1) + '/' + Trim(Platos->NOMBRE)"}]}}})json")
                                                  .arg(sources, extra)
                                                  .toUtf8());
        return path;
    }

    QStringList Rendered(RpReport& report) {
        auto model = report.Render();
        // ASSERT cannot be used in a function that returns a value. The failure is recorded here,
        // and the empty list returned below keeps the caller from reading a model that is not
        // there.
        EXPECT_TRUE(model.ok()) << model.status().message().toStdString();
        QStringList texts;
        if (!model.ok()) return texts;
        for (const auto& page : model->pages) {
            for (const auto& item : page.items) texts << item.text;
        }
        return texts;
    }

    // The relation for Dias is just the front part of its key: week 2 gives "    2", which matches
    // "    21" and "    23", and the scan takes both. Platos is looked up by its full key, once
    // per day. Table and tag names differ in case from the files on purpose.
    static QString AllSources() {
        return QStringLiteral(R"s({"alias": "Semanas", "table": "SEMANAS.DBF", "order": "semana"},
            {"alias": "Dias", "table": "dias.dbf", "order": "PRINCIPAL", "parent": "Semanas",
             "relation": "Str(SEMANA,5,0)", "kind": "scan"},
            {"alias": "Platos", "table": "Platos.DBF", "order": "CLAVE", "parent": "Dias",
             "relation": "Dias->PLATO"})s");
    }

    QTemporaryDir m_dir;
};

TEST_F(TableReport, ReadsTablesInTheirTagOrderThroughScansAndLookups) {
    RpReport report(nullptr, WriteReport(AllSources()), m_dir.path());
    ASSERT_TRUE(report.IsValid());
    ASSERT_TRUE(report.Connect2Source());
    // Each week's scan stops at the next week's days; dish 99 is missing from the names and
    // reads blank.
    EXPECT_EQ(Rendered(report),
              (QStringList{QStringLiteral("1/1/Sopa de fideo"), QStringLiteral("1/2/Crema"),
                           QStringLiteral("2/1/Sopa de fideo"), QStringLiteral("2/3/Arroz"),
                           QStringLiteral("3/5/")}));
}

TEST_F(TableReport, FiltersAtEachLevelKeepOnlyMatchingRecords) {
    struct Case {
        const char* name;
        // Level 1 is the outermost source and level 2 the records scanned under it, with their
        // looked-up fields already in place.
        int level;
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"level 1 tests the weeks", 1, "Semanas.SEMANA == 2",
         {QStringLiteral("2/1/Sopa de fideo"), QStringLiteral("2/3/Arroz")}},
        {"level 2 tests the scanned days", 2, "PLATO == 10",
         {QStringLiteral("1/1/Sopa de fideo"), QStringLiteral("2/1/Sopa de fideo")}},
        {"a looked-up field at level 2", 2, "Trim(Platos->NOMBRE) == 'Crema'",
         {QStringLiteral("1/2/Crema")}},
    };
    for (const Case& c : cases) {
        // Each case gets a new report, so a filter from the case before cannot remain set. Weeks
        // whose days are all filtered out print nothing, not even a blank line.
        RpReport report(nullptr, WriteReport(AllSources()), m_dir.path());
        ASSERT_TRUE(report.Connect2Source()) << c.name;
        report.SetFilterExpression(QString::fromUtf8(c.filter), c.level);
        EXPECT_EQ(Rendered(report), c.expected) << c.name;
    }
}

TEST_F(TableReport, AnEmptyOrderIsTheBagsFirstTag) {
    // No source names an order or a kind, so all use their first tag and Dias is a lookup. Adding
    // '1' to the relation completes the key: week 2 seeks "    21". Week 3 has just day 5, so its
    // day reads as 0 and its dish as blank, yet the week itself still prints as "3/0/".
    RpReport report(nullptr,
                    WriteReport(QStringLiteral(R"s({"alias": "Semanas", "table": "Semanas.dbf"},
                        {"alias": "Dias", "table": "Dias.dbf", "parent": "Semanas",
                         "relation": "Str(SEMANA,5,0)+'1'"},
                        {"alias": "Platos", "table": "Platos.dbf", "parent": "Dias",
                         "relation": "Dias->PLATO"})s")),
                    m_dir.path());
    ASSERT_TRUE(report.Connect2Source());
    // Weeks by their first tag (NOMBRE: Alta, Baja, Media); each looks up its day 1, which
    // week 3 lacks.
    EXPECT_EQ(Rendered(report),
              (QStringList{QStringLiteral("3/0/"), QStringLiteral("2/1/Sopa de fideo"),
                           QStringLiteral("1/1/Sopa de fideo")}));
}

TEST_F(TableReport, TablesThatCannotBeReadAreErrorsNamingThem) {
    // The table is made without tags, so it can be opened but not searched by key.
    MakeTable(m_dir.filePath(QStringLiteral("SinIndice.dbf")),
              {{QStringLiteral("DIA"), 'N', 1, 0}, {QStringLiteral("PLATO"), 'N', 5, 0}},
              {{N(1), N(10)}});
    struct Case {
        const char* name;
        QString sources;
        QString aliasIndex;  // index file the caller binds to alias "Platos"
        // A piece of text that the error must contain, so that the user can tell which table, tag
        // or index is at fault.
        const char* fault;
        // True when the fault appears only on rendering. A lookup without an order passes
        // Connect2Source and fails when the report is rendered.
        bool connects;
    };
    const Case cases[] = {
        {"missing table",
         QStringLiteral(R"s({"alias": "Semanas", "table": "NoHay.dbf"})s"), {}, "NoHay.dbf", false},
        {"unknown order",
         QStringLiteral(R"s({"alias": "Semanas", "table": "Semanas.dbf", "order": "NOHAY"})s"), {},
         "NOHAY", false},
        {"another index file", AllSources(), QStringLiteral("Otro.cdx"), "Otro.cdx", false},
        {"a lookup in a table without an order",
         QStringLiteral(R"s({"alias": "Semanas", "table": "Semanas.dbf"},
            {"alias": "Dias", "table": "SinIndice.dbf", "parent": "Semanas", "relation": "SEMANA"},
            {"alias": "Platos", "table": "Platos.dbf", "parent": "Dias", "relation": "PLATO"})s"),
         {}, "SinIndice.dbf", true},
    };
    for (const Case& c : cases) {
        // A new notifier for each case starts the count at zero, and it has to exist before the
        // report that may write to it.
        notify::RecordingNotifier notifier;
        std::vector<RpReport::TableAlias> aliases;
        if (!c.aliasIndex.isEmpty()) {
            aliases.push_back({QStringLiteral("Platos"), QStringLiteral("Platos.dbf"), c.aliasIndex});
        }
        RpReport report(nullptr, WriteReport(c.sources), m_dir.path(), aliases);
        ASSERT_TRUE(report.IsValid()) << c.name;
        EXPECT_EQ(report.Connect2Source(), c.connects) << c.name;
        if (c.connects) {
            auto model = report.Render();
            ASSERT_FALSE(model.ok()) << c.name;
            EXPECT_TRUE(model.status().message().contains(QLatin1String(c.fault)))
                << c.name << ": " << model.status().message().toStdString();
            // A rendering error comes back in the status, so the checks of the notifier below are
            // for failed connections alone.
            continue;
        }
        ASSERT_EQ(notifier.entries().size(), 1u) << c.name;
        EXPECT_TRUE(notifier.entries()[0].text.contains(QLatin1String(c.fault)))
            << c.name << ": " << notifier.entries()[0].text.toStdString();
        EXPECT_TRUE(notifier.entries()[0].text.contains(QLatin1String("semanas.rpt"))) << c.name;
    }
}

// A run that connects on its own tells the user of a missing table once, and still ends.
TEST_F(TableReport, AMissingTableIsToldOnceWhenARunConnectsItself) {
    notify::RecordingNotifier notifier;
    RpReport report(nullptr, WriteReport(QStringLiteral(R"s({"alias": "Semanas", "table": "NoHay.dbf"})s")),
                    m_dir.path());
    ASSERT_TRUE(report.IsValid());
    // Connect2Source is not called first, so the run has to open the table itself and pass the
    // failure on as false.
    EXPECT_FALSE(report.PrintExport(QString(), QString(), report::ExportKind::RP_ASCII,
                                    m_dir.filePath(QStringLiteral("salida.txt"))));
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_TRUE(notifier.entries()[0].text.contains(QLatin1String("NoHay.dbf")));
    // The failed run must not leave an output file that could be taken for a finished export.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("salida.txt"))));
}

}  // namespace
