// The shipped catalogue "TlIngredSA.Dbf"/".CDX" against the tool that makes it and the
// USDA SR28 files it is made from. Skipped where the SR28 folder is not beside the checkout.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "test_support.h"

namespace {

using testing_support::BinaryDir;
using testing_support::ReadFileBytes;
using testing_support::ResourcesDir;
using testing_support::RunProgram;
using testing_support::RunPython;
using testing_support::Sr28Dir;

// Rebuilds the catalogue with make_catalogue in a temporary folder and compares it with the
// shipped files, then has other programs read the shipped ones: Python scripts using dbfread for
// the table and index_dump for the index. Shipped() gives the path under test, and HaveSr28()
// tells the tests that need the source data whether foods.csv is there. The scripts print "ok" as
// their last step, so a failed assert leaves that word out. The shipped files are only read.
QString Shipped(const QString& name) {
    return ResourcesDir() + QStringLiteral("/shipped/") + name;
}

bool HaveSr28() { return QFile::exists(Sr28Dir() + QStringLiteral("/foods.csv")); }

TEST(ShippedCatalogue, IsWhatTheToolMakesFromSr28) {
    if (!HaveSr28()) GTEST_FAIL() << "no SR28 folder at " << Sr28Dir().toStdString();
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const QByteArray report = RunProgram(
        BinaryDir() + QStringLiteral("/make_catalogue"),
        {Sr28Dir(), QStringLiteral(TALVENORA_SOURCE_DIR "/tools/catalogue"), out.path()},
        600000);
    EXPECT_TRUE(report.contains("Foods: 8789")) << report.left(400).toStdString();
    EXPECT_TRUE(report.contains("Values that did not fit their field: 0"));

    QByteArray made = ReadFileBytes(out.filePath(QStringLiteral("TlIngredSA.Dbf")));
    QByteArray shipped = ReadFileBytes(Shipped(QStringLiteral("TlIngredSA.Dbf")));
    // Comparing sizes first makes a wrong number or width of records show as two plain numbers.
    ASSERT_EQ(made.size(), shipped.size());
    // Bytes 1 to 3 of the header hold the date of the last update.
    made.replace(1, 3, QByteArray(3, '\0'));
    // The date of a fresh run differs from the shipped one, so both copies get the same zeros
    // there; byte 0 and everything from byte 4 on must still match.
    shipped.replace(1, 3, QByteArray(3, '\0'));
    // Compared as a bool, because EXPECT_EQ would print both whole files on failure.
    EXPECT_TRUE(made == shipped) << "resources/shipped/TlIngredSA.Dbf is not the tool's output";
    EXPECT_TRUE(ReadFileBytes(out.filePath(QStringLiteral("TlIngredSA.CDX"))) ==
                ReadFileBytes(Shipped(QStringLiteral("TlIngredSA.CDX"))))
        << "resources/shipped/TlIngredSA.CDX is not the tool's output";
}

TEST(ShippedCatalogue, AnotherReaderSeesEveryFoodWithAUniqueSpanishName) {
    // Keys must run from 1 to 8789 in record order; range() leaves out its end. Names are compared
    // in lower case, so two that differ only in capitals count as duplicates.
    const QByteArray out = RunPython(QStringLiteral(R"(
import sys, dbfread
rows = list(dbfread.DBF(sys.argv[1], encoding='cp1252'))
assert len(rows) == 8789, len(rows)
assert [r['CAMPO02'] for r in rows] == list(range(1, 8790))
names = [r['CAMPO03'] for r in rows]
assert all(n and n[0].isupper() and len(n) <= 70 for n in names)
assert len({n.lower() for n in names}) == len(names)
groups = {'Azúcares', 'Carne', 'Cereal', 'Etanol', 'Frutas', 'Grasas', 'Leche',
          'Leguminosas', 'Libre', 'Verduras'}
assert all(r['CAMPO45'] in groups for r in rows)
assert all(r['CAMPO01'] == 'USDA SR28' and r['CAMPO64'] == 'SR28' for r in rows)
assert all(r['CAMPO07'] > 0 and 0 < r['CAMPO08'] <= 1 and r['CAMPO05'] == 1 for r in rows)
print('ok')
)"),
                                     {Shipped(QStringLiteral("TlIngredSA.Dbf"))});
    EXPECT_EQ(out.trimmed(), "ok");
}

TEST(ShippedCatalogue, IndexHasBothTagsAndTheKeyTagWalksEveryKey) {
    const QString cdx = Shipped(QStringLiteral("TlIngredSA.CDX"));
    const QByteArray tags = RunProgram(QStringLiteral("index_dump"),
                                       {QStringLiteral("--type"), QStringLiteral("char"), cdx});
    EXPECT_TRUE(tags.contains("CLAVE")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("NOMBRE")) << tags.toStdString();
    // One line per key. Without trimmed() the last line break would add an empty entry and the
    // count would be 8790.
    const QList<QByteArray> keys = RunProgram(QStringLiteral("index_dump"),
                                              {QStringLiteral("--type"), QStringLiteral("num"),
                                               cdx, QStringLiteral("CLAVE")})
                                       .trimmed()
                                       .split('\n');
    ASSERT_EQ(keys.size(), 8789);
    for (int i = 0; i < keys.size(); ++i) {
        // The key is the text before the first blank. Text that is no number reads as 0, which
        // cannot equal i + 1, so it fails too.
        ASSERT_EQ(keys[i].split(' ').value(0).toDouble(), i + 1) << keys[i].toStdString();
    }
}

// Salted butter, raw apple with skin and raw white long-grain rice carry SR's values,
// rounded to their fields, with their Spanish names, base units and exchange groups.
TEST(ShippedCatalogue, SpotChecksAgainstSr28) {
    if (!HaveSr28()) GTEST_FAIL() << "no SR28 folder at " << Sr28Dir().toStdString();
    // The order of `cols` matters: column i is checked against field 11 + i, so the 34 columns
    // cover CAMPO11 to CAMPO44. CAMPO65 holds the SR number that pairs a row with its source line.
    // An empty SR cell must be an empty field, not 0. Values are rounded as decimals to the
    // field's own number of places, halves up: with two places 0.125 becomes 0.13, where Python's
    // round() would give 0.12.
    const QByteArray out = RunPython(QStringLiteral(R"(
import csv, sys, dbfread
from decimal import Decimal, ROUND_HALF_UP
cols = ['ENERC_KCAL_208', 'WATER_255', 'PROCNT_203', 'FAT_204', 'FASAT_606', 'FAMS_645',
        'FAPU_646', 'CHOLE_601', 'CHOCDF_205', 'SUGAR_269', 'FIBTG_291', 'STARCH_209',
        'VITA_RAE_320', 'VITA_IU_318', 'THIA_404', 'RIBF_405', 'VITB6A_415', 'VITB12_418',
        'VITC_401', 'FOL_417', 'PANTAC_410', 'NIA_406', 'TOCPHA_323', 'CA_301', 'CU_312',
        'FE_303', 'K_306', 'MG_304', 'MN_315', 'NA_307', 'P_305', 'SE_317', 'ZN_309', 'ALC_221']
table = dbfread.DBF(sys.argv[1], encoding='cp1252')
dec = {f.name: f.decimal_count for f in table.fields}
rows = {r['CAMPO65']: r for r in table}
sr = {r['ndb_no']: r for r in csv.DictReader(open(sys.argv[2] + '/foods.csv', encoding='utf-8'))}
expect = {
    '01001': ('Mantequilla salada', 'cucharada', 14.2, 'Grasas'),
    '09003': ('Manzana cruda con piel', 'pieza', 182.0, 'Frutas'),
    '20044': ('Arroz blanco de grano largo regular, crudo, enriquecido', 'taza', 185.0,
              'Cereal'),
}
for ndb, (name, unit, grams, group) in expect.items():
    r, s = rows[ndb], sr[ndb]
    got = (r['CAMPO03'], r['CAMPO06'], r['CAMPO07'], r['CAMPO45'])
    assert got == (name, unit, grams, group), (ndb, got)
    assert r['CAMPO66'] == s['long_desc'][:80] and r['CAMPO08'] == 1 - int(s['refuse_pct']) / 100
    for i, col in enumerate(cols):
        field = 'CAMPO%02d' % (11 + i)
        if s[col] == '':
            assert r[field] is None, (ndb, field, r[field])
            continue
        q = Decimal(1).scaleb(-dec[field])
        want = float(Decimal(s[col]).quantize(q, rounding=ROUND_HALF_UP))
        assert r[field] == want, (ndb, field, r[field], want)
print('ok')
)"),
                                     {Shipped(QStringLiteral("TlIngredSA.Dbf")), Sr28Dir()});
    EXPECT_EQ(out.trimmed(), "ok");
}

}  // namespace
