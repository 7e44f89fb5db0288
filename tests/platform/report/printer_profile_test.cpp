/*
 * Runs PrinterProfile against small WIN.INI files in temporary directories and checks the list of
 * printers, the chosen default and the bytes left on disk. Most tests write a starting text, fill
 * or read the profile, then look at the result through the profile, a second reader or the raw
 * file. The last test follows the chosen printer into a report's Print call, where a recording
 * notifier catches the message shown to the user. That test also changes the static profile path,
 * which it sets to empty again at the end.
 */
#include <gtest/gtest.h>

#include <QPrinterInfo>
#include <QTemporaryDir>

#include "platform/gui/profile_file.h"
#include "platform/notify/notifier.h"
#include "platform/report/printer_profile.h"
#include "platform/report/rp_report.h"
#include "platform/xbase/db_server.h"
#include "test_support.h"

namespace {

using report::PrinterEntry;
using report::PrinterProfile;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

const QString kDevices = QStringLiteral("devices");
const QString kWindows = QStringLiteral("windows");
const QString kDevice = QStringLiteral("device");

// One table covers what Fill does to both sections. An existing default survives only while its
// printer is still in the list; otherwise the system's default takes its place, or nothing does if
// there is none that can be listed.
TEST(PrinterProfile, ListsThePrintersAndKeepsTheChosenDefaultWhileItExists) {
    struct Case {
        const char* name;
        const char* before;  // the profile's text
        std::vector<PrinterEntry> printers;
        QString systemDefault;
        QStringList devices;  // keys of "devices" afterwards
        QString device;       // "device" entry afterwards
    };
    const PrinterEntry oficina{QStringLiteral("Oficina"), QStringLiteral("CUPS"), QStringLiteral("IPP")};
    const PrinterEntry cocina{QStringLiteral("Cocina"), QStringLiteral("CUPS"), QStringLiteral("Planta baja")};
    // In the last case the name "A=B" would be split at its first equals sign when read back as a
    // key. It is also the system's default, so leaving it out of the list leaves the device entry
    // empty too, rather than moving the default to Oficina.
    const Case cases[] = {
        {"first start takes the system's default", "", {oficina, cocina}, QStringLiteral("Cocina"),
         {QStringLiteral("Oficina"), QStringLiteral("Cocina")}, QStringLiteral("Cocina,CUPS,Planta baja")},
        {"the user's choice stays", "[windows]\r\ndevice=Oficina,CUPS,IPP\r\n", {oficina, cocina},
         QStringLiteral("Cocina"), {QStringLiteral("Oficina"), QStringLiteral("Cocina")},
         QStringLiteral("Oficina,CUPS,IPP")},
        {"a removed printer leaves the list and the default",
         "[devices]\r\nVieja=CUPS,IPP\r\nOficina=CUPS,IPP\r\n[windows]\r\ndevice=Vieja,CUPS,IPP\r\n",
         {oficina}, QStringLiteral("Oficina"), {QStringLiteral("Oficina")}, QStringLiteral("Oficina,CUPS,IPP")},
        {"no printers leaves both empty",
         "[devices]\r\nVieja=CUPS,IPP\r\n[windows]\r\ndevice=Vieja,CUPS,IPP\r\n", {}, QString(), {}, QString()},
        {"a name that cannot be a key is left out", "",
         {{QStringLiteral("A=B"), QStringLiteral("CUPS"), QStringLiteral("IPP")}, oficina},
         QStringLiteral("A=B"), {QStringLiteral("Oficina")}, QString()},
    };
    for (const Case& c : cases) {
        // A new directory per case keeps one case's profile from feeding the next.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("WIN.INI"));
        // Cases with no starting text run with no file on disk, so Fill must also cope with a
        // missing profile.
        if (*c.before) WriteFileBytes(path, c.before);
        PrinterProfile profile(path);
        ASSERT_TRUE(profile.Fill(c.printers, c.systemDefault).ok()) << c.name;
        // A separate reader is opened after Fill, so the check covers what reached the file and
        // not what the profile object may remember.
        const gui::ProfileFile file(path);
        EXPECT_EQ(file.Keys(kDevices), c.devices) << c.name;
        EXPECT_EQ(profile.DeviceEntry(), c.device) << c.name;
        for (const PrinterEntry& p : c.printers) {
            if (c.devices.contains(p.name)) {
                // A list entry holds "driver,port" under the printer's name, while the device
                // entry puts the name in front as well: "Oficina,CUPS,IPP".
                EXPECT_EQ(file.GetString(kDevices, p.name), p.driver + QLatin1Char(',') + p.port) << c.name;
            }
        }
    }
}

// The whole file is compared byte for byte: the comment, the empty load entry, the section order
// and the CRLF line ends must survive, with only the device value replaced and the new printer
// added under devices.
TEST(PrinterProfile, KeepsTheOtherLinesOfTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("WIN.INI"));
    WriteFileBytes(path, "; printers\r\n[windows]\r\nload=\r\ndevice=Vieja,CUPS,IPP\r\n[devices]\r\n");
    ASSERT_TRUE(PrinterProfile(path)
                    .Fill({{QStringLiteral("Oficina"), QStringLiteral("CUPS"), QStringLiteral("IPP")}},
                          QStringLiteral("Oficina"))
                    .ok());
    EXPECT_EQ(ReadFileBytes(path),
              "; printers\r\n[windows]\r\nload=\r\ndevice=Oficina,CUPS,IPP\r\n[devices]\r\nOficina=CUPS,IPP\r\n");
}

// The device entry alone is ambiguous when a name holds a comma: cutting "Sala, piso 2,CUPS,IPP"
// at its first comma would give "Sala". The listed key settles it. The second text has no devices
// section, and the name must still come out of the entry.
TEST(PrinterProfile, DefaultPrinterNameHonoursListedNamesWithCommas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("WIN.INI"));
    WriteFileBytes(path, "[devices]\r\nSala, piso 2=CUPS,IPP\r\n[windows]\r\ndevice=Sala, piso 2,CUPS,IPP\r\n");
    EXPECT_EQ(PrinterProfile(path).DefaultPrinterName(), QStringLiteral("Sala, piso 2"));
    WriteFileBytes(path, "[windows]\r\ndevice=Suelta,CUPS,IPP\r\n");
    EXPECT_EQ(PrinterProfile(path).DefaultPrinterName(), QStringLiteral("Suelta"));
}

TEST(PrinterProfile, FillsFromTheSystemsPrinters) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("WIN.INI"));
    ASSERT_TRUE(PrinterProfile(path).FillFromSystem().ok());
    QStringList expected;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) expected << info.printerName();
    QStringList listed = gui::ProfileFile(path).Keys(kDevices);
    // Both lists are sorted because only the set of names matters here, not the order in which
    // printers are reported.
    listed.sort();
    expected.sort();
    // On a machine without printers (CI) the profile stays empty.
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(PrinterProfile(path).DefaultPrinterName(),
              expected.isEmpty() ? QString() : QPrinterInfo::defaultPrinterName());
}

// Printing goes to the printer the profile names, not to the system's default.
TEST(PrinterProfile, PrintingUsesTheProfilesDefaultPrinter) {
    QTemporaryDir dir;
    const QString profilePath = dir.filePath(QStringLiteral("WIN.INI"));
    WriteFileBytes(profilePath, "[windows]\r\ndevice=Impresora Retirada,CUPS,IPP\r\n");
    const QString reportPath = dir.filePath(QStringLiteral("r.rpt"));
    WriteFileBytes(reportPath, R"json({"format": "talvenora-report", "version": 1,
        "sources": [{"table": "t.dbf"}]})json");
    // The table is created so that the report's source exists and the failure below can be about
    // the printer, which the message check confirms.
    ASSERT_TRUE(xbase::DbServer::Create(dir.filePath(QStringLiteral("t.dbf")),
                                        {{QStringLiteral("A"), 'C', 5, 0}})
                    .ok());
    // The path is static state that outlives this test, hence the reset to an empty path at the
    // end.
    PrinterProfile::SetCurrentPath(profilePath);
    // The notifier must exist before Print is called to catch its messages. Entries add up: one
    // after the first refusal, two after the second.
    notify::RecordingNotifier notifier;
    report::RpReport report(nullptr, reportPath, dir.path());
    EXPECT_FALSE(report.Print(QStringLiteral("Marquell"), QStringLiteral("Marquell.PRN"),
                              QStringLiteral("Talvenora SA"), QStringLiteral("Imprimiendo")));
    ASSERT_EQ(notifier.entries().size(), 1u);
    EXPECT_TRUE(notifier.entries()[0].text.contains(QLatin1String("\"Impresora Retirada\"")))
        << notifier.entries()[0].text.toStdString();
    // No default chosen at all: the message names the profile.
    WriteFileBytes(profilePath, "");
    EXPECT_FALSE(report.Print(QStringLiteral("Marquell"), QStringLiteral("Marquell.PRN"),
                              QStringLiteral("Talvenora SA"), QStringLiteral("Imprimiendo")));
    ASSERT_EQ(notifier.entries().size(), 2u);
    EXPECT_TRUE(notifier.entries()[1].text.contains(QLatin1String("WIN.INI")));
    PrinterProfile::SetCurrentPath(QString());
}

}  // namespace
