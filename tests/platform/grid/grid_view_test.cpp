// What a grid shows around its rows: a found row in the middle, captions whole, the focus
// back on a cell after its message.
#include <QLineEdit>

#include "grid_fixture.h"
#include "platform/notify/notifier.h"
#include "platform/rows/b_array_server.h"

namespace {

using grid_testing::GridWindow;
using grid_testing::MakeNamesTable;

TEST(GridView, ARowFoundOutOfViewShowsInTheMiddle) {
    QTemporaryDir dir;
    QStringList names;
    // Zero padding to three digits makes name order equal record order, so "N150" is row 150;
    // unpadded, "N20" would sort after "N150".
    for (int i = 0; i < 300; ++i) names << QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0'));
    xbase::DbServer db(MakeNamesTable(dir.path(), names), xbase::DbServer::Share::kShared);
    ASSERT_TRUE(db.SetOrder(QStringLiteral("NOMBRE")).ok());
    GridWindow w;
    w.grid->Use(&db, {1, 2}, true);
    // Each key lies far from the one before it (row 150, then 299, then 20), so its row is out of
    // view when it is sought.
    for (const char* key : {"N150", "N299", "N020"}) {
        ASSERT_TRUE(db.Seek(xbase::Value(QString::fromLatin1(key))));
        // The seek moves only the server. The grid takes the record as its current row at the
        // redraw, so the index is read after it.
        w.grid->Redraw();
        const QModelIndex current = w.grid->currentIndex();
        ASSERT_EQ(w.Text(current.row(), 0), QString::fromLatin1(key));
        const QRect shown = w.grid->visualRect(current);
        const int middle = w.grid->viewport()->height() / 2;
        if (QString::fromLatin1(key) == QLatin1String("N299")) {
            // The last row cannot come higher than the bottom of the view.
            EXPECT_GE(shown.top(), middle) << key;
        } else {
            // One row height of slack, as the row need not sit on the middle to the pixel.
            EXPECT_LE(std::abs(shown.center().y() - middle), shown.height()) << key;
        }
    }
    // A row already in view stays where it is.
    const QModelIndex next = w.grid->model()->index(w.grid->currentIndex().row() + 1, 0);
    // The current row is N020 in the middle, so N021 just below it is in view. Centring it again
    // would shift its top by about a row.
    const int top = w.grid->visualRect(next).top();
    ASSERT_TRUE(db.Seek(xbase::Value(w.Text(next.row(), 0))));
    w.grid->Redraw();
    EXPECT_EQ(w.grid->visualRect(next).top(), top);
}

TEST(GridView, NoCaptionIsCutByAWidthGivenInPixels) {
    GridWindow w;
    grid::bArrayServer rows({{xbase::Value(1.0)}}, {{QStringLiteral("NUMERO"), 'N', 3, 0}});
    w.grid->Use(&rows, {}, false);
    // The caption breaks into two lines, and 20 pixels would cut both. The column must end up
    // wider than its second line, whatever width was asked for.
    w.grid->AddColumn(1, QString::fromUtf8("Número de\r\nla Comida"))->SetWidth(20);
    w.grid->Recalculate();
    const QFontMetrics fm(w.grid->CaptionView().font);
    EXPECT_GT(w.grid->columnWidth(0), fm.horizontalAdvance(QString::fromUtf8("la Comida")));
    // `rows` is declared after `w` and so is destroyed first; the grid lets go of it while it
    // still exists. The cast picks the overload, since Use also takes a table server.
    w.grid->Use(static_cast<grid::RowSource*>(nullptr));
}

// Takes the focus as a message box does while it is shown.
class BoxLikeNotifier : public notify::RecordingNotifier {
public:
    explicit BoxLikeNotifier(QWidget* elsewhere) : m_elsewhere(elsewhere) {}
    notify::Answer Show(const QString& text, const QString& caption, notify::Icon icon,
                        notify::Buttons buttons) override {
        // The focus leaves the grid before the message is recorded, so the grid has to bring it
        // back itself.
        m_elsewhere->setFocus();
        return RecordingNotifier::Show(text, caption, icon, buttons);
    }

private:
    QWidget* m_elsewhere;
};

TEST(GridView, TheFocusComesBackToTheCellAfterItsMessage) {
    GridWindow w;
    auto* other = new QLineEdit(&w.window);
    other->setGeometry(0, 230, 100, 20);
    other->show();
    BoxLikeNotifier notifier(other);
    grid::bArrayServer rows({{xbase::Value(1.0)}, {xbase::Value(2.0)}},
                            {{QStringLiteral("CANT"), 'N', 5, 0}});
    w.grid->Use(&rows, {}, true);
    w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    w.window.activateWindow();
    // QApplication::focusWidget() answers for the active window only, so the checks below need
    // this window active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.grid->setFocus();
    w.grid->setCurrentIndex(w.grid->model()->index(1, 0));
    // Letters are no number for CANT, so the edit of row 1 is refused with one message and the row
    // keeps its 2.
    w.Type(QStringLiteral("abc"));
    w.Enter();
    // Enter has already run the queued end of the edit; this further pass runs what that end may
    // have posted, before the focus is read.
    QApplication::processEvents();
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), w.grid);
    EXPECT_EQ(w.grid->currentIndex(), w.grid->model()->index(1, 0));
    EXPECT_EQ(rows.rows()[1][0], xbase::Value(2.0));
    w.grid->Use(static_cast<grid::RowSource*>(nullptr));
}

}  // namespace
