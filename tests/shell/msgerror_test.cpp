/*
 * Checks how an error dialog breaks long text into lines and what it shows for the list of values
 * it is given. WrapErrorText is tested alone first. The fixture tests then construct MSGERROR over
 * a QVariantList and read the result back through the named text boxes, the caption and the
 * COMANDO and MENSAJE properties. The first two entries of the list fill the boxes and a third
 * extends the caption. The dialog writes to the caller's list, so tests pass lists that may be
 * changed.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "platform/gui/app.h"
#include "platform/gui/shell_window.h"
#include "shell/msgerror.h"
#include "test_support.h"

namespace {

QString Repeat(const char* piece, int times) { return QString::fromLatin1(piece).repeated(times); }

// The blank at which a line breaks stays at its end, so joining the pieces without the inserted CR
// LF gives the original text back. Without a blank in reach the cut falls hard after 53
// characters: 120 letters give 53, 53 and 14.
TEST(WrapErrorText, BreaksAtTheLastBlankWithin53Characters) {
    const QString crlf = QStringLiteral("\r\n");
    // With "zzzz" added the text has 56 characters. The last blank within the first 53 is the 50th
    // character, so the line ends there and "xyzzzz" moves down whole.
    const QString words52 = Repeat("abcd ", 10) + QStringLiteral("xy");  // 52 characters
    struct Case {
        const char* name;
        QString text;
        QString wrapped;
    } cases[] = {
        {"empty", QString(), QString()},
        {"exactly 53", Repeat("a", 53), Repeat("a", 53)},
        {"54 without blanks", Repeat("a", 54), Repeat("a", 53) + crlf + QStringLiteral("a")},
        {"120 without blanks", Repeat("b", 120),
         Repeat("b", 53) + crlf + Repeat("b", 53) + crlf + Repeat("b", 14)},
        {"53rd character a blank", Repeat("c", 52) + QStringLiteral(" tail"),
         Repeat("c", 52) + QStringLiteral(" ") + crlf + QStringLiteral("tail")},
        {"blank earlier", words52 + QStringLiteral("zzzz"),
         Repeat("abcd ", 10) + crlf + QStringLiteral("xyzzzz")},
        {"existing breaks are not counted", Repeat("d", 30) + crlf + Repeat("d", 30),
         Repeat("d", 30) + crlf + Repeat("d", 21) + crlf + Repeat("d", 9)},
    };
    // In the last case the count runs on across the break already in the text: 30 letters, the two
    // characters of CR LF and 21 more letters make 53, which leaves 9 for the last line.
    for (const Case& c : cases) {
        EXPECT_EQ(WrapErrorText(c.text), c.wrapped) << c.name;
    }
}

class MsgError : public ::testing::Test {
protected:
    // A missing box gives a marker text instead of an empty string, so a renamed box cannot pass
    // for an empty one.
    QString Box(MSGERROR& dialog, const char* name) {
        auto* box = dialog.findChild<QPlainTextEdit*>(QLatin1String(name));
        return box ? box->toPlainText() : QStringLiteral("<no box>");
    }
    gui::App m_app;
};

TEST_F(MsgError, ShowsTheWrappedTextsAndChangesTheCallersList) {
    // Sixty letters without a blank must wrap as 53 and 7, while the second text is short enough
    // to stay as it is.
    QVariantList texts = {Repeat("e", 60), QStringLiteral("Falta el campo NOTAS")};
    // Allocated with new because the OK button destroys the dialog. The QPointer turns null at
    // that moment, which the last check relies on.
    QPointer<MSGERROR> dialog = new MSGERROR(nullptr, 0, nullptr, &texts);
    dialog->show();
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Error"));
    EXPECT_EQ(dialog->className(), QStringLiteral("MSGERROR"));
    // QPlainTextEdit gives its line ends back as a plain LF, whereas the caller's list below holds
    // the CR LF that the wrapping inserted.
    EXPECT_EQ(Box(*dialog, "COMANDO"), Repeat("e", 53) + QStringLiteral("\n") + Repeat("e", 7));
    EXPECT_EQ(Box(*dialog, "MENSAJE"), QStringLiteral("Falta el campo NOTAS"));
    EXPECT_EQ(texts[0].toString(), Repeat("e", 53) + QStringLiteral("\r\n") + Repeat("e", 7));
    EXPECT_EQ(dialog->COMANDO().toString(), Box(*dialog, "COMANDO"));

    // The message box sits above the command box, "Aceptar" at the foot.
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("PBOK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("Aceptar"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // Deferred deletion waits for an event loop, and none runs here, so the pending delete events
    // are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "OK destroys the dialog";
}

TEST_F(MsgError, AThirdTextCompletesTheCaption) {
    struct Case {
        const char* name;
        QVariantList texts;
        QString caption;
    } cases[] = {
        {"two texts", {QStringLiteral("c"), QStringLiteral("m")}, QStringLiteral("Error")},
        {"three texts",
         {QStringLiteral("c"), QStringLiteral("m"), QStringLiteral("de disco")},
         QStringLiteral("Error de disco")},
        {"a number", {QStringLiteral("c"), QStringLiteral("m"), 5}, QStringLiteral("Error 5")},
    };
    // Not const, because the constructor takes a pointer to a list it may modify.
    for (Case& c : cases) {
        MSGERROR dialog(nullptr, 0, nullptr, &c.texts);
        EXPECT_EQ(dialog.Caption(), c.caption) << c.name;
    }
}

TEST_F(MsgError, TextsThatAreMissingOrNotTextShowWithoutACrash) {
    struct Case {
        const char* name;
        // Tells a null list pointer apart from a pointer to an empty list; both must give empty
        // boxes.
        bool withList;
        QVariantList texts;
        QString comando, mensaje;
    } cases[] = {
        {"no list", false, {}, QString(), QString()},
        {"empty list", true, {}, QString(), QString()},
        {"one text", true, {QStringLiteral("solo")}, QStringLiteral("solo"), QString()},
        {"a number and nothing", true, {42, QVariant()}, QStringLiteral("42"), QString()},
        {"a logic value",
         true,
         {true, QStringLiteral("m")},
         QStringLiteral("TRUE"),
         QStringLiteral("m")},
        {"a nested list",
         true,
         {QVariantList{1, 2}, QStringLiteral("m")},
         QString(),
         QStringLiteral("m")},
    };
    // Numbers and logic values are turned into text (42 becomes "42", true becomes "TRUE"), while
    // an empty value or a nested list leaves its box empty. None of these lists has a third entry,
    // so the caption stays plain.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSGERROR dialog(nullptr, 0, nullptr, c.withList ? &c.texts : nullptr);
        EXPECT_EQ(Box(dialog, "COMANDO"), c.comando);
        EXPECT_EQ(Box(dialog, "MENSAJE"), c.mensaje);
        EXPECT_EQ(dialog.Caption(), QStringLiteral("Error"));
    }
}

TEST_F(MsgError, PropertiesWriteTheBoxesAndKeepTheValue) {
    QVariantList texts = {QStringLiteral("c"), QStringLiteral("m")};
    MSGERROR dialog(nullptr, 0, nullptr, &texts);
    // Assigning returns the value with its type, here the number 12.5, although the box can hold
    // only its text.
    EXPECT_EQ(dialog.MENSAJE(QVariant(12.5)), QVariant(12.5));
    EXPECT_EQ(Box(dialog, "MENSAJE"), QStringLiteral("12.5"));
    EXPECT_EQ(dialog.MENSAJE().toString(), QStringLiteral("12.5"));
    // The returned value keeps its CR LF; only the text read from the box has the line end reduced
    // to LF.
    EXPECT_EQ(dialog.COMANDO(QStringLiteral("a\r\nb")), QVariant(QStringLiteral("a\r\nb")));
    EXPECT_EQ(Box(dialog, "COMANDO"), QStringLiteral("a\nb"));
}

}  // namespace
