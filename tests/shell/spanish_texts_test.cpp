// The program speaks Spanish in its own message boxes and in the grid's messages.
#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include "modal_dialog.h"
#include "platform/grid/b_browser.h"
#include "platform/gui/dialog_notifier.h"
#include "platform/rows/b_array_server.h"
#include "shell/spanish_texts.h"

namespace {

// Keeps copies of the box's text and captions, so a test can compare them once the box itself is
// gone.
struct ShownBox {
    QString text;
    QStringList buttons;
};

// Shows a real message box through the program's notifier and reads it while it is open.
ShownBox ShowBox(notify::Notifier& notifier, notify::Buttons buttons) {
    ShownBox shown;
    // Set up before Show, because Show holds this function until the box is answered; the callback
    // fills shown by reference in the meantime.
    WhenModal<QMessageBox>([&shown](QMessageBox* box) {
        shown.text = box->text();
        // The mnemonic mark is taken out, so a caption such as "&Aceptar" compares as "Aceptar".
        for (QAbstractButton* b : box->buttons()) shown.buttons << b->text().remove(u'&');
    });
    (void)notifier.Show(QStringLiteral("¿Desea guardar las Modificaciones? "),
                        QStringLiteral("Recetas"), notify::Icon::kQuestion, buttons);
    // Button order depends on the platform's style, so both sides are compared sorted: "Cancelar",
    // "No", "Sí".
    shown.buttons.sort();
    return shown;
}

TEST(SpanishTexts, MessageBoxesShowSpanishButtons) {
    SpanishTranslation spanish;
    // Without the catalogue every case below would fail on its captions, so the test stops here
    // and names the package.
    ASSERT_TRUE(spanish.QtCatalogueLoaded()) << "Qt's Spanish catalogue (qt6-translations-l10n)";
    gui::DialogNotifier notifier;
    struct Case {
        notify::Buttons buttons;
        QStringList texts;
    };
    const Case cases[] = {
        {notify::Buttons::kOk, {QStringLiteral("Aceptar")}},
        {notify::Buttons::kYesNo, {QStringLiteral("No"), QStringLiteral("Sí")}},
        {notify::Buttons::kYesNoCancel,
         {QStringLiteral("Cancelar"), QStringLiteral("No"), QStringLiteral("Sí")}},
        {notify::Buttons::kOkCancel, {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}},
        {notify::Buttons::kRetryCancel, {QStringLiteral("Cancelar"), QStringLiteral("Reintentar")}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowBox(notifier, c.buttons).buttons, c.texts);
    }
}

TEST(SpanishTexts, GridErrorsReadSpanishInSpanishBoxes) {
    SpanishTranslation spanish;
    gui::DialogNotifier dialogs;
    notify::Notifier* previous = notify::SetNotifier(&dialogs);
    QWidget window;
    // One row with one numeric field, five digits wide and without decimals, holding 0.
    grid::bArrayServer rows({{xbase::Value(0.0)}}, {{QStringLiteral("CANT"), 'N', 5, 0}});
    auto* g = new grid::bBrowser(&window);
    g->setGeometry(0, 0, 300, 150);
    g->Use(&rows, {}, false);
    // The heading breaks over two lines in the grid; the message expected below has it on one
    // line, with a space for the break.
    g->AddColumn(1, QStringLiteral("Cantidad\r\nen gramos"));
    g->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Case {
        const char* typed;
        const char* message;
    };
    // The first text is no number at all; the second is a number, but its six digits exceed the
    // field's five.
    const Case cases[] = {
        {"abc", "La cantidad no es un número: \"abc\""},
        {"123456",
         "El número no cabe en el campo Cantidad en gramos: 123456 (5 dígitos, 0 decimales)"},
    };
    for (const Case& c : cases) {
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClick(g, Qt::Key_F2);
        ASSERT_TRUE(g->IsEditing());
        auto* line = qobject_cast<QLineEdit*>(g->EditControl());
        ASSERT_NE(line, nullptr);
        line->setText(QString::fromUtf8(c.typed));
        ShownBox shown;
        WhenModal<QMessageBox>([&shown](QMessageBox* box) {
            shown.text = box->text();
            for (QAbstractButton* b : box->buttons()) shown.buttons << b->text().remove(u'&');
        });
        // Returns only after the error box was read and closed, so shown is filled by the next
        // line.
        g->EditCommit();
        EXPECT_EQ(shown.text, QString::fromUtf8(c.message));
        EXPECT_EQ(shown.buttons, QStringList{QStringLiteral("Aceptar")});
        // A refused text must not reach the row, which still holds its first value.
        EXPECT_EQ(rows.rows()[0][0], xbase::Value(0.0));
    }
    // Put back while dialogs still exists, so that no pointer to this local object stays behind.
    notify::SetNotifier(previous);
}

}  // namespace
