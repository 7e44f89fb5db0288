/*
 * Checks which window or class answers a command given by name. RouteCommand tries the methods of
 * the receiving window first, inherited ones included, then its chain of owners up to the main
 * window, then a creatable class of that name, and its result tells which of these took the
 * command. The test windows write their own prefix and the method name to one log, so a test can
 * tell who answered when two classes share a name. The last tests cover calls from a control to
 * the window that holds it, and what is left of the owner chain once an owner has ended.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/command_router.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"

namespace {

// A log of which window ran which method, shared by the classes below.
QStringList g_calls;

// The last stop of the owner chain. SHARED also exists in BaseChild, so the prefix in the log
// shows which of the two ran; OPENTHING exists only here and must be reached by climbing.
class TestShell : public gui::ShellWindow {
public:
    using ShellWindow::ShellWindow;
    void OPENTHING() { g_calls << QStringLiteral("shell:OPENTHING"); }
    void SHARED() { g_calls << QStringLiteral("shell:SHARED"); }
};

class BaseChild : public gui::DataWindow {
public:
    explicit BaseChild(gui::Window* owner, const gui::DialogTemplate* t = nullptr)
        : DataWindow(owner, t) {}
    void SHARED() { g_calls << QStringLiteral("base:SHARED"); }
    void INHERITED() { g_calls << QStringLiteral("base:INHERITED"); }
};

// Replaces INHERITED and leaves SHARED to the base. The methods are not virtual: which INHERITED
// runs is decided by the declared class, not by C++ dispatch.
class DerivedChild : public BaseChild {
public:
    explicit DerivedChild(gui::Window* owner) : BaseChild(owner) {}
    void INHERITED() { g_calls << QStringLiteral("derived:INHERITED"); }
    // With no arguments, value(0) gives an invalid QVariant and the logged text ends after the
    // space. The two-element list lets the caller check that a return value comes back through the
    // call by name.
    QVariant ONDAYMOVE(const QVariantList& args) {
        g_calls << QStringLiteral("derived:ONDAYMOVE ") + args.value(0).toString();
        return QVariantList{1, 2};
    }
};

// A class that a command creates: a new window on every pick.
class PerPick : public gui::DataWindow {
public:
    // The counter and the last owner are static because the routing code creates the window and
    // the test gets no pointer to it. s_lastOwner is only compared, so it may outlive the window
    // it points to; SetUp resets both.
    explicit PerPick(gui::Window* owner) : DataWindow(owner) {
        ++s_created;
        s_lastOwner = owner;
    }
    static inline int s_created = 0;
    static inline gui::Window* s_lastOwner = nullptr;
};

class ModalAbout : public gui::DialogWindow {
public:
    // Counts constructions, since the object itself is deleted before RouteCommand returns to the
    // test.
    explicit ModalAbout(gui::Window* owner) : DialogWindow(owner) { ++s_shown; }
    static inline int s_shown = 0;
};

void DeclareTestClasses() {
    // Declarations outlive a single test, while SetUp runs before each one, so the guard makes
    // them once. BASECHILD comes before DERIVEDCHILD, which names it as its parent.
    static bool done = false;
    if (done) return;
    done = true;
    gui::DeclareClass<TestShell>(QStringLiteral("TESTSHELL"), QStringLiteral("SHELLWINDOW"))
        .Method(QStringLiteral("OPENTHING"), &TestShell::OPENTHING)
        .Method(QStringLiteral("SHARED"), &TestShell::SHARED);
    gui::DeclareClass<BaseChild>(QStringLiteral("BASECHILD"), QStringLiteral("DATAWINDOW"))
        .Method(QStringLiteral("SHARED"), &BaseChild::SHARED)
        .Method(QStringLiteral("INHERITED"), &BaseChild::INHERITED);
    gui::DeclareClass<DerivedChild>(QStringLiteral("DERIVEDCHILD"), QStringLiteral("BASECHILD"))
        .Creatable()
        .Method(QStringLiteral("INHERITED"), &DerivedChild::INHERITED)
        .Method(QStringLiteral("ONDAYMOVE"), &DerivedChild::ONDAYMOVE);
    gui::DeclareClass<PerPick>(QStringLiteral("PERPICK"), QStringLiteral("DATAWINDOW"))
        .Creatable();
    // Supplies its own creation function where PERPICK uses Creatable; a command must be able to
    // create either kind.
    gui::DeclareClass<ModalAbout>(QStringLiteral("MODALABOUT"), QStringLiteral("DIALOGWINDOW"))
        .Factory([](gui::Window* owner) -> gui::Window* { return new ModalAbout(owner); });
}

class CommandRouting : public ::testing::Test {
protected:
    void SetUp() override {
        DeclareTestClasses();
        // The log and the PerPick statics live as long as the process, so they are cleared here;
        // otherwise a count such as s_created == 1 would depend on which tests ran before.
        g_calls.clear();
        PerPick::s_created = 0;
        PerPick::s_lastOwner = nullptr;
        m_shell = new TestShell();
        m_shell->resize(800, 600);
        m_app.setMainWindow(m_shell);
        m_shell->show();
    }
    void TearDown() override { delete m_shell.data(); }

    gui::App m_app;
    QPointer<TestShell> m_shell;
};

TEST_F(CommandRouting, ReceiverMethodThenOwnersThenClassThenNothing) {
    auto* child = new BaseChild(m_shell);
    child->Show();

    // The order of the lookup shows in the rows: SHARED exists in both windows and must stop at
    // the child, OPENTHING is missing in the child and climbs to the shell, and PERPICK is no
    // method of either, so a window is created. The lower-case row shows that names are matched
    // without regard to case.
    struct Case {
        const char* command;
        gui::Routed expected;
        const char* call;  // expected log entry, or null
    } cases[] = {
        {"SHARED", gui::Routed::kReceiver, "base:SHARED"},
        {"INHERITED", gui::Routed::kReceiver, "base:INHERITED"},
        {"OPENTHING", gui::Routed::kOwner, "shell:OPENTHING"},
        {"openthing", gui::Routed::kOwner, "shell:OPENTHING"},
        {"PERPICK", gui::Routed::kCreated, nullptr},
        {"ARCHIVO_COMPACTAR", gui::Routed::kNothing, nullptr},
        {"BASECHILD", gui::Routed::kNothing, nullptr},  // declared, but not creatable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        g_calls.clear();
        EXPECT_EQ(gui::RouteCommand(*child, QString::fromLatin1(c.command)), c.expected);
        if (c.call) {
            EXPECT_EQ(g_calls, QStringList{QString::fromLatin1(c.call)});
        } else {
            // Creating a window and finding nothing must both leave the log empty, so no method
            // may run on the way.
            EXPECT_TRUE(g_calls.isEmpty());
        }
    }
    EXPECT_EQ(PerPick::s_created, 1);
    // The new window belongs to the window that received the command, not to the shell above it.
    EXPECT_EQ(PerPick::s_lastOwner, child);
}

TEST_F(CommandRouting, EachPickCreatesAnotherWindowOwnedByTheReceiverAndShowsIt) {
    EXPECT_EQ(gui::RouteCommand(*m_shell, QStringLiteral("PERPICK")), gui::Routed::kCreated);
    EXPECT_EQ(gui::RouteCommand(*m_shell, QStringLiteral("PERPICK")), gui::Routed::kCreated);
    EXPECT_EQ(PerPick::s_created, 2);
    EXPECT_EQ(PerPick::s_lastOwner, m_shell.data());
    const QList<gui::Window*> children = m_shell->Children();
    ASSERT_EQ(children.size(), 2);
    // Index 1 is the window of the second pick; the command has shown it without a call to Show in
    // the test.
    EXPECT_TRUE(children[1]->IsVisible());
    EXPECT_EQ(children[1]->className(), QStringLiteral("PERPICK"));
}

TEST_F(CommandRouting, SubclassInheritsAndReplacesNamedMethods) {
    auto* child = new DerivedChild(m_shell);
    EXPECT_EQ(child->className(), QStringLiteral("DERIVEDCHILD"));
    EXPECT_TRUE(child->HasMethod(QStringLiteral("shared")));
    EXPECT_EQ(gui::RouteCommand(*child, QStringLiteral("SHARED")), gui::Routed::kReceiver);
    EXPECT_EQ(gui::RouteCommand(*child, QStringLiteral("INHERITED")), gui::Routed::kReceiver);
    // SHARED comes from the base class and INHERITED from the subclass, though both report
    // kReceiver: an inherited method counts as the receiver's own.
    EXPECT_EQ(g_calls, (QStringList{QStringLiteral("base:SHARED"),
                                    QStringLiteral("derived:INHERITED")}));
    // The platform's data window methods are inherited too.
    EXPECT_TRUE(child->HasMethod(QStringLiteral("CANCEL")));
}

TEST_F(CommandRouting, WindowOwnedByTheApplicationReachesTheMainWindow) {
    // A window owned by the application object (as the general-data window on a first start).
    auto* orphan = new BaseChild(nullptr);
    EXPECT_EQ(orphan->owner(), nullptr);
    EXPECT_EQ(gui::RouteCommand(*orphan, QStringLiteral("OPENTHING")), gui::Routed::kOwner);
    EXPECT_EQ(g_calls, QStringList{QStringLiteral("shell:OPENTHING")});
    // It still lives in the main window's client area.
    EXPECT_TRUE(m_shell->Children().contains(orphan));
}

TEST_F(CommandRouting, ModalDialogCreatedByACommandIsDeletedAfterItsLoop) {
    ModalAbout::s_shown = 0;
    QPointer<QWidget> seen;
    // RouteCommand below blocks in the dialog's modal loop, so the test can only act from inside
    // it. A zero timer set beforehand fires once that loop runs and ends the dialog; without it
    // the call would never return.
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        seen = modal;
        // The cast gives null when no modal widget is active or when it is of another type, and
        // then nothing is ended.
        if (auto* d = dynamic_cast<gui::DialogWindow*>(modal)) d->EndDialog(1);
    });
    EXPECT_EQ(gui::RouteCommand(*m_shell, QStringLiteral("MODALABOUT")), gui::Routed::kCreated);
    EXPECT_EQ(ModalAbout::s_shown, 1);
    EXPECT_TRUE(seen.isNull());  // deleted once the modal loop returned
}

TEST_F(CommandRouting, ControlCallsItsWindowsMethodOnlyWhenItHasOne) {
    auto* child = new DerivedChild(m_shell);
    // The edit has no owner of its own, only its Qt parent; the call finds the window through that
    // parent.
    auto* edit = new QLineEdit(child);
    bool called = false;
    QVariant r = gui::CallOwnerMethod(edit, QStringLiteral("ONDAYMOVE"),
                                      {QStringLiteral("2024-05-01")}, &called);
    EXPECT_TRUE(called);
    EXPECT_EQ(r.toList().size(), 2);
    EXPECT_EQ(g_calls, QStringList{QStringLiteral("derived:ONDAYMOVE 2024-05-01")});

    g_calls.clear();
    EXPECT_FALSE(gui::OwnerHasMethod(edit, QStringLiteral("ONMONTHYEARMOVE")));
    // called is still true from the first call, so the check below also proves that the function
    // writes false when there is no such method, and does not merely leave the flag alone.
    r = gui::CallOwnerMethod(edit, QStringLiteral("ONMONTHYEARMOVE"), {}, &called);
    EXPECT_FALSE(called);
    EXPECT_FALSE(r.isValid());
    // Owner methods are not looked for: only the window that holds the control.
    EXPECT_FALSE(gui::OwnerHasMethod(edit, QStringLiteral("OPENTHING")));
    EXPECT_TRUE(g_calls.isEmpty());
}

TEST_F(CommandRouting, OwnerIsKeptApartFromQtParent) {
    auto* catalogue = new BaseChild(m_shell);
    auto* sub = new PerPick(catalogue);
    // Both are children of the main window's client area on screen...
    EXPECT_EQ(sub->frame()->parentWidget(), catalogue->frame()->parentWidget());
    // ...but the second is owned by the first, and commands climb that chain.
    EXPECT_EQ(sub->owner(), catalogue);
    // PERPICK has no SHARED, so the command goes to the owner, the catalogue, before the shell's
    // method of the same name is considered.
    EXPECT_EQ(gui::RouteCommand(*sub, QStringLiteral("SHARED")), gui::Routed::kOwner);
    EXPECT_EQ(g_calls, QStringList{QStringLiteral("base:SHARED")});
    // When the owner ends, the chain goes on from the application (the main window).
    catalogue->Destroy();
    // Destroy only schedules the deletion. After this line catalogue is a dangling pointer and
    // must not be used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sub->owner(), nullptr);
    g_calls.clear();
    // The same command gives the same kOwner result as before, so only the log shows that the
    // shell has taken the place of the lost owner.
    EXPECT_EQ(gui::RouteCommand(*sub, QStringLiteral("SHARED")), gui::Routed::kOwner);
    EXPECT_EQ(g_calls, QStringList{QStringLiteral("shell:SHARED")});
}

}  // namespace
