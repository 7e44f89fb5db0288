// A window laid out by a template follows its size: the grids take the room, the controls
// around them keep their places beside them.
#include "shell/window_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"

namespace {

// Two lists stacked with a label between them, a search edit with its label and two buttons
// below, a button at the right of the lists (multi-line edits stand in for grids).
const gui::DialogTemplate kForm = {
    "Form",
    "Form",
    300,
    200,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "MULTILINEEDIT", "UPPER", "", 4, 4, 240, 80},
        {101, "FIXEDTEXT", "BETWEEN", "Procesos", 4, 88, 60, 10},
        {102, "MULTILINEEDIT", "LOWER", "", 4, 100, 240, 70},
        {103, "FIXEDTEXT", "SEARCHLABEL", "Buscar", 4, 180, 30, 12},
        {104, "SINGLELINEEDIT", "SEARCH", "", 36, 180, 80, 12},
        {105, "PUSHBUTTON", "CLOSE", "Terminar", 190, 178, 50, 14},
        {106, "PUSHBUTTON", "SIDE", "Nuevo", 250, 10, 44, 14},
    },
};

TEST(WindowLayout, GridsTakeTheRoomAndTheControlsAroundThemKeepTheirPlaces) {
    auto* w = new gui::DataWindow(nullptr, &kForm);
    GrowGridsWithWindow(*w, {{"UPPER", 0.6}, {"LOWER", 0.4}});
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const auto at = [w](const char* name) {
        return w->Control(QString::fromLatin1(name))->geometry();
    };
    struct Place {
        const char* name;
        QRect before;
    };
    std::vector<Place> places;
    for (const char* n : {"UPPER", "BETWEEN", "LOWER", "SEARCHLABEL", "SEARCH", "CLOSE", "SIDE"}) {
        places.push_back({n, at(n)});
    }
    const QSize gained(120, 100);
    w->resize(w->size() + gained);
    QApplication::processEvents();
    ASSERT_EQ(w->size(), w->sizeHint() + gained);
    const auto before = [&places](const char* name) {
        for (const Place& p : places) {
            if (qstrcmp(p.name, name) == 0) return p.before;
        }
        return QRect();
    };
    // The upper list grows by 60 of the 100, the lower moves by 60 and grows by 40.
    EXPECT_EQ(at("UPPER"), before("UPPER").adjusted(0, 0, 120, 60));
    EXPECT_EQ(at("BETWEEN"), before("BETWEEN").translated(0, 60));
    EXPECT_EQ(at("LOWER"), before("LOWER").adjusted(0, 60, 120, 100));
    // Below: the search stays at the left, the button goes to the right; beside: right.
    EXPECT_EQ(at("SEARCHLABEL"), before("SEARCHLABEL").translated(0, 100));
    EXPECT_EQ(at("SEARCH"), before("SEARCH").translated(0, 100));
    EXPECT_EQ(at("CLOSE"), before("CLOSE").translated(120, 100));
    EXPECT_EQ(at("SIDE"), before("SIDE").translated(120, 0));
    delete w;
}

}  // namespace
