#include <gtest/gtest.h>

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "platform/gui/profile_file.h"
#include "platform/notify/notifier.h"
#include "platform/report/printer_profile.h"
#include "shell/printer_profile_setup.h"
#include "shell/win_ini_filespec.h"

namespace {

// The program's "WIN.INI" becomes the engine's printer profile, listing the system's
// printers; on a machine without printers (CI) its sections stay empty.
TEST(SetUpPrinterProfile, MakesTheSystemProfileTheEnginesPrinterProfile) {
    QTemporaryDir config;
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    {
        notify::RecordingNotifier notifier;
        // A printer that the system no longer offers, left from an earlier run.
        ASSERT_TRUE(WININIFILESPEC().WRITESTRING(QStringLiteral("devices"), QStringLiteral("Retirada"),
                                                 QStringLiteral("CUPS,IPP")));
        EXPECT_TRUE(SetUpPrinterProfile());
        const QString path = WININIFILESPEC().FULLPATH();
        EXPECT_EQ(report::PrinterProfile::CurrentPath(), path);
        QStringList expected;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) expected << info.printerName();
        QStringList listed = gui::ProfileFile(path).Keys(QStringLiteral("devices"));
        expected.sort();
        listed.sort();
        EXPECT_EQ(listed, expected);
        EXPECT_TRUE(notifier.entries().empty());
    }
    report::PrinterProfile::SetCurrentPath(QString());
    if (previous.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", previous);
    }
}

}  // namespace
