// A kitchen's work backed up from the main menu, unpacked into an empty folder and started
// there: every toolbar window opens with nothing to tell, and the week's store order prints
// exactly as it printed before the backup. A backup taken before the week's lists and export
// rows were backed up, restored the same way, gives back the same order too: the start makes
// the tables it lacks and the order builds its list again.

#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "data/schema.h"
#include "menus/menu_window_fixture.h"
#include "platform/core/file_resolver.h"
#include "platform/gui/menu.h"
#include "platform/xbase/runtime_settings.h"
#include "recorded_reports.h"
#include "shell/datos_grales.h"
#include "shell/mensaje.h"
#include "started_program.h"
#include "test_support.h"

namespace {

const QDate kDay(2026, 12, 14);

class RestoredBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        xbase::SetClock([] { return QDateTime(kDay, QTime(9, 30)); });
        m_recorded.Install();
    }
    void TearDown() override {
        m_program.reset();
        m_recorded.Restore();
        xbase::SetClock({});
    }

    // Starts the program on `folder` (a new one when empty), past the first start's window.
    void StartOn(const QString& folder = {}) {
        m_program.reset();
        m_program = folder.isEmpty() ? std::make_unique<StartedProgram>()
                                     : std::make_unique<StartedProgram>(folder);
        m_program->Start();
        if (DATOSGRALES* general = m_program->app().firstStartWindow()) general->Destroy();
        DrainEvents();
        QApplication::setActiveWindow(m_program->shell());
    }

    // What the cook made: the menu "Menú diario" of 250 g of the solid food for breakfast,
    // typed into the menu window, and the week "Semana uno" with it on every day.
    void MakeMenuAndWeek() {
        m_program->shell()->menu()->Choose(26686);  // "&Menús"
        DrainEvents();
        auto* menus = dynamic_cast<PANTMENU*>(gui::Window::Of(m_program->shell()->OMENUS.data()));
        ASSERT_NE(menus, nullptr);
        PressButton(menus, "NUEVO");
        qobject_cast<QLineEdit*>(menus->Control(QStringLiteral("CMENU")))
            ->setText(QStringLiteral(u"Menú diario"));
        grid::bBrowser* breakfast = menus->MealPage(1)->ODBALIMENTOS();
        MenuWindowTest_EditCell(breakfast, 0, 0, QStringLiteral("Prueba solido"));
        MenuWindowTest_EditCell(breakfast, 0, 1, QStringLiteral("250"));
        PressButton(menus, "PBGUARDAR");
        ASSERT_FALSE(menus->LMODIFICADO);
        PressButton(menus, "PBCANCELAR");  // back to the list
        PressButton(menus, "PBCANCELAR");  // and closed

        SEMANAL* week = OpenWeekWindow(*m_program);
        ASSERT_NE(week, nullptr);
        StartNewWeek(week, QStringLiteral("Semana uno"));
        for (int day = 0; day < 7; ++day) {
            MenuWindowTest_EditCell(week->BRSEMANAS(), day, 1, QStringLiteral(u"Menú diario"));
        }
        PressButton(week, "PBGUARDAR");
        ASSERT_FALSE(week->LMODIFICADO);
    }

    // The store order of the first stored week for 4 diners at breakfast, as pdftotext reads it.
    QString PrintWeek(const QString& name) {
        SEMANAL* week = OpenWeekWindow(*m_program);
        EXPECT_NE(week, nullptr);
        if (!week) return {};
        if (!week->LFORMA) {
            week->BRTABLA()->setCurrentIndex(week->BRTABLA()->model()->index(0, 0));
            PressButton(week, "SELECCIONA");
        }
        const size_t before = m_recorded.models.size();
        EXPECT_TRUE(PressAnsweringDiners(week, "PIMPRIME", "PCONTINUAR", QStringLiteral("4")));
        EXPECT_EQ(m_recorded.models.size(), before + 1)
            << m_program->notifier().texts().join(u'|').toStdString();
        return m_recorded.LastPdfText(name);
    }

    // "Respaldo de la In&formación" of the main menu, answered with "Continuar".
    QString BackUp() {
        QTimer::singleShot(0, [] {
            auto* dialog = dynamic_cast<MENSAJE*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTest::mouseClick(
                qobject_cast<QPushButton*>(dialog->Control(QStringLiteral("CONTINUAR"))),
                Qt::LeftButton);
        });
        m_program->shell()->menu()->Choose(26696);
        DrainEvents();
        return m_program->File(QStringLiteral("Respaldo/TlSA261214.zip"));
    }

    // Each button of the main window's toolbar, pressed: its window opens.
    void OpenEveryToolbarWindow() {
        STANDARDSHELLWINDOW* main = m_program->shell();
        QToolBar* bar = main->toolBar();
        ASSERT_NE(bar, nullptr);
        const std::pair<QString, QPointer<QWidget> STANDARDSHELLWINDOW::*> buttons[] = {
            {QStringLiteral("Recetas"), &STANDARDSHELLWINDOW::ORECETAS},
            {QStringLiteral("Ingredientes"), &STANDARDSHELLWINDOW::OINGREDIENTES},
            {QStringLiteral("Ing. Personales"), &STANDARDSHELLWINDOW::OPINGREDIENTES},
            {QStringLiteral(u"Menús"), &STANDARDSHELLWINDOW::OMENUS},
            {QStringLiteral("Precios"), &STANDARDSHELLWINDOW::OPRECIOS},
            {QStringLiteral("Proveedores"), &STANDARDSHELLWINDOW::OPROVEEDORES},
            {QStringLiteral("Prog. Semanal"), &STANDARDSHELLWINDOW::OSEMANAL},
        };
        for (const auto& [title, slot] : buttons) {
            QAction* button = nullptr;
            for (QAction* a : bar->actions()) {
                if (a->text() == title) button = a;
            }
            ASSERT_NE(button, nullptr) << title.toStdString();
            button->trigger();
            DrainEvents();
            EXPECT_FALSE((main->*slot).isNull()) << title.toStdString();
        }
    }

    std::unique_ptr<StartedProgram> m_program;
    RecordedReports m_recorded;
    QTemporaryDir m_archiveCopy;
};

TEST_F(RestoredBackupTest, EveryWindowOpensAndTheWeeksOrderPrintsAsBefore) {
    StartOn();
    menu_fixture::WriteMeals({QStringLiteral("Desayuno")});
    menu_fixture::AppendFoods(m_program->File(QStringLiteral("Personal.DBF")));
    FILLINGREDS();
    ASSERT_NO_FATAL_FAILURE(MakeMenuAndWeek());
    const QString printed = PrintWeek(QStringLiteral("week-before-backup"));
    ASSERT_TRUE(printed.contains(QStringLiteral("Prueba solido"))) << printed.toStdString();
    ASSERT_TRUE(printed.contains(QStringLiteral("7.000"))) << printed.toStdString();  // 7 x 250 g x 4
    m_program->notifier().clear();
    const QString archive = BackUp();
    ASSERT_TRUE(QFile::exists(archive));
    ASSERT_EQ(m_program->notifier().texts(),
              QStringList{QStringLiteral(u"El proceso de respaldo concluyó satisfactoriamente")});
    QFile::copy(archive, m_archiveCopy.filePath(QStringLiteral("TlSA261214.zip")));
    m_program.reset();

    struct Case {
        const char* name;
        // Tables an older backup left out, taken out of the unpacked folder.
        std::vector<ProgramTable> leftOut;
    };
    const Case cases[] = {
        {"today's backup", {}},
        {"a backup without the week's list and export rows",
         {ProgramTable::kTlSapSemana, ProgramTable::kSemanaIngs, ProgramTable::kSemanaIngCtl,
          ProgramTable::kMenuIngCtl}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir restored;
        testing_support::RunProgram(
            QStringLiteral("unzip"),
            {QStringLiteral("-q"), m_archiveCopy.filePath(QStringLiteral("TlSA261214.zip")),
             QStringLiteral("-d"), restored.path()});
        ASSERT_TRUE(QFile::exists(core::ResolveInFolder(restored.path(),
                                                        TableFile(ProgramTable::kTlSemana))));
        for (ProgramTable t : c.leftOut) {
            for (const QString& file : {TableFile(t), IndexFile(t)}) {
                QFile::remove(core::ResolveInFolder(restored.path(), file));
            }
        }
        StartOn(restored.path());
        EXPECT_TRUE(m_program->notifier().texts().isEmpty())
            << m_program->notifier().texts().join(u'|').toStdString();
        ASSERT_NO_FATAL_FAILURE(OpenEveryToolbarWindow());
        EXPECT_TRUE(m_program->notifier().texts().isEmpty())
            << m_program->notifier().texts().join(u'|').toStdString();
        EXPECT_EQ(PrintWeek(QStringLiteral("week-restored")), printed);
        m_program.reset();
    }
}

}  // namespace
