/*
 * Starts whole programs on temporary data folders and checks what a start creates, reads, repairs,
 * reports and shows, and what it leaves behind at its end. A StartedProgram given a folder works
 * on the files an earlier one left there, so tests run one in an inner block and then start
 * another on the same folder. PrepareData can run alone to test settings and the splash, while
 * Start goes on to the main window. Splash tests replace the pause and deliver timer events by
 * hand, so they do not wait for real time. The last tests check the version line and the about
 * dialog built on it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <QWindow>

#include "data/lookup_lists.h"
#include "data/shared_servers.h"
#include "data/startup_checks.h"
#include "platform/gui/dialog_notifier.h"
#include "platform/gui/mdi_client.h"
#include "platform/gui/menu.h"
#include "platform/report/printer_profile.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/date_text.h"
#include "platform/xbase/runtime_settings.h"
#include "shell/about_version.h"
#include "shell/datos_grales.h"
#include "shell/folder_settings.h"
#include "shell/help_about.h"
#include "shell/mdi_background.h"
#include "shell/report_globals.h"
#include "shell/shell_classes.h"
#include "shell/standard_shell_window.h"
#include "shell/win_ini_filespec.h"
#include "started_program.h"
#include "test_support.h"

namespace {

// Reads one field of the record the table stands on after opening, as text: a number goes through
// QString::number, so 40000 gives "40000", and other values lose their padding. A failed open is
// reported with EXPECT, since ASSERT cannot be used in a function that returns a value.
QString Field(const QString& table, const QString& field) {
    xbase::DbServer t;
    EXPECT_TRUE(t.Open(table, xbase::DbServer::Share::kShared, true).ok()) << table.toStdString();
    return t.FieldGet(field).typeLetter() == 'N' ? QString::number(t.FieldGet(field).number())
                                                  : t.FieldGet(field).string().trimmed();
}

// Types as a user would, so that the edit's own handling of input runs too. The ASSERT leaves only
// this helper; the calling test goes on after a failure.
void TypeInto(gui::Window* w, const char* edit, const QString& text) {
    auto* e = qobject_cast<QLineEdit*>(w->Control(QLatin1String(edit)));
    ASSERT_NE(e, nullptr) << edit;
    e->clear();
    // QTest types ASCII only; other letters go in as the input method puts them.
    for (QChar c : text) {
        // In "Juárez" the á is U+00E1, or 225, so it is inserted, while the other five letters are
        // typed as keys.
        if (c.unicode() < 128) {
            QTest::keyClicks(e, QString(c));
        } else {
            e->insert(QString(c));
        }
    }
}

// Presses the button with the mouse, so the command takes the same way as in use; a missing
// control is reported by its name.
void Click(gui::Window* w, const char* button) {
    auto* b = qobject_cast<QPushButton*>(w->Control(QLatin1String(button)));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Every file of the folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    // Looks at the top level only, as no subdirectory flag is given. The map sorts by file name,
    // so two snapshots compare whatever order the folder is read in.
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QFileInfo(path).fileName(), testing_support::ReadFileBytes(path));
    }
    return files;
}

// Covers two runs on one folder. The first finds it empty, creates the tables and asks for the
// general data; the second must find those data and ask nothing. The inner block ends the first
// program before the second one starts.
TEST(Startup, FirstStartCreatesTheTablesAndAsksForTheGeneralDataOnce) {
    QTemporaryDir data;
    {
        StartedProgram program(data.path());
        program.Start();
        EXPECT_TRUE(GBASESNUEVAS);
        for (const char* name : {"TlIngredSA.Dbf", "RecCateg.Dbf", "TalvenoraSA.DBF",
                                 "Personal.DBF", "Proveedores.DBF", "MenuIngs.DBF",
                                 "MenuIngCtl.DBF", "TlSemana.DBF"}) {
            EXPECT_TRUE(xbase::DbServer::Exists(program.File(QLatin1String(name)))) << name;
        }
        STANDARDSHELLWINDOW* main = program.shell();
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isMaximized());
        EXPECT_EQ(main->Caption(), QStringLiteral("Talvenora SA"));
        // The default supplier that table creation writes is in the supplier list.
        ASSERT_EQ(GPROVEEDORES.size(), 1);
        EXPECT_EQ(GPROVEEDORES[0].number, 1);
        EXPECT_EQ(GPROVEEDORES[0].shortName.trimmed(), QStringLiteral(u"*Omisión"));
        // The supplier list is filled although no server for its table is left open, so the list
        // stands on its own after the start.
        EXPECT_EQ(GDBPROVEEDORES, nullptr);

        DATOSGRALES* general = program.app().firstStartWindow();
        ASSERT_NE(general, nullptr);
        EXPECT_EQ(general->Caption(), QStringLiteral(u"Información General"));
        for (const char* edit : {"CUSUARIO", "CDIR1", "CDIR2", "CDIR3"}) {
            EXPECT_EQ(general->ControlValue(QLatin1String(edit)).toString(), QString()) << edit;
        }
        // The two trailing blanks are deliberate: the global keeps them after saving, while the
        // text read back from the table and the global of the next start come without them.
        TypeInto(general, "CUSUARIO", QStringLiteral(u"Comedor Central  "));
        TypeInto(general, "CDIR1", QStringLiteral(u"Av. Juárez 10"));
        TypeInto(general, "CDIR2", QStringLiteral("555 0101"));
        TypeInto(general, "CDIR3", QStringLiteral("cocina@example.org"));
        Click(general, "GUARDAR");
        // Saving also ends the window; the pending events have to run before the program reports
        // that it has none.
        DrainEvents();
        EXPECT_EQ(program.app().firstStartWindow(), nullptr);
        // The globals take the texts as typed; the record keeps its counters.
        EXPECT_EQ(GUSUARIO, QStringLiteral(u"Comedor Central  "));
        EXPECT_EQ(GDIR3, QStringLiteral("cocina@example.org"));
        const QString table = program.File(QStringLiteral("TalvenoraSA.DBF"));
        EXPECT_EQ(Field(table, QStringLiteral("USUARIO")), QStringLiteral(u"Comedor Central"));
        EXPECT_EQ(Field(table, QStringLiteral("Dir1")), QStringLiteral(u"Av. Juárez 10"));
        // Saving must change the entered texts only, so a counter in the same record is read back
        // as a check.
        EXPECT_EQ(Field(table, QStringLiteral("NUMRECETA")), QStringLiteral("40000"));
        EXPECT_TRUE(program.notifier().entries().empty()) << program.notifier().texts().join(
            QLatin1Char('|')).toStdString();
    }
    // Starts on the folder that the first run filled, so what the globals hold now comes from the
    // table.
    StartedProgram again(data.path());
    again.Start();
    EXPECT_FALSE(GBASESNUEVAS);
    EXPECT_EQ(again.app().firstStartWindow(), nullptr);
    EXPECT_TRUE(again.shell()->Children().isEmpty());
    EXPECT_EQ(GUSUARIO, QStringLiteral("Comedor Central"));  // trimmed at start
    EXPECT_EQ(GDIR2, QStringLiteral("555 0101"));
    EXPECT_EQ(GREG01, QString());
    EXPECT_EQ(GREG02, QString());
}

// The first run creates the tables, and a second complete run must leave every byte as it was.
// This catches a start that rewrites a header, an index or a record without need.
TEST(Startup, ALaterStartAndEndChangesNoFile) {
    QTemporaryDir data;
    {
        StartedProgram first(data.path());
        first.Start();
    }
    const QMap<QString, QByteArray> before = Snapshot(data.path());
    {
        StartedProgram program(data.path());
        program.Start();
        // Shows that the run did open the tables; otherwise unchanged files would prove nothing.
        EXPECT_NE(GDBPERSONAL, nullptr);
        program.End();
        // The end closed the shared tables and released their locks.
        EXPECT_EQ(GDBGENERAL, nullptr);
        EXPECT_EQ(GDBPERSONAL, nullptr);
        xbase::DbServer exclusive;
        EXPECT_TRUE(exclusive.Open(program.File(QStringLiteral("Personal.DBF")),
                                   xbase::DbServer::Share::kExclusive)
                        .ok());
    }
    const QMap<QString, QByteArray> after = Snapshot(data.path());
    // The names are compared first, so a file added or lost shows here; the loop then compares the
    // contents of the files that were there before.
    EXPECT_EQ(before.keys(), after.keys());
    for (const QString& name : before.keys()) {
        // Compares inside EXPECT_TRUE, so a failure prints the file's name and not two whole
        // files.
        EXPECT_TRUE(before[name] == after[name]) << name.toStdString() << " changed";
    }
}

TEST(Startup, ATableWhoseBagLacksAKeyIsReindexedWithALineInTheLog) {
    QTemporaryDir data;
    QTemporaryDir logs;
    {
        StartedProgram first(data.path());
        first.Start();
    }
    // A record appended without its keys, as a writer killed before its commit leaves it:
    // the header counts one record more than the bag holds keys for.
    const QString personal = QDir(data.path()).filePath(QStringLiteral("Personal.DBF"));
    {
        // The inner block closes the table before its bytes are read and rewritten below, so the
        // server cannot write over the change.
        xbase::DbServer t(personal, xbase::DbServer::Share::kShared);
        ASSERT_TRUE(t.Append().ok() && t.Unlock().ok());
    }
    QByteArray bytes = testing_support::ReadFileBytes(personal);
    // A DBF header keeps the record length in bytes 10 and 11, low byte first: 0x2C and 0x01 give
    // 44 + 256 = 300. The casts to uint8_t stop bytes above 127 from turning negative.
    const int recordLength = uint8_t(bytes[10]) | uint8_t(bytes[11]) << 8;
    // Copies the last record. With a length of 300 and the end mark 0x1a at the end of the file,
    // the copy starts 301 bytes before the end and takes 300.
    bytes.append(bytes.mid(bytes.size() - recordLength - (bytes.endsWith('\x1a') ? 1 : 0),
                           recordLength));
    // Byte 4 is the low byte of the header's record count. The count is far too small here for a
    // carry into the next byte.
    bytes[4] = char(bytes[4] + 1);
    testing_support::WriteFileBytes(personal, bytes);

    const QByteArray oldLogDir = qgetenv("TALVENORA_LOGDIR");
    // Sends the log to a folder of its own, so that whatever file turns up there was written by
    // this run.
    qputenv("TALVENORA_LOGDIR", QFile::encodeName(logs.path()));
    {
        StartedProgram program(data.path());
        program.Start();
        // Two keys for the two records, the appended one and its raw copy, which never had a key:
        // the index was rebuilt during the start.
        EXPECT_EQ(GDBPERSONAL->OrderKeyCount(), 2);
        program.End();
    }
    qputenv("TALVENORA_LOGDIR", oldLogDir);
    const QStringList logged = QDir(logs.path()).entryList(QDir::Files);
    // One log file is expected; stopping here also keeps logged[0] below from reading an empty
    // list.
    ASSERT_EQ(logged.size(), 1);
    const QString line = QString::fromLatin1(
        testing_support::ReadFileBytes(QDir(logs.path()).filePath(logged[0])));
    EXPECT_TRUE(line.contains(QStringLiteral("de \"Personal.DBF\" reconstruido: la etiqueta ")))
        << line.toStdString();
}

// The first run makes a complete set of tables, so the general-data table is the only damaged one
// in the second. The start must still reach the main window, and each message must name that
// table.
TEST(Startup, ADamagedGeneralDataTableIsToldAndLeftAsItIs) {
    QTemporaryDir data;
    {
        StartedProgram first(data.path());
        first.Start();
    }
    const QString table = QDir(data.path()).filePath(QStringLiteral("TalvenoraSA.DBF"));
    // The length 4 is passed explicitly and 40 bytes of 0xff follow, so the file is 44 bytes long.
    const QByteArray damaged = QByteArray("\x03\x7a\x0c\x11", 4) + QByteArray(40, '\xff');
    testing_support::WriteFileBytes(table, damaged);
    StartedProgram program(data.path());
    program.Start();
    ASSERT_NE(program.shell(), nullptr);
    EXPECT_FALSE(program.notifier().entries().empty());
    for (const QString& text : program.notifier().texts()) {
        EXPECT_TRUE(text.contains(QStringLiteral("TalvenoraSA"), Qt::CaseInsensitive))
            << text.toStdString();
    }
    EXPECT_EQ(GUSUARIO, QString());
    // The general-data window says it cannot open the table and writes nothing.
    program.notifier().clear();
    program.shell()->menu()->Choose(26693);
    ASSERT_EQ(program.notifier().entries().size(), 1u);
    // Compares with the damaged bytes: neither the start nor the window may repair, recreate or
    // touch the file.
    EXPECT_EQ(testing_support::ReadFileBytes(table), damaged);
}

TEST(Startup, TheRunEndsWithSalida) {
    StartedProgram program;
    program.Start();
    STANDARDSHELLWINDOW* main = program.shell();
    // Queued before Exec, because Exec returns only when the loop ends; the zero timer picks the
    // menu item once the loop runs.
    QTimer::singleShot(0, main, [main] { main->menu()->Choose(26702); });  // "&Salida"
    EXPECT_EQ(program.app().Exec(), 0);
    EXPECT_EQ(GDBGENERAL, nullptr);
}

TEST(Startup, FolderSettingsComeFromMarquellIni) {
    QTemporaryDir data;
    testing_support::WriteFileBytes(
        QDir(data.path()).filePath(QStringLiteral("MARQUELL.INI")),
        "[Directorios]\r\nTablas =  C:\\Reportes\\Tablas  \r\nInterfase=x\r\n");
    StartedProgram program(data.path());
    // PrepareData is enough here, since the folder settings are read before there is a main
    // window.
    program.app().PrepareData();
    // The blanks around the value are dropped. The next two lines cover a key that is absent,
    // which gives an empty text, and one written without blanks.
    EXPECT_EQ(GDIRTABLAS, QStringLiteral("C:\\Reportes\\Tablas"));
    EXPECT_EQ(GDIRREPORTES, QString());
    EXPECT_EQ(GDIRINTERFASE, QStringLiteral("x"));
}

TEST(Startup, TheMainWindowShowsToolbarBackgroundClockAndIcon) {
    StartedProgram program;
    program.Start();
    STANDARDSHELLWINDOW* main = program.shell();
    ASSERT_NE(main->toolBar(), nullptr);
    EXPECT_TRUE(main->toolBar()->isVisible());
    EXPECT_EQ(BackgroundMode(main->clientArea()), 3);  // the bitmap, centred
    EXPECT_EQ(main->backgroundBitmap().size(), QSize(1000, 597));
    EXPECT_FALSE(main->ClockText().isEmpty());
    EXPECT_FALSE(main->windowIcon().isNull());
    EXPECT_NE(main->PRINTER(), nullptr);
    // Reports print by the program's own printer profile.
    EXPECT_EQ(report::PrinterProfile::CurrentPath(), WININIFILESPEC().FULLPATH());
    // Both settings are global to the program's table code, so they are asked for without a table
    // at hand.
    EXPECT_TRUE(xbase::DbServer::DeletedHidden());
    EXPECT_EQ(xbase::Decimals(), 6);
}

// Counts the paint events of splash windows.
class SplashPaints : public QObject {
public:
    int count = 0;
    // Installed on the application, it sees the events of all its objects; returning false lets
    // each event go on, so the splash still gets painted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && dynamic_cast<SPLASHSCREEN*>(watched)) ++count;
        return false;
    }
};

// The pause during PrepareData is the moment a user sees the splash, so the replaced pause takes
// the measurement there: the window must be exposed and have had a paint event by then. Without
// the pause being called, the flag stays false and the test fails.
TEST(Splash, IsPaintedBeforeTheStartGoesOn) {
    StartedProgram program;
    SplashPaints paints;
    qApp->installEventFilter(&paints);
    bool shownAndPainted = false;
    SPLASHSCREEN::SetPause([&](int) {
        SPLASHSCREEN* splash = program.app().splash();
        // The checks run from left to right, so a missing splash or window handle gives false
        // before anything is read from it.
        shownAndPainted = splash && splash->windowHandle() &&
                          splash->windowHandle()->isExposed() && paints.count > 0;
    });
    program.app().PrepareData();
    qApp->removeEventFilter(&paints);
    EXPECT_TRUE(shownAndPainted);
}

TEST(Splash, IsGoneOnceTheEventLoopRanThreeSeconds) {
    StartedProgram program;
    int paused = 0;
    // Adds up the requested milliseconds instead of sleeping, so the length of the pause can be
    // checked without spending it.
    SPLASHSCREEN::SetPause([&paused](int ms) { paused += ms; });
    program.app().PrepareData();
    // A guarded pointer: it turns null when the splash is deleted, which is what the last line of
    // the test looks for.
    QPointer<SPLASHSCREEN> splash = program.app().splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(paused, 1000);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    QTimer* timer = splash->timer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 3000);

    program.Start();  // the main window comes; the splash stays until its time is up
    DrainEvents();
    ASSERT_NE(splash, nullptr);
    // Three seconds later the event loop delivers the timer's event.
    QTimerEvent expired(timer->timerId());
    // QTimer fires when it gets a timer event with its own id, so this one stands for the three
    // seconds passing. The pending events then run, and with them the deletion of the splash.
    QCoreApplication::sendEvent(timer, &expired);
    DrainEvents();
    EXPECT_EQ(splash, nullptr);
}

// The box opens inside Start, which does not return before it is answered. A repeating timer
// therefore does the work from within the box's event loop: it lets the splash's time expire,
// checks that the splash is still there, and then answers the box.
TEST(Splash, WaitsForAStartUpMessageThatStaysOpenPastItsTime) {
    // A folder where the shipped catalogue should go: the start tells it in a message box.
    QTemporaryDir data;
    // A directory under the table's name keeps a file of that name from being created, which gives
    // the start something to report.
    ASSERT_TRUE(QDir(data.path()).mkdir(QStringLiteral("TlIngredSA.Dbf")));
    StartedProgram program(data.path());
    gui::DialogNotifier boxes;  // real boxes, each answered below
    notify::Notifier* previous = notify::SetNotifier(&boxes);
    int answered = 0;
    bool splashWaited = true;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer ticks through the whole start, so ticks without a visible box are passed over.
        if (!box || !box->isVisible()) return;
        // A child widget is deleted along with its parent, so a box that belonged to the splash
        // would go when the splash does.
        EXPECT_NE(box->parentWidget(), program.app().splash());
        // The splash's three seconds run out while the box is open: it stays and waits.
        if (SPLASHSCREEN* splash = program.app().splash()) {
            QTimerEvent expired(splash->timer()->timerId());
            QCoreApplication::sendEvent(splash->timer(), &expired);
            DrainEvents();
            // Once false it stays false, so one failure among several boxes is not covered up by a
            // later success.
            splashWaited = splashWaited && program.app().splash() != nullptr;
        }
        ++answered;
        // Closes the box and so lets Start go on; without it the test would hang there.
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
    });
    answer.start();
    program.Start();
    answer.stop();
    notify::SetNotifier(previous);
    // At least one box must have appeared, or the check on the splash would pass without having
    // been made.
    EXPECT_GE(answered, 1);
    EXPECT_TRUE(splashWaited);
    // Answered, the splash ends when its time is next up.
    QPointer<SPLASHSCREEN> splash = program.app().splash();
    ASSERT_NE(splash, nullptr);
    // The earlier expiry left the splash in place, so a second one is delivered now that no box is
    // open, and this time it must end.
    QTimerEvent expired(splash->timer()->timerId());
    QCoreApplication::sendEvent(splash->timer(), &expired);
    DrainEvents();
    EXPECT_EQ(splash, nullptr);
}

TEST(About, VersionLineNamesTheProgramFilesDate) {
    QTemporaryDir folder;
    // Writes a small file and sets its modification time to noon of the given day. The contents do
    // not matter to these tests, as the version line shows only the date.
    auto touch = [&](const char* name, QDate day) {
        const QString path = QDir(folder.path()).filePath(QLatin1String(name));
        testing_support::WriteFileBytes(path, "MZ");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(day, QTime(12, 0)), QFileDevice::FileModificationTime));
    };
    // The date format is global, so it is saved here and put back at the end for the tests that
    // follow.
    const QString saved = xbase::DateFormat();
    xbase::SetDateFormat(QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(AboutVersionText(folder.path()), QStringLiteral(u"Versión 1.0"));
    // A program file with an unrelated name must not lend its date to the line, which stays
    // without one.
    touch("notes.exe", QDate(2020, 1, 1));
    EXPECT_EQ(AboutVersionText(folder.path()), QStringLiteral(u"Versión 1.0"));
    touch("TALVENORA pro.EXE", QDate(2021, 3, 4));
    EXPECT_EQ(AboutVersionText(folder.path()), QStringLiteral(u"Versión 1.0 - 04/03/2021"));
    // Both talvenora files are in the folder now, and the line shows 6 May 2022, the date of the
    // one just added, not that of the earlier one.
    touch("talvenora kesti.exe", QDate(2022, 5, 6));
    EXPECT_EQ(AboutVersionText(folder.path()), QStringLiteral(u"Versión 1.0 - 06/05/2022"));
    xbase::SetDateFormat(saved);
}

TEST(About, TheStartedProgramWritesDatesDayFirstWhateverTheLocale) {
    // A default-constructed QLocale is a copy of the current default, which makes this the value
    // to restore at the end.
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        StartedProgram program;
        const QString exe = program.File(QStringLiteral("Talvenora Kesti.exe"));
        testing_support::WriteFileBytes(exe, "MZ");
        QFile f(exe);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Day 14 cannot be a month, so 14/12/2026 and the American 12/14/2026 cannot be mistaken
        // for each other.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 14), QTime(12, 0)),
                                  QFileDevice::FileModificationTime));
        // Closed before the start, so the file has its final date when the program looks at it.
        f.close();
        program.Start();
        EXPECT_EQ(xbase::DateFormat(), QStringLiteral("dd/mm/yyyy"));
        EXPECT_EQ(AboutVersionText(program.folder()),
                  QStringLiteral(u"Versión 1.0 - 14/12/2026"));
        // Date edits and report expressions read and write the same way.
        EXPECT_EQ(xbase::DateToText(QDate(2026, 3, 4), xbase::DateFormat()),
                  QStringLiteral("04/03/2026"));
    }
    QLocale::setDefault(savedLocale);
}

TEST(About, ShowsTheVersionAndEndsWithOk) {
    RegisterShellClasses();  // OK reaches its method through the class registry
    QTemporaryDir folder;
    // Works from an empty folder, so that no program file adds a date to the expected version
    // line. The old folder is set again before the temporary one is removed.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        HELPABOUT about(nullptr);
        EXPECT_EQ(about.ControlValue(QStringLiteral("CVERSION")).toString(),
                  QStringLiteral(u"Versión 1.0"));
        EXPECT_FALSE(qobject_cast<QLabel*>(about.Control(QStringLiteral("FIXEDBITMAP1")))
                         ->pixmap()
                         .isNull());
        bool ended = false;
        // Queued before Show, which blocks until the dialog ends; the click runs in the dialog's
        // event loop. Because the timer is tied to the dialog, it cannot fire after the dialog is
        // destroyed.
        QTimer::singleShot(0, &about, [&] {
            ended = true;
            Click(&about, "PUSHBUTTON1");
        });
        about.Show();  // modal: returns once OK ended it
        EXPECT_TRUE(ended);
        // The dialog is a local object that still exists here, so ending it must have hidden it.
        EXPECT_FALSE(about.isVisible());
    }
    QDir::setCurrent(saved);
}

}  // namespace
