// Edit events, combo and list values, creation with arguments and the command guard, on
// small test windows built from templates.
#include <stdexcept>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/command_errors.h"
#include "platform/gui/command_router.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/list_boxes.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window_events.h"

namespace {

// Shared by EditsWindow and SilentWindow, so the two differ in their handlers and not in their
// controls. LREPORTES carries the sort style and CATEGORIA does not. FALLA and SIGUE are also the
// names of the methods their buttons run.
const gui::DialogTemplate kEditsForm = {
    "EditsForm", "Edits", 200, 120, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "SINGLELINEEDIT", "CNOMBRE", "", 10, 10, 100, 14, gui::kStyleBorder},
        {101, "SINGLELINEEDIT", "COTRO", "", 10, 30, 100, 14, gui::kStyleBorder},
        {102, "MULTILINEEDIT", "CNOTAS", "", 10, 50, 100, 30, gui::kStyleBorder},
        {103, "COMBOBOX", "CATEGORIA", "", 120, 10, 70, 60, gui::kStyleNone},
        {104, "LISTBOX", "LREPORTES", "", 120, 30, 70, 60, gui::kStyleSort},
        {105, "PUSHBUTTON", "FALLA", "&Falla", 120, 100, 40, 14},
        {106, "PUSHBUTTON", "SIGUE", "&Sigue", 160, 100, 40, 14},
    }};

// What the edit handlers saw: "<method> <control> <text or in/out>".
QStringList g_seen;

// Records edit events in g_seen and offers one button method that throws and one that works.
class EditsWindow : public gui::DataWindow {
public:
    explicit EditsWindow(gui::Window* owner) : DataWindow(owner, &kEditsForm) {}
    QVariant EDITCHANGE(const QVariantList& args) {
        const gui::EditEvent* e = gui::EditEvent::From(args);
        // Text() is already the new text when the event arrives, which the typing test relies on.
        g_seen << QStringLiteral("change %1 %2").arg(e->Name(), e->Text());
        // The control comes as the second argument too.
        EXPECT_EQ(args.value(1).value<QObject*>(), e->Control);
        return {};
    }
    QVariant EDITFOCUSCHANGE(const QVariantList& args) {
        const gui::EditEvent* e = gui::EditEvent::From(args);
        g_seen << QStringLiteral("focus %1 %2").arg(e->Name(),
                                                   e->GotFocus ? QStringLiteral("in")
                                                               : QStringLiteral("out"));
        return {};
    }
    // Throws out of a button handler, to show that the guard around commands catches it before it
    // reaches Qt's event loop.
    void FALLA() { throw std::runtime_error("la cuenta no cuadra"); }
    void SIGUE() { g_seen << QStringLiteral("SIGUE"); }
};

// Declares no event method: its edits' events go nowhere, not to its owner.
class SilentWindow : public gui::DataWindow {
public:
    explicit SilentWindow(gui::Window* owner) : DataWindow(owner, &kEditsForm) {}
};

// Created with extra arguments after its owner.
class WithArgs : public gui::DataWindow {
public:
    // The parameters after the owner must match the types given to CreatableWith in
    // DeclareClasses, in number and order.
    WithArgs(gui::Window* owner, bool editable, int position, QString folder)
        : DataWindow(owner), m_editable(editable), m_position(position),
          m_folder(std::move(folder)) {
        // RouteCommand returns a result code and not the window, so the test reaches the new
        // object through this pointer.
        s_last = this;
    }
    bool m_editable;
    int m_position;
    QString m_folder;
    static inline WithArgs* s_last = nullptr;
};

// Takes its extra arguments as one untyped list, in contrast to WithArgs, whose arguments are
// converted to separate parameters.
class WithList : public gui::DataWindow {
public:
    WithList(gui::Window* owner, const QVariantList& args) : DataWindow(owner), m_args(args) {
        s_last = this;
    }
    QVariantList m_args;
    static inline WithList* s_last = nullptr;
};

// Registers the classes under the names the tests use. EditsWindow gets event and button methods,
// SilentWindow gets none on purpose, and the last two can be created by name: WITHARGS with typed
// arguments, WITHLIST with the plain list.
void DeclareClasses() {
    gui::DeclareClass<EditsWindow>(QStringLiteral("EDITSWINDOW"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("EDITCHANGE"), &EditsWindow::EDITCHANGE)
        .Method(QStringLiteral("EDITFOCUSCHANGE"), &EditsWindow::EDITFOCUSCHANGE)
        .Method(QStringLiteral("FALLA"), &EditsWindow::FALLA)
        .Method(QStringLiteral("SIGUE"), &EditsWindow::SIGUE);
    gui::DeclareClass<SilentWindow>(QStringLiteral("SILENTWINDOW"), QStringLiteral("DATAWINDOW"));
    gui::DeclareClass<WithArgs>(QStringLiteral("WITHARGS"), QStringLiteral("DATAWINDOW"))
        .CreatableWith<bool, int, QString>();
    gui::DeclareClass<WithList>(QStringLiteral("WITHLIST"), QStringLiteral("DATAWINDOW"))
        .Creatable();
}

// Gives each test a fresh application and an active shell window, with an empty event record.
class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        DeclareClasses();
        g_seen.clear();
        m_shell = new gui::ShellWindow();
        m_shell->resize(800, 600);
        m_app.setMainWindow(m_shell);
        m_shell->show();
        QApplication::setActiveWindow(m_shell);
        // Focus events go to controls of the active window, so the focus tests would see nothing
        // if they started before activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_shell));
    }
    void TearDown() override {
        // The handler is global, and the tests install lambdas that refer to their own local
        // lists. It is cleared so that no later error calls one after its list is gone.
        gui::SetCommandErrorHandler({});
        delete m_shell.data();
    }

    // Makes a window owned by the shell and shows it. The shell's deletion in TearDown ends it, so
    // tests do not delete it.
    template <typename W>
    W* Open() {
        auto* w = new W(m_shell);
        w->Show();
        return w;
    }
    // Finds a control by name and casts it; the result is null if the name is unknown or the
    // control is of another class.
    template <typename C>
    static C* Get(gui::Window* w, const char* name) {
        return qobject_cast<C*>(w->Control(QString::fromLatin1(name)));
    }

    gui::App m_app;
    QPointer<gui::ShellWindow> m_shell;
};

TEST_F(WindowEvents, TypingRaisesOneEditChangePerChangeWithTheNewText) {
    auto* w = Open<EditsWindow>();
    auto* name = Get<QLineEdit>(w, "CNOMBRE");
    name->setFocus();
    // Cleared after setFocus, which itself logs a focus event.
    g_seen.clear();
    QTest::keyClicks(name, QStringLiteral("ab"));
    // Backspace is a change as well, so three keys give three events: "a", "ab" and "a" again.
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(g_seen, (QStringList{QStringLiteral("change CNOMBRE a"),
                                   QStringLiteral("change CNOMBRE ab"),
                                   QStringLiteral("change CNOMBRE a")}));
    // A key that changes nothing raises nothing; a text set in code is a change too.
    g_seen.clear();
    QTest::keyClick(name, Qt::Key_Home);
    w->SetControlValue(QStringLiteral("CNOMBRE"), QStringLiteral("xyz"));
    // The same text a second time changes nothing, so the two assignments give one event.
    w->SetControlValue(QStringLiteral("CNOMBRE"), QStringLiteral("xyz"));
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("change CNOMBRE xyz")});

    g_seen.clear();
    auto* notes = Get<QPlainTextEdit>(w, "CNOTAS");
    notes->setFocus();
    // Moving the focus from CNOMBRE to CNOTAS logs events of its own; they are dropped so that
    // just the typed letter counts.
    g_seen.clear();
    QTest::keyClicks(notes, QStringLiteral("z"));
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("change CNOTAS z")});
}

TEST_F(WindowEvents, FocusMovesRaiseEditFocusChangeOutThenIn) {
    auto* w = Open<EditsWindow>();
    Get<QLineEdit>(w, "CNOMBRE")->setFocus();
    g_seen.clear();
    Get<QLineEdit>(w, "COTRO")->setFocus();
    // The edit losing the focus reports before the one gaining it, so a handler can finish with
    // the old field first.
    EXPECT_EQ(g_seen, (QStringList{QStringLiteral("focus CNOMBRE out"),
                                   QStringLiteral("focus COTRO in")}));
    // Focus to a control that is no edit: only the edit that lost it.
    g_seen.clear();
    // A button raises no edit event, so there is no "in" entry to pair with the "out".
    Get<QPushButton>(w, "SIGUE")->setFocus();
    EXPECT_EQ(g_seen, QStringList{QStringLiteral("focus COTRO out")});
}

TEST_F(WindowEvents, EventsReachOnlyTheWindowThatOwnsTheEdit) {
    // The owner declares the handlers; the window holding the edit does not.
    auto* owner = Open<EditsWindow>();
    // Owned by a window that does have the handlers, so an event passed up the chain of owners
    // would land in g_seen.
    auto* silent = new SilentWindow(owner);
    silent->Show();
    auto* name = Get<QLineEdit>(silent, "CNOMBRE");
    name->setFocus();
    g_seen.clear();
    // Covers both kinds of event: the key would raise a change, and the move to COTRO below a
    // focus change.
    QTest::keyClicks(name, QStringLiteral("q"));
    Get<QLineEdit>(silent, "COTRO")->setFocus();
    EXPECT_TRUE(g_seen.isEmpty()) << g_seen.join(u'|').toStdString();
    // And no class of the event's name is ever created.
    EXPECT_FALSE(gui::ClassRegistry::Instance().IsCreatable(QStringLiteral("EDITCHANGE")));
}

TEST_F(WindowEvents, ComboAndListCarryAValueBehindEachText) {
    auto* w = Open<EditsWindow>();
    auto* combo = Get<gui::ComboBox>(w, "CATEGORIA");
    ASSERT_NE(combo, nullptr);
    // A list entry gives a text and its value, while a bare string serves as both. "Sopas"
    // therefore reads back as 3 and "Sin número" as itself.
    combo->FillUsing({QVariantList{QStringLiteral("Postres"), 7},
                      QVariantList{QStringLiteral("Sopas"), 3}, QStringLiteral("Sin número")});
    combo->setCurrentIndex(1);
    EXPECT_EQ(w->ControlValue(QStringLiteral("CATEGORIA")), QVariant(3));
    combo->setCurrentIndex(2);
    EXPECT_EQ(w->ControlValue(QStringLiteral("CATEGORIA")).toString(), QStringLiteral("Sin número"));
    // Assigning a number chooses its text; a number stored as 7.0 matches too.
    EXPECT_TRUE(w->SetControlValue(QStringLiteral("CATEGORIA"), 7.0));
    // 7.0 was matched against the stored 7 by number, not by type or by the text "7".
    EXPECT_EQ(combo->currentText(), QStringLiteral("Postres"));
    // A string that matches no value but equals an item's text selects that item, here index 1.
    w->SetControlValue(QStringLiteral("CATEGORIA"), QStringLiteral("Sopas"));
    EXPECT_EQ(combo->currentIndex(), 1);

    // The sorted list keeps items added in code in order, each with its value.
    auto* list = Get<gui::ListBox>(w, "LREPORTES");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsSorted());
    // Added out of order on purpose. Sorting ignores case: by character code "aportación" would
    // come last, since lower-case "a" is 97 and "P" is 80.
    for (const char* t : {"Costos", "aportación", "Platillos", "Compras"}) {
        // The value is the text plus ".rpt", so a value that got separated from its text by
        // sorting would be noticed.
        list->AddItem(QString::fromUtf8(t), QString::fromUtf8(t) + QStringLiteral(".rpt"));
    }
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("aportación"), QStringLiteral("Compras"),
                                  QStringLiteral("Costos"), QStringLiteral("Platillos")}));
    // Row 2 counts in sorted order, so it is "Costos", although that was the first item added.
    list->setCurrentRow(2);
    EXPECT_EQ(w->ControlValue(QStringLiteral("LREPORTES")).toString(),
              QStringLiteral("Costos.rpt"));

    // An unsorted combo keeps the order items came in; a sorted one sorts them.
    gui::ComboBox plain(nullptr, false), sorted(nullptr, true);
    for (const char* t : {"b", "a", "c"}) {
        // Both boxes get the same items in the same order, so the sort argument of the constructor
        // is the one difference between them.
        plain.AddItem(QString::fromLatin1(t));
        sorted.AddItem(QString::fromLatin1(t));
    }
    EXPECT_EQ(plain.itemText(0), QStringLiteral("b"));
    EXPECT_EQ(sorted.itemText(0), QStringLiteral("a"));
    EXPECT_EQ(sorted.itemText(2), QStringLiteral("c"));
}

TEST_F(WindowEvents, ClassCreatedByCommandOrCodeReceivesItsExtraArguments) {
    // Cleared first, so the check below cannot pass on a window from an earlier test.
    WithArgs::s_last = nullptr;
    // The values follow the constructor's order after the owner: editable, position, folder. The
    // shell the command is routed through becomes the owner.
    EXPECT_EQ(gui::RouteCommand(*m_shell, QStringLiteral("WITHARGS"),
                                {true, 3, QStringLiteral("/datos/rpt")}),
              gui::Routed::kCreated);
    ASSERT_NE(WithArgs::s_last, nullptr);
    EXPECT_TRUE(WithArgs::s_last->m_editable);
    EXPECT_EQ(WithArgs::s_last->m_position, 3);
    EXPECT_EQ(WithArgs::s_last->m_folder, QStringLiteral("/datos/rpt"));
    EXPECT_EQ(WithArgs::s_last->owner(), m_shell.data());

    // Missing arguments are the types' defaults.
    gui::Window* made = gui::CreateWindow(QStringLiteral("withargs"), m_shell);
    // The lower-case name found the same class, and comparing with s_last shows that the call made
    // a new window and returned it.
    ASSERT_EQ(made, WithArgs::s_last);
    // With no arguments given, the bool becomes false and the int 0.
    EXPECT_FALSE(WithArgs::s_last->m_editable);
    EXPECT_EQ(WithArgs::s_last->m_position, 0);
    // CreateWindow also shows the window; the test does not call Show itself.
    EXPECT_TRUE(made->IsVisible());

    // A class whose INIT takes the list receives it as given.
    gui::ClassRegistry::Instance().Create(QStringLiteral("WITHLIST"), m_shell,
                                          {QStringLiteral("x"), 2});
    ASSERT_NE(WithList::s_last, nullptr);
    // The list arrives with its types intact, a string and an integer, with nothing converted or
    // added.
    EXPECT_EQ(WithList::s_last->m_args, (QVariantList{QStringLiteral("x"), 2}));
}

TEST_F(WindowEvents, ErrorUnderAButtonIsHandedToTheHandlerAndTheProgramGoesOn) {
    QStringList reported;
    // The handler gets the exception and the place it came from, which for a button is the
    // control's name. Together they form "FALLA: la cuenta no cuadra".
    gui::SetCommandErrorHandler([&reported](std::exception_ptr e, const QString& where) {
        reported << where + QStringLiteral(": ") + gui::ExceptionText(e);
    });
    auto* w = Open<EditsWindow>();
    QTest::mouseClick(Get<QPushButton>(w, "FALLA"), Qt::LeftButton);
    EXPECT_EQ(reported, QStringList{QStringLiteral("FALLA: la cuenta no cuadra")});
    // A second click shows that the error ended one command and not the window's ability to run
    // others.
    QTest::mouseClick(Get<QPushButton>(w, "SIGUE"), Qt::LeftButton);
    // Clicks may also move the focus and log edit events, so the last entry is compared and not
    // the whole list.
    EXPECT_EQ(g_seen.last(), QStringLiteral("SIGUE"));
}

TEST_F(WindowEvents, AnErrorAbandonsTheWholeCommandAtTheOutermostGuard) {
    QStringList reported;
    gui::SetCommandErrorHandler([&reported](std::exception_ptr, const QString& where) {
        reported << where;
    });
    bool afterInner = false;
    // The inner guard lets the exception through while an outer one is active, so the line after
    // it does not run. A caller thus cannot carry on with half a command done. The outer guard
    // catches it, reports it once under its own name and returns false.
    const bool ok = gui::RunGuarded(QStringLiteral("OUTER"), [&] {
        gui::RunGuarded(QStringLiteral("INNER"), [] { throw 42; });
        afterInner = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(afterInner);
    EXPECT_EQ(reported, QStringList{QStringLiteral("OUTER")});
    // An int is not a std::exception and has no what(), so a fixed text stands in for the message.
    EXPECT_EQ(gui::ExceptionText(std::make_exception_ptr(42)), QStringLiteral("Unknown error"));
}

}  // namespace
