// The library's edits as template kinds: created on their template control, picture and field
// specification applied, each change of the text and of the focus raised on their window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "controls/calcsle.h"
#include "controls/datesle.h"
#include "controls/edit_control_kinds.h"
#include "controls/popupcalc.h"
#include "controls/right_sle.h"
#include "controls/searchsle.h"
#include "modal_dialog.h"
#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window_events.h"
#include "platform/xbase/user_locale.h"

namespace {

// The rows differ in what decides the kind of edit: a library class with a picture, with a field
// specification as well, or with neither, and SINGLELINEEDIT with a picture, with a field
// specification or with neither. The tests find controls by the third column, so a row renamed
// here has to be renamed there too.
const gui::DialogTemplate kKindsForm = {
    "KindsForm", "Kinds", 300, 160, {"MS Shell Dlg", 8}, gui::kStyleNone,
    {
        {100, "RIGHTSLE", "NCOMENSALES", "", 10, 10, 60, 14, gui::kStyleBorder, {}, nullptr,
         "99,999"},
        {101, "CALCSLE", "NPORCION", "", 10, 30, 60, 14, gui::kStyleBorder, {}, nullptr,
         "@R 99,999", {'N', 6, 0}},
        {102, "CALCSLE", "NSOLO", "", 10, 50, 60, 14, gui::kStyleBorder},
        {103, "SEARCHSLE", "BUSCAR", "", 10, 70, 100, 14, gui::kStyleBorder},
        {104, "DATESLE", "DFECHA", "", 10, 90, 80, 14, gui::kStyleBorder},
        {105, "SINGLELINEEDIT", "CRFC", "", 120, 10, 90, 14, gui::kStyleBorder, {}, nullptr,
         "@R !!!!-######-!!!"},
        {106, "SINGLELINEEDIT", "CNOMBRE_CORTO", "", 120, 30, 90, 14, gui::kStyleBorder, {},
         nullptr, nullptr, {'C', 8, 0}},
        {107, "SINGLELINEEDIT", "CLIBRE", "", 120, 50, 90, 14, gui::kStyleBorder},
        {108, "CALCSLE", "NPICTURE", "", 120, 70, 60, 14, gui::kStyleBorder, {}, nullptr,
         "999"},
    }};

// Filled by the window's event methods and read by the tests, as NAME=text for changes and NAME+
// or NAME- for focus. Both logs are global and outlive a test, so SetUp empties them.
QStringList g_changes;
QStringList g_focus;

class KindsWindow : public gui::DataWindow {
public:
    explicit KindsWindow(gui::Window* owner) : DataWindow(owner, &kKindsForm) {}
    QVariant EDITCHANGE(const QVariantList& args) {
        const gui::EditEvent* e = gui::EditEvent::From(args);
        g_changes << e->Name() + u'=' + e->Text();
        return {};
    }
    QVariant EDITFOCUSCHANGE(const QVariantList& args) {
        const gui::EditEvent* e = gui::EditEvent::From(args);
        g_focus << e->Name() + (e->GotFocus ? QStringLiteral("+") : QStringLiteral("-"));
        return {};
    }
};

// Builds a shell and the template window for each test. Members are destroyed in reverse order, so
// the locale outlasts the application object, and TearDown has deleted the shell before either
// goes.
class EditKinds : public ::testing::Test {
protected:
    void SetUp() override {
        // The kinds must be known before KindsWindow creates its controls from the template.
        RegisterEditControlKinds();
        gui::DeclareClass<KindsWindow>(QStringLiteral("KINDSWINDOW"), QStringLiteral("DATAWINDOW"))
            .Method(QStringLiteral("EDITCHANGE"), &KindsWindow::EDITCHANGE)
            .Method(QStringLiteral("EDITFOCUSCHANGE"), &KindsWindow::EDITFOCUSCHANGE);
        m_shell = new gui::ShellWindow();
        m_shell->resize(800, 600);
        m_app.setMainWindow(m_shell);
        m_shell->show();
        QApplication::setActiveWindow(m_shell);
        // Keyboard focus needs an active window, so a shell that does not become active stops the
        // test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_shell));
        m_window = new KindsWindow(m_shell);
        m_window->Show();
        g_changes.clear();
        g_focus.clear();
    }
    void TearDown() override { delete m_shell.data(); }

    RIGHTSLE* Edit(const char* name) {
        return qobject_cast<RIGHTSLE*>(m_window->Control(QString::fromLatin1(name)));
    }
    // Types `keys` into the edit from its start, as the user does after clicking into it.
    void Type(RIGHTSLE* edit, const QString& keys) {
        edit->setFocus(Qt::OtherFocusReason);
        // Delivers what the focus change posted before the log is cleared, so that only the events
        // of the keys are counted.
        QCoreApplication::sendPostedEvents();
        g_changes.clear();
        QTest::keyClicks(edit, keys);
        QCoreApplication::sendPostedEvents();
    }

    // A default UserLocale replaces the current one, so the expected texts do not depend on the
    // settings of the machine.
    xbase::ScopedLocale m_locale{xbase::UserLocale{}};
    gui::App m_app;
    QPointer<gui::ShellWindow> m_shell;
    KindsWindow* m_window = nullptr;
};

TEST_F(EditKinds, TemplateCreatesEachKindWithItsPictureAndFieldSpecification) {
    // A fieldType of 0 stands for no field specification. DFECHA has neither picture nor
    // specification in the template and still expects @D and D, so the date kind supplies its own.
    // CRFC and CNOMBRE_CORTO are SINGLELINEEDIT there and become RIGHTSLE because of the picture
    // or the specification.
    struct Case {
        const char* name;
        const char* className;
        const char* picture;
        char fieldType;
    } cases[] = {
        {"NCOMENSALES", "RIGHTSLE", "99,999", 0},
        {"NPORCION", "CALCSLE", "@R 99,999", 'N'},
        {"NSOLO", "CALCSLE", "", 0},
        {"BUSCAR", "SEARCHSLE", "", 0},
        {"DFECHA", "DATESLE", "@D", 'D'},
        {"CRFC", "RIGHTSLE", "@R !!!!-######-!!!", 0},
        {"CNOMBRE_CORTO", "RIGHTSLE", "", 'C'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RIGHTSLE* edit = Edit(c.name);
        ASSERT_NE(edit, nullptr);
        // Compares the exact class; a qobject_cast would also accept a derived one, such as a
        // CALCSLE for a RIGHTSLE.
        EXPECT_STREQ(edit->metaObject()->className(), c.className);
        EXPECT_EQ(edit->Picture(), QString::fromLatin1(c.picture));
        const char type = edit->FieldSpecification() ? edit->FieldSpecification()->ValType() : 0;
        EXPECT_EQ(type, c.fieldType);
        EXPECT_TRUE(gui::IsWatchedEdit(edit));
    }
    EXPECT_EQ(Edit("NPORCION")->property("controlId").toInt(), 101);
    EXPECT_EQ(Edit("NPORCION")->geometry(), gui::DluToPixels(10, 30, 60, 14));
    // An edit with a button gives it room inside the template's place.
    const QRect search = gui::DluToPixels(10, 70, 100, 14);
    // The button is taken from the right end, so the left edge stays and only the width shrinks.
    EXPECT_EQ(Edit("BUSCAR")->geometry().left(), search.left());
    EXPECT_LT(Edit("BUSCAR")->width(), search.width());
    // A plain edit without picture or field specification stays the platform's.
    QWidget* plain = m_window->Control(QStringLiteral("CLIBRE"));
    EXPECT_EQ(qobject_cast<RIGHTSLE*>(plain), nullptr);
    EXPECT_TRUE(gui::IsWatchedEdit(plain));
}

TEST_F(EditKinds, TypingIntoEachKindRaisesOneEditChangePerChange) {
    // The picture shapes the text as it is typed: 12 under 99,999 fills six places as four blanks
    // and 12, and abcd under the ! places comes out in capitals with the dashes already there.
    struct Case {
        const char* name;
        const char* keys;
        int changes;        // one per key that changes the text
        const char* last;   // the text the last event read
    } cases[] = {
        {"NCOMENSALES", "12", 2, "    12"},
        {"NPORCION", "345", 3, "   345"},
        {"NSOLO", "ab", 2, "ab"},
        {"BUSCAR", "arr", 3, "arr"},
        {"CRFC", "abcd", 4, "ABCD-      -   "},
        {"CNOMBRE_CORTO", "pan", 3, "pan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RIGHTSLE* edit = Edit(c.name);
        ASSERT_NE(edit, nullptr);
        Type(edit, QString::fromLatin1(c.keys));
        // An assertion, because last() must not be called on an empty list.
        ASSERT_EQ(g_changes.size(), c.changes) << g_changes.join(u'|').toStdString();
        EXPECT_EQ(g_changes.last(), QString::fromLatin1(c.name) + u'=' + QString::fromLatin1(c.last));
        EXPECT_EQ(g_changes.last().section(u'=', 1), edit->text());
    }
}

TEST_F(EditKinds, DateEditRaisesEditChangeWithTheTypedDate) {
    RIGHTSLE* date = Edit("DFECHA");
    Type(date, QStringLiteral("01"));
    ASSERT_FALSE(g_changes.isEmpty());
    // Two keys, two changes. The text is then compared with the edit's own, so no date format is
    // assumed.
    EXPECT_EQ(g_changes.size(), 2) << g_changes.join(u'|').toStdString();
    EXPECT_EQ(g_changes.last().section(u'=', 1), date->text());
}

TEST_F(EditKinds, FocusMovesBetweenKindsRaiseEditFocusChange) {
    Edit("NPORCION")->setFocus(Qt::OtherFocusReason);
    // Forgets how NPORCION got the focus; from here each move logs the loss before the gain.
    g_focus.clear();
    Edit("BUSCAR")->setFocus(Qt::OtherFocusReason);
    Edit("DFECHA")->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(g_focus, (QStringList{QStringLiteral("NPORCION-"), QStringLiteral("BUSCAR+"),
                                    QStringLiteral("BUSCAR-"), QStringLiteral("DFECHA+")}));
}

TEST_F(EditKinds, CalculatorOpensOnDoubleClickOnlyWithANumericFieldSpecification) {
    int opened = 0;
    // NSOLO has neither picture nor specification and NPICTURE only the picture 999, so digits in
    // a picture are not enough to open the calculator.
    for (const char* name : {"NPORCION", "NSOLO", "NPICTURE"}) {
        SCOPED_TRACE(name);
        const bool numericField = QByteArray(name) == "NPORCION";
        RIGHTSLE* edit = Edit(name);
        if (numericField) {
            WhenModal<POPUPCALC>([&opened](POPUPCALC*) { opened = 1; });
        }
        // Reset in every pass, or the 1 from NPORCION would carry over to the next two.
        opened = 0;
        QTest::mouseDClick(edit, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(opened, numericField ? 1 : 0);
    }
}

}  // namespace
