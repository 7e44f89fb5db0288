/*
 * Writes the list from Rows() into a table through DbServer and passes its path to a Python
 * script, which reads the records with another library and prints them as a JSON array. SetUp does
 * the writing before each test, and Expect compares the printed rows with that same list. The two
 * tests differ in the reader and in whether it hands out deleted records.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "test_support.h"

// Tables our engine writes, read back by two independent readers (python3-dbfread and
// python3-dbf).
namespace {

using xbase::DbServer;

// The members up to notas follow field numbers 1 to 6 and JSON columns 0 to 5, so a new member in
// the middle shifts both.
struct Row {
    int codigo;
    QString nombre;
    double precio;
    bool activo;
    QDate alta;
    QString notas;
    bool deleted;
};

// The rows cover different cases: a 60-line memo, a negative price with an empty date and memo, a
// deleted record, and a price with more decimals than its column. The last name has exactly 30
// characters, the full width of NOMBRE.
QList<Row> Rows() {
    QString longNote;
    for (int i = 0; i < 60; ++i) longNote += QStringLiteral(u"Línea %1: porción del año, piña.\r\n").arg(i);
    return {
        {1, QStringLiteral(u"Ñandú asado"), 12.5, true, QDate(2024, 2, 29), longNote, false},
        {2, QStringLiteral(u"Café con leche"), -33.75, false, QDate(), QString(), false},
        {3, QStringLiteral(u"Borrado"), 0, false, QDate(1999, 12, 31), QStringLiteral("x"), true},
        {40001, QStringLiteral(u"Catálogo de la porción del año"), 2.675, true,
         QDate(2026, 12, 17), QStringLiteral(u"Éclair € ½"), false},
    };
}

class CrossCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DbServer::Create(Path(), {{QStringLiteral("CODIGO"), 'N', 6, 0},
                                              {QStringLiteral("NOMBRE"), 'C', 30, 0},
                                              {QStringLiteral("PRECIO"), 'N', 10, 2},
                                              {QStringLiteral("ACTIVO"), 'L', 1, 0},
                                              {QStringLiteral("ALTA"), 'D', 8, 0},
                                              {QStringLiteral("NOTAS"), 'M', 10, 0}})
                        .ok());
        DbServer t(Path(), DbServer::Share::kShared);
        for (const Row& r : Rows()) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(1, r.codigo).ok());
            ASSERT_TRUE(t.FieldPut(2, r.nombre).ok());
            ASSERT_TRUE(t.FieldPut(3, r.precio).ok());
            ASSERT_TRUE(t.FieldPut(4, r.activo).ok());
            ASSERT_TRUE(t.FieldPut(5, r.alta).ok());
            ASSERT_TRUE(t.FieldPut(6, r.notas).ok());
            if (r.deleted) {
                ASSERT_TRUE(t.Delete().ok());
            }
        }
        // The Python reader opens the file by its path, so the table is closed, and the close
        // checked, before a test body runs.
        ASSERT_TRUE(t.Close().ok());
    }
    QString Path() const { return m_dir.filePath(QStringLiteral("cruce.dbf")); }

    // Compares the JSON rows [codigo, nombre, precio, activo, alta or null, notas, deleted].
    void Expect(const QByteArray& json, bool withDeleted) {
        const QJsonArray rows = QJsonDocument::fromJson(json).array();
        QList<Row> expected = Rows();
        // Removing the deleted row keeps the order, so index i still lines up: codes 1, 2 and
        // 40001 remain.
        if (!withDeleted) expected.removeIf([](const Row& r) { return r.deleted; });
        // Output that is not JSON parses to an empty array and stops here with the raw text shown;
        // the check also keeps expected[i] in range.
        ASSERT_EQ(rows.size(), expected.size()) << json.toStdString();
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonArray got = rows[i].toArray();
            const Row& want = expected[i];
            SCOPED_TRACE(want.codigo);
            EXPECT_EQ(got[0].toInt(), want.codigo);
            EXPECT_EQ(got[1].toString().trimmed(), want.nombre);
            // PRECIO holds two decimals, so 2.675 comes back as 2.68. The nearest double lies just
            // under 2.675, and rounding its exact binary value would give 2.67.
            EXPECT_DOUBLE_EQ(got[2].toDouble(), want.codigo == 40001 ? 2.68 : want.precio);
            EXPECT_EQ(got[3].toBool(), want.activo);
            EXPECT_EQ(got[4].isNull() ? QDate() : QDate::fromString(got[4].toString(), Qt::ISODate),
                      want.alta);
            EXPECT_EQ(got[5].toString(), want.notas);
            // The dbfread script prints a constant False in this column, so it carries information
            // only when deleted rows are included.
            if (withDeleted) {
                EXPECT_EQ(got[6].toBool(), want.deleted);
            }
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(CrossCheck, DbfreadReadsWhatWeWrite) {
    const QString code = QStringLiteral(
        "import sys, json, dbfread\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
        "rows = [[r['CODIGO'], r['NOMBRE'], float(r['PRECIO']), r['ACTIVO'],\n"
        "         r['ALTA'].isoformat() if r['ALTA'] else None, r['NOTAS'] or '', False]\n"
        "        for r in t]\n"
        "print(json.dumps(rows))\n");
    Expect(testing_support::RunPython(code, {Path()}), false);
}

TEST_F(CrossCheck, PythonDbfReadsWhatWeWriteByItsCodePageByte) {
    // No codepage given: the reader takes Windows-1252 from our header's code-page byte.
    const QString code = QStringLiteral(
        "import sys, json, dbf\n"
        "t = dbf.Table(sys.argv[1])\n"
        "t.open(dbf.READ_ONLY)\n"
        "rows = [[int(r.codigo), r.nombre, float(r.precio), bool(r.activo),\n"
        "         r.alta.isoformat() if r.alta else None, r.notas, dbf.is_deleted(r)]\n"
        "        for r in t]\n"
        "print(json.dumps(rows))\n");
    Expect(testing_support::RunPython(code, {Path()}), true);
}

}  // namespace
