// Every window of the program with the keys a cook can press in it: the titles of the menu bar
// that applies while the window is active, the Alt letters of its buttons, labels, check
// boxes and tabs, the items of each popup with their own letters, and the shortcuts. Within
// one window no two of them may share an Alt letter, no two shortcuts may be the same key, and
// none of their texts (status texts included) may be English.

#include <gtest/gtest.h>

#include <map>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>

#include "menus/common/reportesm_template.h"
#include "platform/gui/command_router.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"
#include "recipes/reportesr_template.h"
#include "reports/print_report_dialog.h"
#include "reports/printer_dialog.h"
#include "reports/selreporte.h"
#include "resources/memo_win_template.h"
#include "resources/msg_error_template.h"
#include "resources/shell_templates.h"
#include "shell/standard_shell_window.h"
#include "started_program.h"

namespace {

// The Alt letter of a caption ("N&uevo" gives "u"; "&&" is a plain ampersand), lower case;
// empty when it has none.
QString AltLetter(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// Words that only an English text holds (whole words, any case).
bool LooksEnglish(const QString& text) {
    static const QRegularExpression words(
        QStringLiteral("\\b(ok|cancel|open|file|files|end|application|arrange|child|windows|"
                       "window|help|about|exit|save|close|print|preview|setup|browse|record|"
                       "the|of|in use|another|program|damaged|offset|yes)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QString plain = text;
    plain.remove(u'&');
    return words.match(plain).hasMatch();
}

// What one window offers the keyboard, gathered as the cook sees it.
struct Keys {
    std::multimap<QString, QString> altLetters;  // letter -> the captions that carry it
    std::multimap<QString, QString> shortcuts;   // key text -> the item that answers it
    QStringList texts;                           // every caption and status text
    QStringList popupClashes;                    // two items of one popup with one letter
    QStringList headers;                         // column captions of the grids shown

    void AddAlt(const QString& caption, const QString& where) {
        texts << caption;
        const QString letter = AltLetter(caption);
        if (!letter.isEmpty()) altLetters.emplace(letter, where + QStringLiteral(" \"") +
                                                              caption + QStringLiteral("\""));
    }

    // The menu bar: popup titles share the window's letters; each popup's items have their
    // own letters among themselves.
    void AddMenu(const gui::Menu& menu) {
        for (const QMenu* popup : menu.popups()) {
            AddAlt(popup->title(), QStringLiteral("menu"));
            texts << popup->menuAction()->statusTip();
            std::map<QString, QString> items;
            for (const QAction* a : popup->actions()) {
                if (a->isSeparator() || a->text().isEmpty()) continue;
                const QString caption = a->text().section(u'\t', 0, 0);
                texts << caption << a->statusTip();
                const QString letter = AltLetter(caption);
                if (letter.isEmpty()) continue;
                auto [at, added] = items.emplace(letter, caption);
                if (!added) {
                    popupClashes << popup->title() + QStringLiteral(": ") + at->second +
                                        QStringLiteral(" / ") + caption;
                }
            }
        }
        for (const QAction* a : menu.accelerators()) {
            for (const QKeySequence& k : a->shortcuts()) {
                shortcuts.emplace(k.toString(QKeySequence::PortableText), a->text());
            }
        }
    }

    // The visible controls of a window's canvas.
    void AddControls(QWidget* canvas) {
        for (QWidget* w : canvas->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(canvas)) continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                AddAlt(b->text(), QStringLiteral("button ") + w->objectName());
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                AddAlt(l->text(), QStringLiteral("label ") + w->objectName());
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                AddAlt(g->title(), QStringLiteral("group ") + w->objectName());
            } else if (auto* v = qobject_cast<QTableView*>(w)) {
                const QAbstractItemModel* m = v->model();
                for (int c = 0; m && c < m->columnCount(); ++c) {
                    if (v->isColumnHidden(c)) continue;
                    headers << m->headerData(c, Qt::Horizontal).toString();
                }
            } else if (auto* t = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < t->count(); ++i) AddAlt(t->tabText(i), QStringLiteral("tab"));
            }
        }
    }

    // The same from a dialog template, for the dialogs that show all their controls at once.
    void AddTemplate(const gui::DialogTemplate& form) {
        texts << QString::fromUtf8(form.caption);
        for (const gui::ControlTemplate& c : form.controls) {
            AddAlt(QString::fromUtf8(c.text), QString::fromUtf8(c.name));
        }
    }

    // Each clash as "letter: a / b", and each shortcut given twice.
    QStringList Clashes() const {
        QStringList found = popupClashes;
        for (const auto* table : {&altLetters, &shortcuts}) {
            for (auto it = table->begin(); it != table->end();) {
                auto [from, to] = table->equal_range(it->first);
                if (std::distance(from, to) > 1) {
                    QStringList who;
                    for (auto i = from; i != to; ++i) who << i->second;
                    found << it->first + QStringLiteral(": ") + who.join(QStringLiteral(" / "));
                }
                it = to;
            }
        }
        return found;
    }

    QStringList English() const {
        QStringList found;
        for (const QString& t : texts + headers) {
            if (LooksEnglish(t)) found << t;
        }
        return found;
    }

    // Column captions that are a table's field name or a word written without its accent.
    QStringList Unaccented() const {
        static const QRegularExpression bare(
            QStringLiteral("\\b(Numero|Dia|Menu|Menus|Categoria|Descripcion|Direccion|"
                           "Telefono|Porcion|Informacion|Razon|Codigo)\\b"));
        static const QRegularExpression fieldName(QStringLiteral("^[A-Z0-9_]{3,}$"));
        QStringList found;
        for (const QString& h : headers) {
            if (bare.match(h).hasMatch() || fieldName.match(h).hasMatch()) found << h;
        }
        return found;
    }
};

class WindowKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_program.Start();
        // The first start opens the general data; each case opens its own windows.
        for (gui::Window* child : Shell()->Children()) child->Destroy();
        DrainEvents();
    }

    STANDARDSHELLWINDOW* Shell() { return m_program.shell(); }

    // The child window now active in the main window.
    gui::Window* Active() {
        DrainEvents();
        return Shell()->ActiveChild();
    }

    // The keys while `child` is the active window (nullptr: the main window alone).
    Keys KeysOf(gui::Window* child) {
        Keys keys;
        DrainEvents();
        if (gui::Menu* shown = Shell()->shownMenu()) keys.AddMenu(*shown);
        if (child) {
            keys.AddControls(child->widget());
            keys.texts << child->Caption();
        }
        return keys;
    }

    void ExpectClean(const Keys& keys, const QString& where) {
        EXPECT_TRUE(keys.Clashes().isEmpty())
            << where.toStdString() << ": " << keys.Clashes().join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(keys.English().isEmpty())
            << where.toStdString() << ": " << keys.English().join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(keys.Unaccented().isEmpty())
            << where.toStdString() << ": "
            << keys.Unaccented().join(QStringLiteral("; ")).toStdString();
    }

    // Opens the window of `command` from the main window, checks it, then each further view
    // reached by the commands of `views` in turn (run on the window).
    void CheckWindow(const char* command, std::initializer_list<const char*> views = {}) {
        const QString name = QString::fromLatin1(command);
        gui::RouteCommand(*Shell(), name);
        gui::Window* child = Active();
        ASSERT_NE(child, nullptr) << command;
        ASSERT_EQ(Shell()->shownMenu(), child->menu() ? child->menu() : Shell()->menu())
            << command << ": the menu bar is not the active window's";
        ExpectClean(KeysOf(child), name);
        for (const char* view : views) {
            gui::RouteCommand(*child, QString::fromLatin1(view));
            ExpectClean(KeysOf(Active()), name + QStringLiteral(" after ") + QLatin1String(view));
        }
    }

    StartedProgram m_program;
};

TEST(AltLetter, IsTheLetterAfterTheFirstSingleAmpersand) {
    EXPECT_EQ(AltLetter(QStringLiteral("N&uevo")), QStringLiteral("u"));
    EXPECT_EQ(AltLetter(QStringLiteral("&Nueva")), QStringLiteral("n"));
    EXPECT_EQ(AltLetter(QStringLiteral("Carne && Pescado")), QString());
    EXPECT_EQ(AltLetter(QStringLiteral("Buscar:")), QString());
    EXPECT_TRUE(LooksEnglish(QStringLiteral("Open a file")));
    EXPECT_TRUE(LooksEnglish(QStringLiteral("&OK")));
    EXPECT_FALSE(LooksEnglish(QStringLiteral("Abre las recetas")));
}

TEST_F(WindowKeysTest, TheMainWindowAloneHasNoClashAndNoEnglish) {
    Keys keys = KeysOf(nullptr);
    EXPECT_EQ(Shell()->shownMenu(), Shell()->menu());
    ExpectClean(keys, QStringLiteral("main window"));
    // The main menu's own shortcuts.
    for (const char* key : {"Ctrl+R", "Ctrl+I", "Ctrl+P", "Ctrl+M", "Ctrl+E", "Alt+F4"}) {
        EXPECT_EQ(keys.shortcuts.count(QString::fromLatin1(key)), 1u) << key;
    }
}

TEST_F(WindowKeysTest, EachCatalogueWindowInEachViewHasNoClashAndNoEnglish) {
    CheckWindow("INGREDIENTES");
    CheckWindow("MODIFICAINGRED");
    CheckWindow("PRECETAS", {"PNUEVO"});
    CheckWindow("PANTMENU", {"NUEVO"});
    CheckWindow("PPROVEEDORES", {"PNUEVO"});
    CheckWindow("PRECIOS");
    CheckWindow("SEMANAL", {"NUEVO"});
    CheckWindow("PCOMIDAS");
    CheckWindow("PCATEGORIAS");
    CheckWindow("DATOSGRALES");
}

TEST_F(WindowKeysTest, TheChildWindowsMenuCarriesItsShortcutsOnce) {
    gui::RouteCommand(*Shell(), QStringLiteral("INGREDIENTES"));
    Keys keys = KeysOf(Active());
    EXPECT_EQ(keys.shortcuts.count(QStringLiteral("Ctrl+O")), 1u);
    EXPECT_EQ(keys.shortcuts.count(QStringLiteral("Alt+F4")), 1u);
    EXPECT_EQ(keys.shortcuts.count(QStringLiteral("Ctrl+R")), 0u);
}

TEST(DialogKeys, EveryDialogHasNoClashAndNoEnglish) {
    struct Case {
        const char* name;
        const gui::DialogTemplate* form;
    };
    const Case cases[] = {
        {"HelpAbout", &kHelpAbout},         {"Mensaje", &kMensaje},
        {"PRestaura", &kPRestaura},         {"MsgError", &kMsgErrorTemplate},
        {"MemoWin", &kMemoWinTemplate},     {"ReportesR", &kReportesRTemplate},
        {"ReportesM", &kReportesMTemplate}, {"Reportes", &kReportes},
        {"PrinterDialog", &kPrinterDialog}, {"PrintReportDialog", &kPrintReportDialog},
    };
    for (const Case& c : cases) {
        Keys keys;
        keys.AddTemplate(*c.form);
        EXPECT_TRUE(keys.Clashes().isEmpty())
            << c.name << ": " << keys.Clashes().join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(keys.English().isEmpty())
            << c.name << ": " << keys.English().join(QStringLiteral("; ")).toStdString();
    }
}

}  // namespace
