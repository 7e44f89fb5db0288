/*
 * Runs each save again and again on the same starting files, allowing one more write each time
 * before the disk reports that it is full. While the save answers that it was refused, the records
 * and indexes of its tables must match what they held before; the run ends at the first attempt
 * that succeeds. The fixture builds the tables in a temporary directory and makes it the current
 * one, because the saves open their tables by relative name. The write limit is global, so it is
 * set just before a save and lifted right after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/schema.h"
#include "data/table_builders.h"
#include "menus/week/core/week_store.h"
#include "platform/core/file.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "purchasing/core/price_save.h"
#include "purchasing/core/supplier_form.h"
#include "table_rows.h"

// The supplier and week saves on a disk that fills up at each of their writes in turn: a
// save answered "not saved" leaves every record of its tables as it was, and the first that
// finds room saves whole.
namespace {

using xbase::DbServer;

class SaveFaultTable : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        // Must come before the first table is built, or the files would land in the directory the
        // tests were started from.
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        for (ProgramTable t : {ProgramTable::kTlSemana, ProgramTable::kTlSamSemana}) {
            ASSERT_TRUE(BuildTable(TableLayoutOf(t)).ok());
        }
        ASSERT_TRUE(BuildTable(TableLayoutOf(ProgramTable::kProveedores)).ok());
        for (ProgramTable t : {ProgramTable::kPrecios, ProgramTable::kPersonal,
                               ProgramTable::kTlRecetasMast, ProgramTable::kTlRecetasIng}) {
            ASSERT_TRUE(BuildTable(TableLayoutOf(t)).ok());
        }
        {
            // An ingredient used by a recipe of 2 portions, 250 g each, costing 5.00 each.
            DbServer p(TableFile(ProgramTable::kPersonal)),
                m(TableFile(ProgramTable::kTlRecetasMast)), l(QStringLiteral("TlRecetasIng.DBF"));
            ASSERT_TRUE(p.Append().ok());
            ASSERT_TRUE(p.FieldPut(2, xbase::Value(20001.0)).ok());
            // The price per 100 g that the new price of 3 replaces, matching the row's
            // originalPer100 of 1 in the re-costing case.
            ASSERT_TRUE(p.FieldPut(79, xbase::Value(1.0)).ok());
            ASSERT_TRUE(p.Append().ok());
            ASSERT_TRUE(p.FieldPut(2, xbase::Value(40001.0)).ok());
            ASSERT_TRUE(p.Unlock().ok());
            ASSERT_TRUE(m.Append().ok());
            ASSERT_TRUE(m.FieldPut(1, xbase::Value(40001.0)).ok());
            ASSERT_TRUE(m.FieldPut(7, xbase::Value(2.0)).ok());
            ASSERT_TRUE(m.FieldPut(71, xbase::Value(250.0)).ok());
            ASSERT_TRUE(m.FieldPut(72, xbase::Value(5.0)).ok());
            ASSERT_TRUE(m.Unlock().ok());
            ASSERT_TRUE(l.Append().ok());
            ASSERT_TRUE(l.FieldPut(1, xbase::Value(40001.0)).ok());
            ASSERT_TRUE(l.FieldPut(u"RICVEING", xbase::Value(20001.0)).ok());
            // With 400 g for 2 portions, the rise from 1 to 3 per 100 g adds 2 × 400 / 100 / 2 =
            // 4.00 to each portion, so that save has a recipe to write as well as the price.
            ASSERT_TRUE(l.FieldPut(u"PESONETO", xbase::Value(400.0)).ok());
            ASSERT_TRUE(l.Unlock().ok());
        }
        {
            DbServer t(TableFile(ProgramTable::kProveedores));
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(u"NUMERO", xbase::Value(1.0)).ok());
            // A supplier has a short name: the save refuses one without.
            ASSERT_TRUE(t.FieldPut(u"NCORTO", xbase::Value(QStringLiteral("ABARROTES"))).ok());
            ASSERT_TRUE(t.FieldPut(u"Direccion", xbase::Value(QStringLiteral("Calle 1"))).ok());
            ASSERT_TRUE(t.Unlock().ok());
        }
        // Two of the saves, the new supplier and the new week, are handed this table, so it needs
        // its first contents before they run.
        ASSERT_TRUE(
            BuildTable(TableLayoutOf(ProgramTable::kTalvenoraSA), WriteFirstGeneralData).ok());
    }
    // Runs before the members are destroyed, so the process has left the temporary directory when
    // QTemporaryDir removes it. Some systems refuse to delete a current directory.
    void TearDown() override { QDir::setCurrent(m_previous); }

    // Turns the tables into text that can be compared: a line with the record count, then the
    // rows. It also checks each index, since a refused save could leave the records right and an
    // index out of step with them.
    QStringList Contents(const QStringList& files) {
        QStringList out;
        for (const QString& file : files) {
            DbServer t(file, DbServer::Share::kShared, true);
            (void)t.SetOrder(0);
            out << file + QStringLiteral(" %1").arg(t.LastRec());
            out << TableRows(t);
            auto checks = t.OrderCheck();
            // A failed check gives an empty list below, which would pass unnoticed without this
            // line.
            EXPECT_TRUE(checks.ok());
            for (const auto& c : checks.value_or({})) EXPECT_TRUE(c.sound() && c.keys == c.records);
        }
        return out;
    }

    QTemporaryDir m_dir;
    QString m_previous;
    notify::RecordingNotifier m_notifier;
};

struct Case {
    const char* name;
    // The tables compared after a refusal. Other files a save touches are put back between
    // attempts but not compared.
    QStringList files;
    // One save on servers opened anew; true when saved.
    std::function<bool()> save;
};

TEST_F(SaveFaultTable, EachSaveRefusedByAFullDiskLeavesItsTablesAsTheyWere) {
    const Case cases[] = {
        {"an edited supplier with longer memos",
         {TableFile(ProgramTable::kProveedores)},
         [] {
             // Record 1 is edited from what was read, and the save gets both the edited form and
             // the loaded one. The new texts are longer than the stored ones, so they do not fit
             // in the old space.
             DbServer t(TableFile(ProgramTable::kProveedores));
             SupplierForm loaded;
             if (t.GoTo(1)) loaded = ReadSupplier(t);
             SupplierForm form = loaded;
             form.name = QStringLiteral("Abarrotes del Centro");
             form.address = QStringLiteral("Avenida Juárez 100\nColonia Centro\nOaxaca");
             form.notes = QString(300, u'x');
             return SaveSupplier(t, 1, form, loaded, nullptr).answer.saved();
         }},
        {"a new supplier",
         {TableFile(ProgramTable::kProveedores)},
         [] {
             DbServer t(TableFile(ProgramTable::kProveedores)),
                 general(TableFile(ProgramTable::kTalvenoraSA));
             SupplierForm form;
             form.shortName = QStringLiteral("NUEVO");
             form.notes = QStringLiteral("entrega los lunes");
             // Record number 0 asks for a new supplier, and the empty form stands for what was
             // loaded.
             return SaveSupplier(t, 0, form, {}, &general).answer.saved();
         }},
        {"a new price re-costing a recipe",
         {QStringLiteral("Precios.DBF"), TableFile(ProgramTable::kPersonal),
          TableFile(ProgramTable::kTlRecetasMast)},
         [] {
             DbServer prices(QStringLiteral("Precios.DBF")),
                 lines(QStringLiteral("TlRecetasIng.DBF")),
                 recipes(TableFile(ProgramTable::kTlRecetasMast)),
                 personal(TableFile(ProgramTable::kPersonal));
             std::vector<PriceRow> rows(1);
             PriceRow& r = rows[0];
             r.key = 20001;
             r.supplier = 1;
             r.price = 30;
             r.unit = QStringLiteral("Kg");
             r.quantity = 1;
             r.per100 = 3;
             r.originalPer100 = 1;
             r.modified = true;
             r.slots[0] = PriceSlot{1, 30, QStringLiteral("Kg"), 1, 3, QString()};
             // The catalogue may be null here because ingredient 20001 is kept in the personal
             // table.
             const PriceSaveResult result =
                 SavePriceRows(rows, {&prices, &lines, &recipes, nullptr, &personal});
             // Refused: the row is still to be saved.
             if (result.report.contains(u"No se guardó")) {
                 EXPECT_TRUE(rows[0].modified);
             }
             // The refusal is read from the wording of the report. If that message changed, the
             // first attempt would pass for a success and the check on refused below would fail.
             return !result.report.contains(u"No se guardó");
         }},
        {"a new week",
         {TableFile(ProgramTable::kTlSemana), QStringLiteral("TLSAMSEMANA.DBF")},
         [] {
             DbServer weeks(TableFile(ProgramTable::kTlSemana)),
                 days(QStringLiteral("TLSAMSEMANA.DBF")),
                 general(TableFile(ProgramTable::kTalvenoraSA));
             WeekStore store(weeks, days, &general);
             // A week number of 0 is what makes this save a new week.
             qint64 week = 0;
             grid::Rows rows;
             for (int d = 1; d <= 7; ++d) {
                 rows.push_back({xbase::Value(d), xbase::Value(d), xbase::Value(QStringLiteral("Menú %1").arg(d))});
             }
             return store.Save(week, QStringLiteral("Semana uno"), rows, {}).saved();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied once per case, so a case starts from what the last successful save of the case
        // before it left. Journal files are left out, so a restore never writes one back.
        std::map<QString, QByteArray> pristine;
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile f(m_dir.filePath(name));
            if (!name.endsWith(u".jnl") && f.open(QIODevice::ReadOnly)) pristine[name] = f.readAll();
        }
        bool done = false;
        int refused = 0;
        // The limit of 200 only keeps a save that never succeeds from looping forever; reaching it
        // fails the check on done.
        for (int writes = 0; writes < 200 && !done; ++writes) {
            SCOPED_TRACE(writes);
            // Each attempt starts from the same bytes, so that neither leftovers of a refused
            // attempt nor its partial writes change where the next one fails.
            for (const auto& [name, bytes] : pristine) {
                QFile f(m_dir.filePath(name));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                ASSERT_EQ(f.write(bytes), bytes.size());
            }
            // Read before the limit is set, so that only the save can use up the allowed writes.
            const QStringList before = Contents(c.files);
            auto budget = std::make_shared<core::WriteBudget>();
            budget->writes = writes;
            budget->diskFull = true;
            core::CrashAfterWrites(budget);
            done = c.save();
            // Lifted at once, or the next restore would fail on a full disk as well.
            core::CrashAfterWrites(nullptr);
            if (!done) {
                ++refused;
                EXPECT_EQ(Contents(c.files), before);
            }
        }
        EXPECT_TRUE(done);
        // Proves that the full disk really struck. A save whose writes escaped the limit would
        // succeed at the first attempt and test nothing.
        EXPECT_GT(refused, 0);
    }
}

}  // namespace
