// The start mends what a failed or killed writer, or another program, left of the menu
// tables: a bag damaged in one byte or not the table's own is made again from the table's
// tags, one whose key leads to a record the table does not have is rebuilt, a record cut
// short at the end of the table is cut off, each with a line in the program's log; "Menús"
// then lists, loads and saves the menu as before. What cannot be mended is told once,
// naming the table.
#include "menus/menu_window_fixture.h"

#include <functional>

#include <QTemporaryDir>

#include "data/schema.h"
#include "data/schema_fields.h"
#include "platform/xbase/db_server.h"
#include "table_holder.h"
#include "test_support.h"

namespace {

using testing_support::IndexDump;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// Fills menu "M1" through the window: 150 g of the solid food for breakfast and 250 ml of the
// liquid for lunch.
void TypeMenu(PANTMENU* w) {
    auto* name = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CMENU")));
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("M1"));
    w->TCOMIDADET()->setCurrentIndex(0);
    grid::bBrowser* breakfast = w->MealPage(1)->ODBALIMENTOS();
    MenuWindowTest_EditCell(breakfast, 0, 0, QStringLiteral("Prueba solido"));
    MenuWindowTest_EditCell(breakfast, 0, 1, QStringLiteral("150"));
    w->TCOMIDADET()->setCurrentIndex(1);
    grid::bBrowser* lunch = w->MealPage(2)->ODBALIMENTOS();
    MenuWindowTest_EditCell(lunch, 0, 0, QStringLiteral("Prueba liquido"));
    MenuWindowTest_EditCell(lunch, 0, 1, QStringLiteral("250"));
}

PANTMENU* OpenMenus(StartedProgram& program) {
    program.shell()->menu()->Choose(26686);
    DrainEvents();
    return dynamic_cast<PANTMENU*>(gui::Window::Of(program.shell()->OMENUS.data()));
}

// Where a text stands in the file's bytes (-1 when it does not).
int64_t Find(const QByteArray& bytes, const char* text) { return bytes.indexOf(text); }

// What the engine makes of the dishes' bag as it stands: false when it cannot be opened or
// walked, lacks the tag the menu window orders the dishes by, or a key is not its record's.
bool BagSound(const QString& file) {
    xbase::DbServer t;
    if (!t.Open(file, xbase::DbServer::Share::kShared, true).ok()) return false;
    if (!t.SetOrder(QStringLiteral("Principal")).ok()) return false;
    auto checks = t.OrderCheck();
    if (!checks.ok()) return false;
    for (const auto& c : *checks) {
        if (!c.sound()) return false;
    }
    return true;
}

class DamagedFilesStart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_data.isValid() && m_logs.isValid());
        StartedProgram first(m_data.path());
        first.Start();
        menu_fixture::WriteMeals({QStringLiteral("Desayuno"), QStringLiteral("Comida"),
                                  QStringLiteral("Cena")});
        menu_fixture::AppendFoods(first.File(QStringLiteral("Personal.DBF")));
        FILLINGREDS();
        PANTMENU* w = OpenMenus(first);
        ASSERT_NE(w, nullptr);
        PressButton(w, "NUEVO");
        TypeMenu(w);
        PressButton(w, "PBCANCELAR");  // saves, then the list
        ASSERT_EQ(w->NNUMMENU, 1);
        PressButton(w, "PBCANCELAR");  // closes the window
        first.End();
        m_sound = ReadFileBytes(File(QStringLiteral("MenuDetail.CDX")));
        ASSERT_FALSE(m_sound.isEmpty());
    }

    QString File(const QString& name) const { return QDir(m_data.path()).filePath(name); }

    // Starts the program on the folder with an empty log in its own folder; opens "Menús",
    // checks that it lists menu M1 and loads its dishes (`breakfast` grams of the first), and
    // ends. Returns the log's text and, in `told`, the messages the start showed.
    QString StartAndUseMenus(QStringList* told = nullptr, double breakfast = 150) {
        for (const QString& name : QDir(m_logs.path()).entryList(QDir::Files)) {
            QFile::remove(QDir(m_logs.path()).filePath(name));
        }
        qputenv("TALVENORA_LOGDIR", QFile::encodeName(m_logs.path()));
        {
            StartedProgram program(m_data.path());
            program.Start();
            if (told) *told = program.notifier().texts();
            EXPECT_TRUE(told || program.notifier().entries().empty())
                << program.notifier().texts().join(u'|').toStdString();
            PANTMENU* w = OpenMenus(program);
            EXPECT_TRUE(told || w);
            if (w && !told) {
                EXPECT_EQ(w->BRTABLA()->model()->rowCount(), 1);
                w->BRTABLA()->setCurrentIndex(w->BRTABLA()->model()->index(0, 1));
                PressButton(w, "SELECCIONA");
                EXPECT_TRUE(w->LFORMA);
                EXPECT_EQ(w->CMENU(), QStringLiteral("M1"));
                const grid::Row first = w->ASERVIDORES[0]->rows()[0];
                EXPECT_EQ(first[meal_row::kPlatillo - 1].string().trimmed(),
                          QStringLiteral("Prueba solido"));
                EXPECT_EQ(first[meal_row::kCantidad - 1].number(), breakfast);
                const grid::Row lunch = w->ASERVIDORES[1]->rows()[0];
                EXPECT_EQ(lunch[meal_row::kCantidad - 1].number(), 250);
                PressButton(w, "PBCANCELAR");
            }
            program.End();
        }
        qunsetenv("TALVENORA_LOGDIR");
        QString log;
        for (const QString& name : QDir(m_logs.path()).entryList(QDir::Files)) {
            log += QString::fromLatin1(ReadFileBytes(QDir(m_logs.path()).filePath(name)));
        }
        return log;
    }

    // Starts the program, opens menu M1, types `grams` for its breakfast dish and saves it
    // with "&Guardar": nothing is told, and the window goes back to the list.
    void SaveBreakfast(double grams) {
        StartedProgram program(m_data.path());
        program.Start();
        PANTMENU* w = OpenMenus(program);
        ASSERT_NE(w, nullptr);
        w->BRTABLA()->setCurrentIndex(w->BRTABLA()->model()->index(0, 1));
        PressButton(w, "SELECCIONA");
        w->TCOMIDADET()->setCurrentIndex(0);
        MenuWindowTest_EditCell(w->MealPage(1)->ODBALIMENTOS(), 0, 1, QString::number(grams));
        PressButton(w, "PBGUARDAR");
        EXPECT_TRUE(program.notifier().entries().empty())
            << program.notifier().texts().join(u'|').toStdString();
        EXPECT_FALSE(w->LMODIFICADO);
        PressButton(w, "PBCANCELAR");
        PressButton(w, "PBCANCELAR");
        program.End();
    }

    QTemporaryDir m_data;
    QTemporaryDir m_logs;
    QByteArray m_sound;  // MenuDetail.CDX as the save left it
};

TEST_F(DamagedFilesStart, ABagDamagedInOneByteIsMadeAgainWithALineInTheLog) {
    struct Place {
        const char* name;
        std::function<int64_t(const QByteArray&)> offset;
        char byte;
    };
    const Place places[] = {
        {"the root of the tag directory", [](const QByteArray&) { return int64_t(2); }, '\x7f'},
        {"the tag's name", [](const QByteArray& b) { return Find(b, "PRINCIPAL") + 1; }, 'X'},
        {"the tag's key", [](const QByteArray& b) { return Find(b, "NUMERO") + 2; }, 'X'},
        {"the first byte", [](const QByteArray&) { return int64_t(0); }, '\xff'},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        QByteArray damaged = m_sound;
        const qsizetype at = qsizetype(place.offset(damaged));
        ASSERT_GE(at, 0);
        ASSERT_NE(damaged[at], place.byte);
        damaged[at] = place.byte;
        WriteFileBytes(File(QStringLiteral("MenuDetail.CDX")), damaged);
        ASSERT_FALSE(BagSound(File(QStringLiteral("MenuDetail.DBF"))));

        const QString log = StartAndUseMenus();
        EXPECT_TRUE(log.contains(QStringLiteral("Índice \"MenuDetail.CDX\" de \"MenuDetail.DBF\" "
                                                 "hecho de nuevo")))
            << log.toStdString();
        EXPECT_TRUE(BagSound(File(QStringLiteral("MenuDetail.DBF"))));
    }
}

TEST_F(DamagedFilesStart, AForeignBagInPlaceOfTheTablesIsMadeAgain) {
    struct Foreign {
        const char* name;
        QString file;
    };
    const Foreign foreign[] = {
        {"the menu master's bag", File(QStringLiteral("MenuMaster.CDX"))},
        {"another program's bag", testing_support::DamagedDir() +
                                      QStringLiteral("/keys_in_order.cdx")},
    };
    for (const Foreign& f : foreign) {
        SCOPED_TRACE(f.name);
        WriteFileBytes(File(QStringLiteral("MenuDetail.CDX")), ReadFileBytes(f.file));
        const QString log = StartAndUseMenus();
        EXPECT_TRUE(log.contains(QStringLiteral("Índice \"MenuDetail.CDX\" de \"MenuDetail.DBF\" "
                                                 "hecho de nuevo")))
            << log.toStdString();
        EXPECT_TRUE(BagSound(File(QStringLiteral("MenuDetail.DBF"))));
    }
}

TEST_F(DamagedFilesStart, ARecordCutShortAtTheEndIsCutOffWithALineInTheLog) {
    const QString table = File(QStringLiteral("MenuDetail.DBF"));
    QByteArray bytes = ReadFileBytes(table);
    const int headerLength = uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8;
    const int recordLength = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    ASSERT_EQ(bytes.size(), headerLength + 2 * recordLength + 1);
    // A third record whose write stopped half-way: the end-of-file mark overwritten, half a
    // record after the second.
    bytes.chop(1);
    bytes.append(bytes.mid(headerLength, recordLength / 2));
    WriteFileBytes(table, bytes);

    const QString log = StartAndUseMenus();
    EXPECT_TRUE(log.contains(QStringLiteral("Registro incompleto al final de \"MenuDetail.DBF\" "
                                             "cortado")))
        << log.toStdString();
    const QByteArray after = ReadFileBytes(table);
    EXPECT_EQ(after.size(), headerLength + 2 * recordLength + 1);
    EXPECT_EQ(after.back(), '\x1a');
    EXPECT_EQ(after.left(after.size() - 1), bytes.left(headerLength + 2 * recordLength));
}

// A bag whose key leads to a record the table does not have, or to another record, as one
// byte changed in the tag's leaf leaves it (a torn or stray write): the start rebuilds it
// with a line in the log and tells nothing; the menu then loads and saves, and another reader
// lists one key per dish, each with its own record.
TEST_F(DamagedFilesStart, AKeyLeadingToAnotherRecordIsRebuiltAndTheMenuSavesAgain) {
    // The tag's one leaf follows the bag's header, the tag directory and the tag's header; its
    // entries start 24 bytes in, one every "bytes per entry" (the leaf header's last byte),
    // each beginning with its record number's low byte. Breakfast is record 1, lunch 2.
    const qsizetype leaf = 0xA00;
    const int entryBytes = uint8_t(m_sound[leaf + 23]);
    const auto recordByte = [&](int entry) { return leaf + 24 + entry * entryBytes; };
    ASSERT_EQ(m_sound[recordByte(0)], '\x01');
    ASSERT_EQ(m_sound[recordByte(1)], '\x02');
    struct Stray {
        const char* name;
        int entry;
        char record;
        const char* logged;
    };
    const Stray strays[] = {
        // The first key the table's open meets: the bag, not the table, is at fault.
        {"breakfast's key leads past the table", 0, '\xfe',
         "Índice \"MenuDetail.CDX\" de \"MenuDetail.DBF\" hecho de nuevo"},
        {"lunch's key leads past the table", 1, '\xfe',
         "Índice de \"MenuDetail.DBF\" reconstruido"},
        {"breakfast's key leads to no record", 0, '\x00',
         "Índice de \"MenuDetail.DBF\" reconstruido"},
        {"breakfast's key leads to lunch", 0, '\x02', "Índice de \"MenuDetail.DBF\" reconstruido"},
    };
    double grams = 150;
    for (const Stray& stray : strays) {
        SCOPED_TRACE(stray.name);
        QByteArray damaged = m_sound;
        damaged[recordByte(stray.entry)] = stray.record;
        WriteFileBytes(File(QStringLiteral("MenuDetail.CDX")), damaged);
        ASSERT_FALSE(BagSound(File(QStringLiteral("MenuDetail.DBF"))));

        const QString log = StartAndUseMenus(nullptr, grams);
        EXPECT_TRUE(log.contains(QString::fromUtf8(stray.logged))) << log.toStdString();
        grams += 25;
        SaveBreakfast(grams);
        EXPECT_TRUE(BagSound(File(QStringLiteral("MenuDetail.DBF"))));
        // index_dump reads the bag alone: each key (menu 1, meal, order) and its record.
        EXPECT_EQ(IndexDump(File(QStringLiteral("MenuDetail.CDX")), "char", "PRINCIPAL"),
                  QStringList({QStringLiteral("     1 1 1 1"), QStringLiteral("     1 2 1 2")}));
        xbase::DbServer lines(File(QStringLiteral("MenuDetail.DBF")),
                              xbase::DbServer::Share::kShared, true);
        ASSERT_TRUE(lines.GoTo(1));
        EXPECT_EQ(lines.FieldGet(menu_line_field::kCantidad.position).number(), grams);
    }
}

// Another copy of the program holds the table: its bag cannot be made again now, and the
// start says so once, naming the table.
TEST_F(DamagedFilesStart, ADamagedBagOfATableAnotherCopyHoldsIsToldOnce) {
    TableHolder holder;
    ASSERT_TRUE(holder.Hold(File(QStringLiteral("MenuDetail.DBF")), QStringLiteral("shared")));
    QByteArray damaged = m_sound;
    damaged[2] = '\x7f';
    WriteFileBytes(File(QStringLiteral("MenuDetail.CDX")), damaged);
    QStringList told;
    (void)StartAndUseMenus(&told);
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("La tabla \"MenuDetail.DBF\" no se puede usar: "
                                                  "su índice está dañado")))
        << told[0].toStdString();
    ASSERT_TRUE(holder.Release());
    // The first start with the table free mends it.
    const QString log = StartAndUseMenus();
    EXPECT_TRUE(log.contains(QStringLiteral("Índice \"MenuDetail.CDX\" de \"MenuDetail.DBF\" "
                                             "hecho de nuevo")))
        << log.toStdString();
}

}  // namespace
