// A grid over a table server, driven with keys and the mouse.
#include <QLineEdit>
#include <QScrollBar>

#include "grid_fixture.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/table_source.h"
#include "platform/notify/notifier.h"

namespace {

using grid_testing::ColumnOnDisk;
using grid_testing::GridWindow;
using grid_testing::MakeNamesTable;

// Record n holds the n-th name and the amount 10 × n. By name the rows are Higo (6), Kiwi (4),
// Lima (7), Mango (5), Manzana (2), Pera (1), Uva (3). The tests below lean on both orders: row 0
// is record 6 in name order, but record 1 in record order.
const QStringList kNames = {"Pera", "Manzana", "Uva", "Kiwi", "Mango", "Higo", "Lima"};

// Gives each test a table of its own on disk, a shared server on it in name order, and a focused
// grid bound to that server. Tests may therefore edit, append and delete without touching each
// other's data.
class TableGrid : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = MakeNamesTable(m_dir.path(), kNames);
        ASSERT_TRUE(m_db.Open(m_path).ok());  // shared, in the first tag: NOMBRE
        m_w.grid->Use(&m_db);
        m_w.grid->setFocus();
    }
    // The setting is static and holds for every server in the process. Left on, it would hide
    // deleted records in the tests that run later.
    void TearDown() override { xbase::DbServer::SetDeleted(false); }

    // Reads the model and not the screen, so rows scrolled out of view count too.
    QStringList ShownNames() const {
        QStringList out;
        for (int r = 0; r < m_w.grid->model()->rowCount(); ++r) out << m_w.Text(r, 0);
        return out;
    }

    // Members are destroyed from last to first: the grid goes before the server it shows, and the
    // server before the directory that holds its file.
    QTemporaryDir m_dir;
    QString m_path;
    xbase::DbServer m_db;
    GridWindow m_w;
};

TEST_F(TableGrid, ShowsTheRecordsInTheServersOrder) {
    EXPECT_EQ(ShownNames(), (QStringList{"Higo", "Kiwi", "Lima", "Mango", "Manzana", "Pera", "Uva"}));
    EXPECT_EQ(m_w.grid->ColumnCount(), 2);
    EXPECT_EQ(m_w.grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(m_w.Text(0, 1), QStringLiteral("60.00"));  // Higo is record 6
    ASSERT_TRUE(m_db.SetOrder(0).ok());
    // The new order shows in the grid once it is refreshed; SetOrder alone is a call on the
    // server.
    m_w.grid->Refresh();
    EXPECT_EQ(ShownNames(), kNames);
}

TEST_F(TableGrid, ASoftSeekMovesTheCurrentRow) {
    struct Case {
        const char* text;
        qint64 recNo;  // 0: no current row (beyond the last name)
    };
    // A soft seek stops at the first name not less than the text. "Man" begins both Mango and
    // Manzana and gives Mango, as g comes before z; "Mb" passes both and gives Pera; the empty
    // text gives the first name, Higo. "kiwi" finds nothing because lower case sorts after every
    // capital.
    const Case cases[] = {{"Man", 5}, {"Manz", 2}, {"Mb", 1}, {"", 6}, {"Zz", 0}, {"kiwi", 0}, {"Kiwi", 4}};
    for (const Case& c : cases) {
        m_db.Seek(xbase::Value(QString::fromUtf8(c.text).trimmed()), true);
        m_w.grid->Redraw();
        EXPECT_EQ(m_w.grid->CurrentRecNo(), c.recNo) << c.text;
    }
    // Moving in the grid moves the server.
    m_db.Seek(xbase::Value(QStringLiteral("Higo")), true);
    m_w.grid->Redraw();
    // From Higo in row 0 the key goes to Kiwi in row 1, and the server has to follow to record 4.
    QTest::keyClick(m_w.grid, Qt::Key_Down);
    EXPECT_EQ(m_w.grid->CurrentRecNo(), 4);
    EXPECT_EQ(m_db.RecNo(), 4);
    EXPECT_EQ(m_db.FieldGet(1).string().trimmed(), QStringLiteral("Kiwi"));
}

TEST_F(TableGrid, TypingInASearchEditMovesTheListAndNeverFilters) {
    // The catalogue windows' search: every change seeks the trimmed text softly, then redraws.
    QLineEdit search(&m_w.window);
    // The server is moved first, then the grid redraws from where it stands; redrawn before the
    // seek, the list would lag one letter behind.
    QObject::connect(&search, &QLineEdit::textChanged, [this](const QString& text) {
        m_db.Seek(xbase::Value(text.trimmed()), true);
        m_w.grid->Redraw();
    });
    search.show();
    const struct {
        const char* typed;
        // The edit gathers the text "Manzx". "M", "Ma" and "Man" stay on Mango, "Manz" reaches
        // Manzana, and "Manzx" sorts after Manzana, so the seek goes on to Pera.
        const char* current;
    } steps[] = {{"M", "Mango"}, {"a", "Mango"}, {"n", "Mango"}, {"z", "Manzana"}, {"x", "Pera"}};
    for (const auto& step : steps) {
        QTest::keyClicks(&search, QString::fromUtf8(step.typed));
        const int row = m_w.grid->currentIndex().row();
        EXPECT_EQ(m_w.Text(row, 0), QString::fromUtf8(step.current)) << step.typed;
        // A search moves the current row and leaves all 7 rows in the list.
        EXPECT_EQ(m_w.grid->model()->rowCount(), 7);
    }
}

// A row keeps standing for its record until the grid is refreshed, even when an edit changes the
// key it is sorted by. The amounts typed before and after the refresh show which record row 0
// stood for each time.
TEST_F(TableGrid, TypingEditsTheRecordOfTheRowAfterTheListWasResorted) {
    m_w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    // Row 0 is Higo (record 6). Rename it so that it sorts last.
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 0));
    m_w.Type(QStringLiteral("Zarza"));
    ASSERT_TRUE(m_w.grid->IsEditing());
    m_w.Enter();
    EXPECT_FALSE(m_w.grid->IsEditing());
    // Not re-sorted yet: row 0 still stands for record 6, shown with its new name.
    EXPECT_EQ(m_w.Text(0, 0), QStringLiteral("Zarza"));
    // Edit the amount of row 0 before the re-sort: it lands in record 6.
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 1));
    m_w.Type(QStringLiteral("7.5"));
    m_w.Enter();
    // The refresh sorts anew: record 6, now Zarza, goes from the first row to the last, and Kiwi
    // moves up to row 0.
    m_w.grid->Refresh();
    EXPECT_EQ(ShownNames(), (QStringList{"Kiwi", "Lima", "Mango", "Manzana", "Pera", "Uva", "Zarza"}));
    // After the re-sort row 0 is Kiwi (record 4).
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 1));
    m_w.Type(QStringLiteral("1"));
    m_w.Enter();
    EXPECT_EQ(ColumnOnDisk(m_path, 1),
              (QStringList{"Pera", "Manzana", "Uva", "Kiwi", "Mango", "Zarza", "Lima"}));
    // 7.5 is in record 6 and 1 in record 4. Had row 0 changed its record as soon as the name was
    // written, both amounts would have gone to record 4.
    EXPECT_EQ(ColumnOnDisk(m_path, 2), (QStringList{"10", "20", "30", "1", "50", "7.5", "70"}));
}

TEST_F(TableGrid, AnEditOfARecordAnotherHoldsIsRefusedWithAMessage) {
    notify::RecordingNotifier notes;
    // A second server on the same file plays the other user. It lives to the end of the test, so
    // its lock on record 6 holds during the whole edit.
    xbase::DbServer other(m_path);
    ASSERT_TRUE(other.RLock(6).ok());  // Higo, row 0
    m_w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 1));
    m_w.Type(QStringLiteral("5"));
    m_w.Enter();
    ASSERT_EQ(notes.entries().size(), 1u);
    // Index 5 is record 6, read from disk, so the check does not depend on what the grid shows.
    EXPECT_EQ(ColumnOnDisk(m_path, 2)[5], QStringLiteral("60"));
}

TEST_F(TableGrid, TextThatIsNoNumberIsRefusedAndTheFieldKeepsItsValue) {
    notify::RecordingNotifier notes;
    m_w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(1, 1));
    // The letter opens the editor like any other key. The text is judged when the edit ends, and
    // the message has to quote it.
    m_w.Type(QStringLiteral("x1"));
    m_w.Enter();
    ASSERT_EQ(notes.texts().size(), 1);
    EXPECT_TRUE(notes.texts()[0].contains(QStringLiteral("x1")));
    EXPECT_EQ(ColumnOnDisk(m_path, 2)[3], QStringLiteral("40"));  // Kiwi
}

TEST_F(TableGrid, AReadOnlyGridOpensNoEditor) {
    m_w.grid->SetEditable(false);
    // The mode that opens an editor on a key is set after the grid is made read-only, and must not
    // undo that. A double click is tried as the second way in.
    m_w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(1, 0));
    m_w.Type(QStringLiteral("abc"));
    EXPECT_FALSE(m_w.grid->IsEditing());
    QTest::mouseDClick(m_w.grid->viewport(), Qt::LeftButton, {}, m_w.CellCentre(1, 0));
    EXPECT_FALSE(m_w.grid->IsEditing());
}

TEST_F(TableGrid, DeletedRecordsAreHiddenWhileHidingIsOn) {
    {
        xbase::DbServer other(m_path);
        // RLock and Delete act on the current record, so GoTo comes first; && stops at the first
        // step that fails.
        ASSERT_TRUE(other.GoTo(4) && other.RLock().ok() && other.Delete().ok());  // Kiwi
        ASSERT_TRUE(other.Unlock().ok());
    }
    xbase::DbServer::SetDeleted(true);
    m_w.grid->Refresh();
    QApplication::processEvents();
    m_w.grid->repaint();
    EXPECT_EQ(ShownNames(), (QStringList{"Higo", "Lima", "Mango", "Manzana", "Pera", "Uva"}));
}

TEST_F(TableGrid, AppendsAndDeletesThroughTheGrid) {
    xbase::DbServer::SetDeleted(true);
    // In record order the appended record comes last, so record 8 is row 7.
    ASSERT_TRUE(m_db.SetOrder(0).ok());
    m_w.grid->Refresh();
    ASSERT_TRUE(m_w.grid->Append().ok());
    EXPECT_EQ(m_w.grid->model()->rowCount(), 8);
    EXPECT_EQ(m_w.grid->CurrentRecNo(), 8);
    // The grid's Append has left the server on the new record, so the name is written there.
    ASSERT_TRUE(m_db.FieldPut(1, xbase::Value(QStringLiteral("Nuevo"))).ok());
    ASSERT_TRUE(m_db.Unlock().ok());
    m_w.grid->Redraw();
    EXPECT_EQ(m_w.Text(7, 0), QStringLiteral("Nuevo"));
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(2, 0));  // Uva
    ASSERT_TRUE(m_w.grid->Delete().ok());
    m_w.grid->repaint();
    QApplication::processEvents();
    EXPECT_EQ(ShownNames(), (QStringList{"Pera", "Manzana", "Kiwi", "Mango", "Higo", "Lima", "Nuevo"}));
    xbase::DbServer check(m_path, xbase::DbServer::Share::kShared, true);
    // Deleting only marks the record. It leaves the list because hiding is on, but a fresh server
    // can still go to record 3 and find the mark.
    ASSERT_TRUE(check.GoTo(3));
    EXPECT_TRUE(check.Deleted());
}

TEST_F(TableGrid, GoBottomStandsOnTheLastShownRecord) {
    {
        xbase::DbServer other(m_path);
        ASSERT_TRUE(other.GoTo(3) && other.RLock().ok() && other.Delete().ok());  // Uva: last by name
        ASSERT_TRUE(other.Unlock().ok());
    }
    xbase::DbServer::SetDeleted(true);
    m_w.grid->Refresh();
    // With Uva hidden the last row by name is Pera, record 1. The server must stand there too, and
    // not on the deleted record 3.
    ASSERT_TRUE(m_w.grid->GoBottom());
    EXPECT_EQ(m_w.grid->CurrentRecNo(), 1);  // Pera
    EXPECT_EQ(m_db.RecNo(), 1);
    ASSERT_TRUE(m_w.grid->GoTop());
    EXPECT_EQ(m_w.grid->CurrentRecNo(), 6);
}

TEST_F(TableGrid, SuspendedGridDoesNotFollowTheServerUntilReset) {
    m_w.grid->SuspendNotification();
    ASSERT_TRUE(m_db.SetOrder(0).ok());
    ASSERT_TRUE(m_db.Append(false).ok());
    // While suspended, even an explicit Refresh leaves the 7 old rows, though the table has a new
    // order and an eighth record. ResetNotification alone then catches up with both the row count
    // and the server's position.
    m_w.grid->Refresh();
    EXPECT_EQ(m_w.grid->model()->rowCount(), 7);
    m_w.grid->ResetNotification();
    EXPECT_EQ(m_w.grid->model()->rowCount(), 8);
    EXPECT_EQ(m_w.grid->CurrentRecNo(), 8);
}

TEST_F(TableGrid, LosingTheFocusWritesTheOpenEdit) {
    QLineEdit elsewhere(&m_w.window);
    elsewhere.show();
    m_w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    m_w.grid->activateWindow();
    m_w.grid->setFocus();
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(2, 1));  // Lima, record 7
    m_w.Type(QStringLiteral("3"));
    ASSERT_TRUE(m_w.grid->IsEditing());
    // No Enter is sent: moving the focus to another control must by itself end the edit and write
    // record 7.
    elsewhere.setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(m_w.grid->IsEditing());
    EXPECT_EQ(ColumnOnDisk(m_path, 2)[6], QStringLiteral("3"));
}

}  // namespace
