#pragma once

#include <initializer_list>

#include <QLineEdit>
#include <QString>

#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "grid_cell_typing.h"
#include "menus/menu_window/menureps.h"
#include "menus/menu_window_fixture.h"
#include "platform/grid/b_browser.h"
#include "platform/xbase/db_server.h"
#include "recipes/precetas.h"
#include "recorded_reports.h"

// A kitchen worked through its windows with every printed report recorded: the started
// program of MenuWindowTest (meal types Desayuno, Comida and Cena, the menu fixture's foods),
// the organisation's report header, and helpers that type a recipe, print a menu report and
// read a figure back from its table.
class KitchenWindowsTest : public MenuWindowTest {
protected:
    void SetUp() override {
        MenuWindowTest::SetUp();
        SetKitchenReportHeader();
        m_recorded.Install();
    }
    void TearDown() override { m_recorded.Restore(); }

    // The recipe window as "&Recetas" of the main window opens it.
    PRECETAS* Recipes() {
        program.shell()->PRECETAS();
        DrainEvents();
        return dynamic_cast<PRECETAS*>(gui::Window::Of(program.shell()->ORECETAS.data()));
    }

    // One line of a recipe as typed: the ingredient's name, the quantity, and the unit (empty:
    // the base unit the pick gives).
    struct TypedLine {
        const char16_t* ingredient;
        const char16_t* quantity;
        const char16_t* unit;
    };

    // A new recipe `name` of `portions`, raw, its lines typed into the grid in step 1, saved.
    static void SaveRecipe(PRECETAS* r, const QString& name, int portions,
                           std::initializer_list<TypedLine> lines) {
        PressButton(r, "PNUEVO");
        qobject_cast<QLineEdit*>(r->Control(QStringLiteral("CNOMBRE")))->setText(name);
        r->SetCATEGORIA(9);
        r->SetNPORCION(portions);
        r->SetCOCINADO(QStringLiteral("Crudo"));
        grid::bBrowser* g = r->DBINGRED();
        int row = 0;
        for (const TypedLine& line : lines) {
            TypeCell(g, row, 1, QString::fromUtf16(line.ingredient));
            TypeCell(g, row, 2, QString::fromUtf16(line.quantity));
            if (*line.unit) TypeCell(g, row, 3, QString::fromUtf16(line.unit));
            TypeCell(g, row, 5, QStringLiteral("1"));
            TypeCell(g, row, 6, QString::number(row + 1));
            ++row;
        }
        DrainEvents();
        PressButton(r, "PGUARDAREDITAR");
    }

    // Supplier `number` with its short name (and full name), offered by the pick lists at once.
    void AddSupplier(int number, const QString& shortName, const QString& name = {}) {
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(program.File(TableFile(ProgramTable::kProveedores))).ok());
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(u"NUMERO", number).ok());
        ASSERT_TRUE(t.FieldPut(u"NCorto", shortName).ok());
        if (!name.isEmpty()) {
            ASSERT_TRUE(t.FieldPut(u"Nombre", name).ok());
        }
        ASSERT_TRUE(t.Close().ok());
        GDBPROVEEDORES = OpenSharedTable(TableFile(ProgramTable::kProveedores),
                                         QStringLiteral("NUMERO"))
                             .value();
        LLENAPROVEEDORES();
    }

    // Report n of the menu window, as pdftotext reads it; `diners` typed for breakfast when
    // given.
    QString PrintMenu(PANTMENU* w, int n, const QString& name, const QString& diners = {}) {
        w->TCOMIDADET()->setCurrentIndex(w->TCOMIDADET()->count() - 1);
        grid::bBrowser* g = w->OPAGREPORTES()->DBREPORTES();
        g->setCurrentIndex(g->model()->index(n - 1, 0));
        const size_t before = m_recorded.models.size();
        PressAnsweringDiners(w, "PIMPRIME", "PCONTINUAR", diners);
        EXPECT_EQ(m_recorded.models.size(), before + 1)
            << program.notifier().texts().join(u'|').toStdString();
        return m_recorded.LastPdfText(name);
    }

    // Field `field` of the first record of `table` whose `keyField` is `key` (and whose
    // `alsoField`, when given, is `also`), read from the file.
    double Stored(ProgramTable table, const char16_t* keyField, double key, const char16_t* field,
                  const char16_t* alsoField = nullptr, double also = 0) {
        xbase::DbServer t;
        EXPECT_TRUE(
            t.Open(program.File(TableFile(table)), xbase::DbServer::Share::kShared, true).ok());
        for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
            if (t.FieldGet(QStringView(keyField)).number() != key) continue;
            if (alsoField && t.FieldGet(QStringView(alsoField)).number() != also) continue;
            return t.FieldGet(QStringView(field)).number();
        }
        ADD_FAILURE() << "no record " << key << " in " << TableFile(table).toStdString();
        return -1;
    }

    RecordedReports m_recorded;
};
