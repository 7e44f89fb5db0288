// Events reaching the window that holds a grid, and the hooks of grid subclasses.
#include <QLineEdit>

#include "grid_fixture.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/rows/b_array_server.h"

namespace {

using xbase::Value;

// A window with a CELLEDIT method, as the catalogue windows have.
class EditingWindow : public gui::DataWindow {
public:
    EditingWindow() : gui::DataWindow(nullptr) {}
    // The event arrives as a pointer inside a QVariant. A missing argument or one of another type
    // gives null, so both uses test it first. The text is read only when the edit has ended.
    QVariant CELLEDIT(const QVariantList& args) {
        auto* e = args.value(0).value<grid::CellEditEvent*>();
        if (e) modes.push_back(e->EditMode);
        if (e && e->EditMode == grid::CellEditEvent::kEditEnded) text = e->EditText();
        return {};
    }
    std::vector<int> modes;
    QString text;
};

// A grid subclass that counts double clicks and focus losses.
class CountingGrid : public grid::bBrowser {
public:
    using grid::bBrowser::bBrowser;
    // Counts, then hands on to the base class, whose answer is returned unchanged.
    bool CELLDOUBLECLICK() override {
        ++doubleClicks;
        return grid::bBrowser::CELLDOUBLECLICK();
    }
    void FOCUSCHANGE(bool gained) override {
        if (!gained) ++losses;
        grid::bBrowser::FOCUSCHANGE(gained);
    }
    int doubleClicks = 0;
    int losses = 0;
};

TEST(GridEvents, CellEditReachesTheWindowsMethod) {
    // Binds the method to its name, through which the grid's event is expected to reach it; the
    // window itself connects no signal.
    gui::DeclareClass<EditingWindow>(QStringLiteral("EDITINGWINDOW"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("CELLEDIT"), &EditingWindow::CELLEDIT);
    auto* w = new EditingWindow;
    grid::bArrayServer rows({{}, {}}, {{QStringLiteral("Nombre"), 'C', 10, 0}});
    auto* g = new CountingGrid(w);
    g->resize(300, 150);
    g->Use(&rows);
    g->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    g->setCurrentIndex(g->model()->index(1, 0));
    // The first key goes to the grid and opens the editor holding "a"; the later keys go to the
    // editor, which exists only from then on.
    QTest::keyClick(g, Qt::Key_A);
    QTest::keyClick(g->EditControl(), Qt::Key_B);
    QTest::keyClick(g->EditControl(), Qt::Key_Return);
    // Enter ends the edit by a call that runs later, so pending events must run before the checks.
    QApplication::processEvents();
    // Two letters and Enter give three calls, the last being the ended edit that fills text.
    EXPECT_EQ(w->modes, (std::vector<int>{1, 5, 3}));
    EXPECT_EQ(w->text, QStringLiteral("ab"));
    EXPECT_EQ(rows.rows()[1][0], Value(QStringLiteral("ab")));
    w->Destroy();
    QApplication::processEvents();
}

TEST(GridEvents, SubclassesHearDoubleClicksAndFocusLoss) {
    QWidget window;
    grid::bArrayServer rows({{Value(QStringLiteral("x"))}}, {{QStringLiteral("Nombre"), 'C', 10, 0}});
    auto* g = new CountingGrid(&window);
    g->setGeometry(0, 0, 300, 150);
    auto* other = new QLineEdit(&window);
    other->setGeometry(0, 160, 100, 20);
    g->Use(&rows);
    g->SetEditable(false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The grid must hold the focus first, or moving it to the line edit would count no loss.
    window.activateWindow();
    g->setFocus();
    QApplication::processEvents();
    const QPoint cell = g->visualRect(g->model()->index(0, 0)).center();
    // Item views take mouse events on their viewport, and visualRect gives its coordinates.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(g->doubleClicks, 1);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(g->losses, 1);
}

}  // namespace
