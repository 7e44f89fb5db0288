/*
 * Builds a window from a static dialog template and checks what reaches the screen: positions
 * converted from dialog units, fonts, texts, and controls found by name. The first two tests call
 * the conversion functions directly and need no window; the others open FormWindow, whose
 * constructor hands over the template, and look its controls up through Control. The expected
 * rectangles there are the converted values of the same table, so a change to kForm has to be
 * carried into them. Values are read and written through the control names, and a button click
 * runs the method with the button's name.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/gui/app.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/control_kinds.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/shell_window.h"

namespace {

// Positions and sizes are in dialog units. GHOST has a kind that nobody registers and TESTGAUGE
// one that SetUp registers, so the form covers both the skipped and the custom control. Only
// FIXEDTEXT1 brings its own font; the others fall back to the font of the form. The small numbers
// of LACTIVO are there for rounding: each gives a fraction in pixels.
const gui::DialogTemplate kForm = {
    "TestForm",
    "Información General",
    556,
    170,
    {"MS Shell Dlg", 8},
    gui::kStyleNone,
    {
        {100, "FIXEDTEXT", "FIXEDTEXT1", "&Nombre u Organización", 20, 11, 108, 16,
         gui::kStyleNone, {"Microsoft Sans Serif", 8, true}},
        {101, "SINGLELINEEDIT", "CUSUARIO", "", 134, 11, 402, 16,
         gui::kStyleBorder | gui::kStyleAutoHScroll},
        {102, "CHECKBOX", "LACTIVO", "Activo", 3, 5, 7, 1},
        {103, "NOSUCHKIND", "GHOST", "", 0, 0, 10, 10},
        {104, "TESTGAUGE", "GAUGE", "", 10, 140, 40, 8},
        {108, "PUSHBUTTON", "GUARDAR", "&Guardar", 202, 132, 66, 23, gui::kStyleDefault},
        {109, "PUSHBUTTON", "CANCEL", "&Cancelar", 322, 132, 66, 23},
    },
};

int g_saves = 0;

// Has GUARDAR but no CANCEL, so a click on each button tests a method of its own class and one of
// the base class.
class FormWindow : public gui::DataWindow {
public:
    explicit FormWindow(gui::Window* owner) : DataWindow(owner, &kForm) {}
    void GUARDAR() { ++g_saves; }
};

class DialogTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool declared = false;
        // SetUp runs before each test, but the declared class and the control kind are kept for
        // the whole run, so both are registered once.
        if (!declared) {
            declared = true;
            gui::DeclareClass<FormWindow>(QStringLiteral("FORMWINDOW"),
                                          QStringLiteral("DATAWINDOW"))
                .Method(QStringLiteral("GUARDAR"), &FormWindow::GUARDAR);
            // Registered in mixed case while the template writes TESTGAUGE, so the match ignores
            // case. The factory only creates the widget on the given canvas and sets a mark; it
            // leaves the geometry alone, and the caller places it.
            gui::RegisterControlKind(QStringLiteral("TestGauge"),
                                     [](const gui::ControlTemplate&, QWidget* canvas) {
                                         auto* f = new QLabel(canvas);
                                         f->setProperty("gauge", true);
                                         return f;
                                     });
        }
        m_shell = new gui::ShellWindow();
        m_shell->resize(1200, 700);
        m_app.setMainWindow(m_shell);
        m_shell->show();
    }
    void TearDown() override { delete m_shell.data(); }

    gui::App m_app;
    QPointer<gui::ShellWindow> m_shell;
};

// Horizontal values are multiplied by 1.5 and vertical ones by 1.625, each rounded on its own. For
// the first row, x is 20 * 1.5 = 30 and y is 11 * 1.625 = 17.875, which gives 18.
TEST(DialogUnits, ConvertWithFixedBaseUnitsRoundingToNearest) {
    struct Case {
        int x, y, w, h;
        QRect pixels;
    } cases[] = {
        {20, 11, 108, 16, QRect(30, 18, 162, 26)},
        {134, 11, 402, 16, QRect(201, 18, 603, 26)},
        {202, 132, 66, 23, QRect(303, 215, 99, 37)},  // 214.5 rounds up
        {3, 5, 7, 1, QRect(5, 8, 11, 2)},             // 4.5 -> 5, 8.125 -> 8, 1.625 -> 2
        {0, 0, 0, 0, QRect(0, 0, 0, 0)},
        {-3, -5, 2, 4, QRect(-5, -8, 3, 7)},          // halves away from zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.w << "," << c.h);
        EXPECT_EQ(gui::DluToPixels(c.x, c.y, c.w, c.h), c.pixels);
    }
    // 556 * 1.5 = 834 and 170 * 1.625 = 276.25, rounded to 276.
    EXPECT_EQ(gui::TemplateSize(kForm), QSize(834, 276));
}

// Pixels are points * 96 / 72, rounded: 8 points give 10.67 and so 11, 9 give exactly 12, and 40
// give 53.33 and so 53.
TEST(TemplateFont, PixelSizeIsPointsAt96Dpi) {
    EXPECT_EQ(gui::TemplateFont({"MS Shell Dlg", 8}).pixelSize(), 11);
    EXPECT_EQ(gui::TemplateFont({"Microsoft Sans Serif", 9, true}).pixelSize(), 12);
    EXPECT_TRUE(gui::TemplateFont({"Microsoft Sans Serif", 9, true}).bold());
    EXPECT_EQ(gui::TemplateFont({"Times New Roman", 40}).pixelSize(), 53);
    // The family asked for is replaced by another one, so code that compares family names must
    // expect the substitute.
    EXPECT_EQ(gui::TemplateFont({"Times New Roman", 40}).family(), QStringLiteral("Liberation Serif"));
}

TEST_F(DialogTemplateTest, ControlsGetTheirNamesTextsAndConvertedGeometry) {
    auto* w = new FormWindow(m_shell);
    w->Show();
    EXPECT_EQ(w->Caption(), QStringLiteral("Información General"));
    EXPECT_EQ(w->size(), QSize(834, 276));

    struct Expect {
        const char* name;
        QRect geometry;
        const char* text;
    } expects[] = {
        {"FIXEDTEXT1", QRect(30, 18, 162, 26), "&Nombre u Organización"},
        {"CUSUARIO", QRect(201, 18, 603, 26), ""},
        {"LACTIVO", QRect(5, 8, 11, 2), "Activo"},
        {"GUARDAR", QRect(303, 215, 99, 37), "&Guardar"},
        {"CANCEL", QRect(483, 215, 99, 37), "&Cancelar"},
    };
    // The text is read as a Qt property because labels, edits, check boxes and buttons share no
    // base class with a text() method. Texts are decoded as UTF-8 for their accented letters; the
    // names are plain ASCII.
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.name);
        QWidget* c = w->Control(QString::fromLatin1(e.name));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->objectName(), QString::fromLatin1(e.name));
        EXPECT_EQ(c->geometry(), e.geometry);
        EXPECT_EQ(c->property("text").toString(), QString::fromUtf8(e.text));
    }
    EXPECT_TRUE(w->Control(QStringLiteral("FIXEDTEXT1"))->font().bold());
    EXPECT_FALSE(w->Control(QStringLiteral("CUSUARIO"))->font().bold());
    // 8 points from the form's font, as this control names none.
    EXPECT_EQ(w->Control(QStringLiteral("CUSUARIO"))->font().pixelSize(), 11);
    // An unknown kind is skipped; a registered one is built by its factory.
    EXPECT_EQ(w->Control(QStringLiteral("GHOST")), nullptr);
    ASSERT_NE(w->Control(QStringLiteral("GAUGE")), nullptr);
    EXPECT_TRUE(w->Control(QStringLiteral("GAUGE"))->property("gauge").toBool());
    // 10 * 1.5 = 15, 140 * 1.625 = 227.5 and so 228, 40 * 1.5 = 60, 8 * 1.625 = 13: a custom kind
    // is placed by the same conversion as the built-in ones.
    EXPECT_EQ(w->Control(QStringLiteral("GAUGE"))->geometry(), QRect(15, 228, 60, 13));
    EXPECT_EQ(w->Control(QStringLiteral("cusuario")), w->Control(QStringLiteral("CUSUARIO")));
}

TEST_F(DialogTemplateTest, PropertiesReadAndWriteControlsByName) {
    auto* w = new FormWindow(m_shell);
    w->Show();
    auto* edit = qobject_cast<QLineEdit*>(w->Control(QStringLiteral("CUSUARIO")));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // Typed as key events rather than set by code, so the value read next must come from the live
    // widget and not from a stored copy.
    QTest::keyClicks(edit, QStringLiteral("Cocina Central"));
    EXPECT_EQ(w->ControlValue(QStringLiteral("CUSUARIO")).toString(),
              QStringLiteral("Cocina Central"));
    EXPECT_TRUE(w->SetControlValue(QStringLiteral("CUSUARIO"), QStringLiteral("Otra")));
    EXPECT_EQ(edit->text(), QStringLiteral("Otra"));

    EXPECT_TRUE(w->SetControlValue(QStringLiteral("LACTIVO"), true));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(w->Control(QStringLiteral("LACTIVO")))->isChecked());
    // The value of a label is its raw caption, with the mnemonic ampersand kept.
    EXPECT_EQ(w->ControlValue(QStringLiteral("FIXEDTEXT1")).toString(),
              QStringLiteral("&Nombre u Organización"));

    // An unknown name is no error: reading gives an invalid QVariant and writing returns false.
    EXPECT_FALSE(w->ControlValue(QStringLiteral("NOPE")).isValid());
    EXPECT_FALSE(w->SetControlValue(QStringLiteral("NOPE"), 1));
}

TEST_F(DialogTemplateTest, PushButtonClickRunsTheMethodOfItsName) {
    g_saves = 0;
    auto* w = new FormWindow(m_shell);
    w->Show();
    // The second click ends the window, after which w must not be used; the QPointer turns null
    // and can still be checked.
    QPointer<QWidget> alive(w);
    QTest::mouseClick(w->Control(QStringLiteral("GUARDAR")), Qt::LeftButton);
    EXPECT_EQ(g_saves, 1);
    // CANCEL is not the form's own: the base data window's cancel ends the window.
    QTest::mouseClick(w->Control(QStringLiteral("CANCEL")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

}  // namespace
