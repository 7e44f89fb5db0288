/*
 * Drives the supplier window of a started program with mouse clicks and key strokes, then checks
 * the screen, the table files and the shared pick lists. The fixture starts a program for the
 * test, writes supplier rows straight to the table where needed, and only then opens the window
 * through the shell. What was saved is read back through a separate handle on the same file, so a
 * check sees the stored record and not the window's copy of it. The notifier collects messages and
 * hands out prepared answers: an answer has to be scripted before the action that asks, and old
 * texts cleared before new ones are counted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTest>

#include "data/lookup_lists.h"
#include "data/shared_servers.h"
#include "platform/grid/b_browser.h"
#include "platform/xbase/db_server.h"
#include "purchasing/bprvbrowser.h"
#include "purchasing/pproveedores.h"
#include "purchasing/precios.h"
#include "data/lock_rule.h"
#include "platform/gui/menu.h"
#include "platform/notify/notifier.h"
#include "shell/standard_shell_window.h"
#include "shell/unsaved_edits.h"
#include "started_program.h"
#include "test_support.h"

namespace {

// A freshly started program already has one supplier, "*Omisión", in record 1. The first supplier
// a test adds, by hand or through the window, therefore lands in record 2, and the record numbers
// used below count from there.
class PProveedoresTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The wait between lock attempts is replaced by one that does nothing, so a test where
        // another handle holds a record does not spend real time. The hook outlives the fixture,
        // so the previous one is kept and put back in TearDown.
        m_savedPause = SetLockPause([](int) {});
        m_program.Start();
    }
    void TearDown() override { SetLockPause(m_savedPause); }

    QString Table() const { return m_program.File(QStringLiteral("Proveedores.DBF")); }

    // Suppliers written straight into the table before the window opens.
    void AddSuppliers(std::initializer_list<std::pair<int, const char*>> rows) {
        // Rows are appended in the order given, whatever their numbers, and the counter NUMPROV is
        // left alone. A supplier saved later through the window can thus get a lower number than
        // one written here: after {7, "ZETA"} the new "BETA" gets 2. A failed ASSERT leaves only
        // this helper; the test itself goes on.
        xbase::DbServer t;
        ASSERT_TRUE(t.Open(Table()).ok());
        for (const auto& [number, name] : rows) {
            ASSERT_TRUE(t.Append().ok());
            ASSERT_TRUE(t.FieldPut(u"NUMERO", number).ok());
            ASSERT_TRUE(t.FieldPut(u"NCorto", QString::fromUtf8(name)).ok());
            ASSERT_TRUE(t.Unlock().ok());
        }
        ASSERT_TRUE(t.Close().ok());
    }

    // The result is null when the shell's slot holds no supplier window, so callers assert on it
    // before use. The events are drained first so that the window has finished opening.
    PPROVEEDORES* Open() {
        m_program.shell()->PPROVEEDORES();
        DrainEvents();
        return dynamic_cast<PPROVEEDORES*>(m_program.shell()->OPROVEEDORES.data());
    }

    // The button must be visible, so pressing one that belongs to the other view fails here. The
    // click may destroy the window, as "PTERMINAR" does from the list, so w is not touched after
    // it.
    static void Press(PPROVEEDORES* w, const char* button) {
        auto* b = qobject_cast<QPushButton*>(w->Control(QLatin1String(button)));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        DrainEvents();
    }
    // Text goes in as key strokes, so input masks and length limits act on it, which setting the
    // value directly need not show. The window is activated first because a widget gets the focus
    // only in the active window. Nothing is cleared beforehand: the keys add to what the edit
    // already holds.
    static void Type(PPROVEEDORES* w, const char* edit, const QString& text) {
        QWidget* e = w->Control(QLatin1String(edit));
        ASSERT_NE(e, nullptr) << edit;
        QApplication::setActiveWindow(e->window());
        e->setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendPostedEvents();
        QTest::keyClicks(e, text);
    }
    static QString Shown(PPROVEEDORES* w, const char* edit) {
        return w->ControlValue(QLatin1String(edit)).toString();
    }
    // The short names the list shows, top to bottom, and the one of the current row.
    static QStringList ListedNames(PPROVEEDORES* w) {
        QStringList names;
        QAbstractItemModel* m = w->browser()->model();
        for (int r = 0; r < m->rowCount(); ++r) names << m->index(r, 1).data().toString();
        return names;
    }
    static QString CurrentName(PPROVEEDORES* w) {
        const QModelIndex i = w->browser()->currentIndex();
        // With no current row the answer is an empty string, which is how a search that found
        // nothing appears.
        return i.isValid() ? w->browser()->model()->index(i.row(), 1).data().toString() : QString();
    }
    // Takes the physical record number, not the supplier's NUMERO; the two are equal only by the
    // way a test fills the table. The value keeps the blanks that pad the field, so callers trim
    // it unless the padding is what they check. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    xbase::Value Stored(int64_t recNo, const char16_t* field) {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(Table(), xbase::DbServer::Share::kShared, true).ok());
        EXPECT_TRUE(t.GoTo(recNo));
        return t.FieldGet(QStringView(field));
    }

    QStringList StoredNames() const {
        xbase::DbServer t;
        EXPECT_TRUE(t.Open(Table(), xbase::DbServer::Share::kShared, true).ok());
        QStringList names;
        // Walks the records by number with no index set, so the names come in the order they were
        // appended, not sorted as in the list.
        for (int64_t r = 1; r <= t.LastRec(); ++r) {
            t.GoTo(r);
            names << t.FieldGet(QStringView(u"NCorto")).string().trimmed();
        }
        (void)t.Close();
        return names;
    }

    StartedProgram m_program;
    LockPause m_savedPause;
};

// Follows one supplier through a save, a foreign reader and a second edit. The form shows number 0
// until the save gives the real one, and the twelve letters typed as short name are stored as the
// eight the field holds.
TEST_F(PProveedoresTest, ANewSupplierIsNumberedWhenSavedWithItsTextsCutAndItsRfcUnformatted) {
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), QStringLiteral("Proveedores"));
    EXPECT_EQ(ListedNames(w), QStringList{QStringLiteral(u"*Omisión")});
    Press(w, "PNUEVO");
    ASSERT_TRUE(w->InFormView());
    EXPECT_EQ(Shown(w, "CNUMPROVEEDOR"), QStringLiteral("0"));
    Type(w, "CNOMBRE_CORTO", QStringLiteral("ABCDEFGHIJKL"));
    Type(w, "CRFC", QStringLiteral("abcd123456xyz"));
    // The mask turns the letters to capitals and supplies both dashes. They are for display only:
    // the table gets the thirteen characters without them.
    EXPECT_EQ(Shown(w, "CRFC"), QStringLiteral("ABCD-123456-XYZ"));
    Type(w, "CNOMBRE", QStringLiteral("Abarrotes del Centro"));
    Type(w, "CDIRECCION", QStringLiteral("Calle 5 de Mayo 12"));
    // Return has to start a new line inside this edit instead of acting on the form. The break has
    // two shapes afterwards: CR LF in the memo file and a single LF when the form shows it again.
    QTest::keyClick(w->Control(QStringLiteral("CDIRECCION")), Qt::Key_Return);
    qobject_cast<QPlainTextEdit*>(w->Control(QStringLiteral("CDIRECCION")))
        ->insertPlainText(QStringLiteral(u"Colonia Centro, Mérida"));
    Type(w, "CDATOSADICIONALES", QStringLiteral("Entrega martes y viernes"));
    Press(w, "PACEPTAR");
    EXPECT_FALSE(w->InFormView());

    EXPECT_EQ(Stored(2, u"NUMERO").number(), 2);
    EXPECT_EQ(Stored(2, u"NCorto").string(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(Stored(2, u"RFC").string().trimmed(), QStringLiteral("ABCD123456XYZ"));
    xbase::DbServer general;
    ASSERT_TRUE(general.Open(m_program.File(QStringLiteral("TalvenoraSA.DBF"))).ok());
    // The counter equals the number just given out. It is compared again after the edit below,
    // which must not draw another number.
    EXPECT_EQ(general.FieldGet(u"NUMPROV").number(), 2);
    EXPECT_EQ(ListedNames(w),
              (QStringList{QStringLiteral(u"*Omisión"), QStringLiteral("ABCDEFGH")}));

    // Another reader finds the memo texts in "Proveedores.FPT".
    const QByteArray out = testing_support::RunPython(
        QStringLiteral(
            "import sys, json, dbf\n"
            "t = dbf.Table(sys.argv[1], codepage='cp1252')\n"
            "t.open(dbf.READ_ONLY)\n"
            "print(json.dumps([[int(r.numero), r.direccion, r.dadicional] for r in t]))\n"),
        {Table()});
    // If the script fails, its output is not JSON and the array comes out empty, so the size check
    // stops the test before rows[1] is read and prints what came out.
    const QJsonArray rows = QJsonDocument::fromJson(out).array();
    ASSERT_EQ(rows.size(), 2) << out.toStdString();
    EXPECT_EQ(rows[1].toArray()[0].toInt(), 2);
    EXPECT_EQ(rows[1].toArray()[1].toString(),
              QStringLiteral(u"Calle 5 de Mayo 12\r\nColonia Centro, Mérida"));
    EXPECT_EQ(rows[1].toArray()[2].toString(), QStringLiteral("Entrega martes y viernes"));

    // Opened again, the form shows what was stored; a change keeps the number.
    Press(w, "PEDITAR");
    EXPECT_EQ(Shown(w, "CNUMPROVEEDOR"), QStringLiteral("2"));
    EXPECT_EQ(Shown(w, "CRFC"), QStringLiteral("ABCD-123456-XYZ"));
    EXPECT_EQ(Shown(w, "CDIRECCION"),
              QStringLiteral(u"Calle 5 de Mayo 12\nColonia Centro, Mérida"));
    Type(w, "CCONTACTO", QStringLiteral("Rosa"));
    Press(w, "PACEPTAR");
    EXPECT_EQ(Stored(2, u"NUMERO").number(), 2);
    EXPECT_EQ(Stored(2, u"Contacto").string().trimmed(), QStringLiteral("Rosa"));
    EXPECT_EQ(general.FieldGet(u"NUMPROV").number(), 2);
}

// A refused save must leave the form open and the table unchanged to the byte; the same form is
// then corrected and saved.
TEST_F(PProveedoresTest, ASupplierNeedsAShortNameAndKeepsItsNamesWithoutBlanksAround) {
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    const QByteArray table = testing_support::ReadFileBytes(Table());
    Press(w, "PNUEVO");
    // Three blanks count as no name, since the short name is judged without the blanks around it.
    Type(w, "CNOMBRE_CORTO", QStringLiteral("   "));
    Type(w, "CNOMBRE", QStringLiteral("Abarrotes del Centro"));
    Press(w, "PACEPTAR");
    EXPECT_EQ(m_program.notifier().texts(),
              QStringList{QStringLiteral(u"Debe indicar el nombre corto del proveedor")});
    EXPECT_TRUE(w->InFormView());
    EXPECT_EQ(testing_support::ReadFileBytes(Table()), table);

    // Tab in a multi-line text goes on to the next control, as in every other edit.
    Type(w, "CDIRECCION", QStringLiteral("Calle 5"));
    // A plain text edit by default takes Tab as a character, which would show up as a difference
    // in the text compared next.
    QTest::keyClick(w->Control(QStringLiteral("CDIRECCION")), Qt::Key_Tab);
    EXPECT_EQ(Shown(w, "CDIRECCION"), QStringLiteral("Calle 5"));

    m_program.notifier().clear();
    // This replaces the whole text, including the three blanks typed earlier, and brings in blanks
    // on both sides for the save to remove. " ALFA " becomes four letters, padded on the right to
    // the field's eight.
    w->SetControlValue(QStringLiteral("CNOMBRE_CORTO"), QStringLiteral(" ALFA "));
    w->SetControlValue(QStringLiteral("CNOMBRE"), QStringLiteral("  Abarrotes del Centro "));
    Press(w, "PACEPTAR");
    EXPECT_TRUE(m_program.notifier().texts().isEmpty());
    EXPECT_EQ(Stored(2, u"NCorto").string(), QStringLiteral("ALFA    "));
    EXPECT_EQ(Stored(2, u"Nombre").string().trimmed(), QStringLiteral("Abarrotes del Centro"));
    // The check above trims both ends and would hide a leading blank, so the raw value is looked
    // at as well.
    EXPECT_TRUE(Stored(2, u"Nombre").string().startsWith(u'A'));
}

// "GRANOS" takes record 2, so the supplier saved here is record 3.
TEST_F(PProveedoresTest, TheRfcTakesWhatIsTypedAfterTabAndIsClearedBySelectingAllAndDeleting) {
    AddSuppliers({{2, "GRANOS"}});
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "PNUEVO");
    Type(w, "CNOMBRE_CORTO", QStringLiteral("GRAN"));
    QWidget* rfc = w->Control(QStringLiteral("CRFC"));
    QTest::keyClick(w->Control(QStringLiteral("CNOMBRE_CORTO")), Qt::Key_Tab);
    QCoreApplication::sendPostedEvents();
    // Keys sent to a widget reach it even without the focus, so this check is what proves that Tab
    // leads from the short name to the RFC.
    ASSERT_EQ(QApplication::focusWidget(), rfc);
    QTest::keyClicks(rfc, QStringLiteral("gran010203abc"));
    EXPECT_EQ(Shown(w, "CRFC"), QStringLiteral("GRAN-010203-ABC"));
    Press(w, "PACEPTAR");
    EXPECT_EQ(Stored(3, u"RFC").string().trimmed(), QStringLiteral("GRAN010203ABC"));

    // Opened again: Ctrl+A and Backspace leave the mask empty, and so it is stored.
    Press(w, "PEDITAR");
    // Nothing was selected after the save, so this also shows that saving leaves the new supplier
    // as the current row.
    ASSERT_EQ(Shown(w, "CNOMBRE_CORTO"), QStringLiteral("GRAN"));
    QTest::keyClick(w->Control(QStringLiteral("CNOMBRE_CORTO")), Qt::Key_Tab);
    QCoreApplication::sendPostedEvents();
    QTest::keyClick(rfc, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(rfc, Qt::Key_Backspace);
    // The emptied mask is four blanks, a dash, six blanks, a dash and three blanks. Trimming
    // removes the outer ones and leaves the two dashes with six blanks between them.
    EXPECT_EQ(Shown(w, "CRFC").trimmed(), QStringLiteral("-      -"));
    Press(w, "PACEPTAR");
    EXPECT_EQ(Stored(3, u"RFC").string().trimmed(), QString());
}

// The memo file is compared too, because the address typed here would go there and not into the
// table. The second "PNUEVO" must start blank, with nothing left over from the cancelled entry.
TEST_F(PProveedoresTest, CancellingLeavesTheTableAndItsMemoFileAsTheyWere) {
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    const QString memo = m_program.File(QStringLiteral("Proveedores.FPT"));
    const QByteArray table = testing_support::ReadFileBytes(Table());
    const QByteArray memos = testing_support::ReadFileBytes(memo);
    Press(w, "PNUEVO");
    Type(w, "CNOMBRE_CORTO", QStringLiteral("NUEVO"));
    Type(w, "CDIRECCION", QStringLiteral("Otra calle"));
    Press(w, "PCANCELAR");
    EXPECT_FALSE(w->InFormView());
    EXPECT_EQ(testing_support::ReadFileBytes(Table()), table);
    EXPECT_EQ(testing_support::ReadFileBytes(memo), memos);
    Press(w, "PNUEVO");
    EXPECT_EQ(Shown(w, "CNOMBRE_CORTO"), QString());
    EXPECT_EQ(Shown(w, "CDIRECCION"), QString());
}

TEST_F(PProveedoresTest, TheSearchStandsOnTheFirstShortNameAtOrAfterTheText) {
    // The numbers run against the alphabet, so a list in number order would not pass for one in
    // name order.
    AddSuppliers({{2, "DULCES"}, {3, "COCO"}, {4, "CARNES"}, {5, "ALFA"}});
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ListedNames(w), (QStringList{QStringLiteral(u"*Omisión"), QStringLiteral("ALFA"),
                                           QStringLiteral("CARNES"), QStringLiteral("COCO"),
                                           QStringLiteral("DULCES")}));
    Type(w, "CBUSCAR", QStringLiteral("CO"));
    EXPECT_EQ(CurrentName(w), QStringLiteral("COCO"));
    // The blanks around the text are dropped. "CB" falls between "CARNES" and "COCO", so the
    // search stands on "COCO"; "B" falls between "ALFA" and "CARNES" and gives "CARNES".
    w->SetCBUSCAR(QStringLiteral("  CB "));
    EXPECT_EQ(CurrentName(w), QStringLiteral("COCO"));
    w->SetCBUSCAR(QStringLiteral("B"));
    EXPECT_EQ(CurrentName(w), QStringLiteral("CARNES"));
    // "&Editar" opens the row the search found.
    Press(w, "PEDITAR");
    EXPECT_EQ(Shown(w, "CNOMBRE_CORTO"), QStringLiteral("CARNES"));
    EXPECT_EQ(Shown(w, "CNUMPROVEEDOR"), QStringLiteral("4"));
    Press(w, "PCANCELAR");
    // A search past the last name leaves no row current: "&Editar" says so and stays.
    w->SetCBUSCAR(QStringLiteral("ZZZ"));
    // Record number 0 means that no row is current.
    ASSERT_EQ(w->browser()->CurrentRecNo(), 0);
    m_program.notifier().clear();
    Press(w, "PEDITAR");
    EXPECT_FALSE(w->InFormView());
    EXPECT_EQ(m_program.notifier().texts(),
              QStringList{QStringLiteral(u"No hay ningún proveedor seleccionado para editar.\n"
                                         u"Para empezar uno, oprima \"Nuevo\".")});
    w->SetCBUSCAR(QString());
    // A double click on a row opens that row.
    BPRVBROWSER* g = w->browser();
    // Rows count from 0 and "*Omisión" comes first, so row 4 is "DULCES". The click falls on a
    // column other than the short name, yet it opens the supplier of that row.
    const QModelIndex dulces = g->model()->index(4, 3);
    const QPoint at = g->visualRect(dulces).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    DrainEvents();
    EXPECT_TRUE(w->InFormView());
    EXPECT_EQ(Shown(w, "CNOMBRE_CORTO"), QStringLiteral("DULCES"));
}

// "BETA" gets number 2 and "ZETA" has 7, so number order and short-name order agree here and the
// list of names reads the same before and after "PTERMINAR".
TEST_F(PProveedoresTest, TerminarRebuildsThePickListsInShortNameOrderOnce) {
    AddSuppliers({{7, "ZETA"}});
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "PNUEVO");
    Type(w, "CNOMBRE_CORTO", QStringLiteral("BETA"));
    Press(w, "PACEPTAR");
    // The price window's lists have the new supplier at once, in number order.
    EXPECT_EQ(GNOMBRESPROV, (QStringList{QStringLiteral(u"*Omisión"), QStringLiteral("BETA    "),
                                         QStringLiteral("ZETA    ")}));
    // The press deletes the window and leaves w dangling; the guarded pointer turns null and can
    // still be asked.
    QPointer<PPROVEEDORES> watch(w);
    Press(w, "PTERMINAR");
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(m_program.shell()->OPROVEEDORES.isNull());
    EXPECT_EQ(GDBPROVEEDORES, nullptr);
    EXPECT_EQ(GNOMBRESPROV, (QStringList{QStringLiteral(u"*Omisión"), QStringLiteral("BETA    "),
                                         QStringLiteral("ZETA    ")}));
    ASSERT_EQ(GPROVEEDORES.size(), 3);
    // Position i in GPROVEEDORES belongs to the name at position i in GNOMBRESPROV: 1 is "BETA"
    // with number 2, and 2 is "ZETA" with number 7.
    EXPECT_EQ(GPROVEEDORES[1].number, 2);
    EXPECT_EQ(GPROVEEDORES[2].number, 7);

    PPROVEEDORES* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ListedNames(again).size(), 3);

    // The price window's supplier combo boxes offer the new supplier.
    m_program.shell()->PRECIOS();
    DrainEvents();
    auto* prices = dynamic_cast<PRECIOS*>(m_program.shell()->OPRECIOS.data());
    ASSERT_NE(prices, nullptr);
    grid::bBrowser* g = prices->BRINGREDIENTES();
    g->setFocus();
    // Model columns count from 0, so 3 is the fourth column, the chosen supplier. Its combo box
    // exists only while the cell is being edited, hence F2 before and EditCommit after the entries
    // are read.
    g->setCurrentIndex(g->model()->index(0, 3));
    QTest::keyClick(g, Qt::Key_F2);
    auto* combo = qobject_cast<QComboBox*>(g->EditControl());
    ASSERT_NE(combo, nullptr);
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    EXPECT_EQ(offered, GNOMBRESPROV);
    g->EditCommit();
}

TEST_F(PProveedoresTest, EveryWayOfClosingLeavesTheWindowOrItsSlotUsable) {
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    // A close request is refused (Close is greyed): the window and its table stay.
    w->frame()->close();
    DrainEvents();
    ASSERT_EQ(m_program.shell()->OPROVEEDORES.data(), w);
    ASSERT_NE(GDBPROVEEDORES, nullptr);
    // Saving a supplier after the refused close shows that the window still works on an open
    // table, beyond the pointers being set.
    Press(w, "PNUEVO");
    Type(w, "CNOMBRE_CORTO", QStringLiteral("DESPUES"));
    Press(w, "PACEPTAR");
    EXPECT_EQ(ListedNames(w).size(), 2);
    // Terminating from the form view only goes back to the list.
    Press(w, "PNUEVO");
    // Called directly because Press insists on a visible button. From the form this call only
    // leaves the form; the window stays in its slot.
    w->PTERMINAR();
    EXPECT_FALSE(w->InFormView());
    ASSERT_EQ(m_program.shell()->OPROVEEDORES.data(), w);
    // Ended from outside (as the main window ends its children).
    w->Destroy();
    DrainEvents();
    EXPECT_TRUE(m_program.shell()->OPROVEEDORES.isNull());
    EXPECT_EQ(GDBPROVEEDORES, nullptr);
    // The pick lists hold "*Omisión" and "DESPUES" on this way out too, although "PTERMINAR" did
    // not close the window.
    EXPECT_EQ(GNOMBRESPROV.size(), 2);
    PPROVEEDORES* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ListedNames(again).size(), 2);
}

TEST_F(PProveedoresTest, ASupplierAnotherUserHoldsIsAMessageAndNothingIsWritten) {
    AddSuppliers({{2, "COCO"}});
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    xbase::DbServer other;
    ASSERT_TRUE(other.Open(Table()).ok());
    // The lock lasts as long as this handle, that is, to the end of the test. Opening the form and
    // typing still work against it; the conflict appears only when "PACEPTAR" tries to write.
    ASSERT_TRUE(other.RLock(2).ok());
    const QByteArray before = testing_support::ReadFileBytes(Table());
    w->SetCBUSCAR(QStringLiteral("COCO"));
    Press(w, "PEDITAR");
    Type(w, "CCONTACTO", QStringLiteral("Luis"));
    Press(w, "PACEPTAR");
    EXPECT_TRUE(w->InFormView());
    EXPECT_EQ(Shown(w, "CCONTACTO"), QStringLiteral("Luis"));
    ASSERT_EQ(m_program.notifier().texts().size(), 1);
    EXPECT_TRUE(m_program.notifier().texts()[0].contains(QStringLiteral("en uso")));
    EXPECT_EQ(testing_support::ReadFileBytes(Table()), before);
}

// The conflict is judged for the whole record: the other copy changes the telephone and this form
// only the contact, and the save is still refused.
TEST_F(PProveedoresTest, ASaveOverAnotherUsersSaveIsRefusedAndKeepsTheEditsOnScreen) {
    AddSuppliers({{2, "COCO"}});
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    w->SetCBUSCAR(QStringLiteral("COCO"));
    Press(w, "PEDITAR");
    Type(w, "CCONTACTO", QStringLiteral("Luis"));
    {
        // Another copy of the program saves the same supplier's telephone meanwhile.
        xbase::DbServer other;
        // This write must come after "PEDITAR", because the form has to hold the supplier as it
        // was before the change.
        ASSERT_TRUE(other.Open(Table()).ok());
        ASSERT_TRUE(other.GoTo(2));
        ASSERT_TRUE(other.RLock().ok());
        ASSERT_TRUE(other.FieldPut(u"Telefono", QStringLiteral("555 0101")).ok());
        ASSERT_TRUE(other.Unlock().ok());
        ASSERT_TRUE(other.Close().ok());
    }
    // Taken after the other copy's save, so a difference could come only from the refused one.
    const QByteArray before = testing_support::ReadFileBytes(Table());
    m_program.notifier().clear();
    Press(w, "PACEPTAR");
    EXPECT_EQ(m_program.notifier().texts(),
              QStringList{QStringLiteral(u"El proveedor fue modificado por otro usuario; vuelva a "
                                         u"cargarlo antes de guardar")});
    EXPECT_TRUE(w->InFormView());
    EXPECT_EQ(Shown(w, "CCONTACTO"), QStringLiteral("Luis"));
    EXPECT_EQ(testing_support::ReadFileBytes(Table()), before);

    // Read again, the supplier saves with both changes.
    Press(w, "PCANCELAR");
    w->SetCBUSCAR(QStringLiteral("COCO"));
    Press(w, "PEDITAR");
    Type(w, "CCONTACTO", QStringLiteral("Luis"));
    m_program.notifier().clear();
    Press(w, "PACEPTAR");
    EXPECT_TRUE(m_program.notifier().texts().isEmpty()) << m_program.notifier().texts().join(u'|').toStdString();
    EXPECT_EQ(Stored(2, u"Contacto").string().trimmed(), QStringLiteral("Luis"));
    // The telephone shows that the second save did not put back the older value from the first
    // reading.
    EXPECT_EQ(Stored(2, u"Telefono").string().trimmed(), QStringLiteral("555 0101"));
}

TEST_F(PProveedoresTest, AnEditedSupplierAsksBeforeTheProgramEnds) {
    AddSuppliers({{7, "ZETA"}});
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "PNUEVO");
    Type(w, "CNOMBRE_CORTO", QStringLiteral("NUEVO"));
    // Ending the program deletes the shell, so a guarded pointer tells whether it is still there.
    QPointer<STANDARDSHELLWINDOW> main(m_program.shell());
    // "Archivo > Salida" of the supplier window: "Cancelar" keeps the program and the form.
    m_program.notifier().ScriptAnswer(notify::Answer::kCancel);
    w->menu()->Choose(26656);
    DrainEvents();
    ASSERT_FALSE(main.isNull());
    EXPECT_TRUE(w->InFormView());
    EXPECT_EQ(Shown(w, "CNOMBRE_CORTO"), QStringLiteral("NUEVO"));
    // Without a short name the save is refused: "Sí" keeps the program too.
    Type(w, "CNOMBRE", QStringLiteral("Abarrotes Omega"));
    qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CNOMBRE_CORTO")))->clear();
    m_program.notifier().ScriptAnswer(notify::Answer::kYes);
    w->menu()->Choose(26656);
    DrainEvents();
    ASSERT_FALSE(main.isNull());
    // The texts were not cleared since the start: one question from the cancelled attempt, one
    // from the second, then the refusal that kept the program open.
    EXPECT_EQ(m_program.notifier().texts(),
              (QStringList{SaveEditsQuestion(), SaveEditsQuestion(),
                           QStringLiteral("Debe indicar el nombre corto del proveedor")}));
    // With a name, "Sí" saves and the program ends.
    Type(w, "CNOMBRE_CORTO", QStringLiteral("OMEGA"));
    m_program.notifier().ScriptAnswer(notify::Answer::kYes);
    w->menu()->Choose(26656);
    DrainEvents();
    EXPECT_TRUE(main.isNull());
    // The window is gone by now, so the file is read directly. "ZETA" was appended before the
    // program's own save, hence its place ahead of "OMEGA"; the text "NUEVO" was replaced before a
    // save succeeded.
    EXPECT_EQ(StoredNames(),
              (QStringList{QStringLiteral(u"*Omisión"), QStringLiteral("ZETA"), QStringLiteral("OMEGA")}));
}

// Answering no closes the window without saving: the question is asked once, the window is deleted
// and the table still holds only its first supplier.
TEST_F(PProveedoresTest, NoAtCierraTodasDropsTheTypedSupplier) {
    PPROVEEDORES* w = Open();
    ASSERT_NE(w, nullptr);
    Press(w, "PNUEVO");
    Type(w, "CNOMBRE_CORTO", QStringLiteral("NUEVO"));
    QPointer<PPROVEEDORES> alive(w);
    m_program.notifier().ScriptAnswer(notify::Answer::kNo);
    w->menu()->Choose(26660);  // "Ventana > Cierra Todas"
    DrainEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(m_program.notifier().texts(), QStringList{SaveEditsQuestion()});
    EXPECT_EQ(StoredNames(), QStringList{QStringLiteral(u"*Omisión")});
}

}  // namespace
