#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/backup.h"
#include "data/maintenance.h"
#include "data/notices.h"
#include "data/shipped_files.h"
#include "data/startup_checks.h"
#include "platform/notify/notifier.h"

// The commands below the windows hand back what they have to tell (Notices) and show nothing;
// the window that ran one shows it, in order. These wrappers run a command as such a window
// does, showing its notices through the current notifier, so a test reads what the user is
// told. Each checks on the way that the command itself told nobody.
namespace told_by_window {

inline void Show(const Notices& told) {
    for (const Notice& n : told.all()) notify::CurrentNotifier().Message(n.text, n.caption, n.icon);
}

// Runs `command` with a Notices of its own; the current notifier must hear nothing before
// the notices are shown.
// Runs `command` with a Notices of its own, then shows them. A recording notifier in force
// must have heard nothing from the command itself.
template <typename Command>
auto Run(Command&& command) {
    auto* recording = dynamic_cast<notify::RecordingNotifier*>(&notify::CurrentNotifier());
    const size_t heard = recording ? recording->entries().size() : 0;
    Notices told;
    auto result = command(told);
    if (recording) {
        EXPECT_EQ(recording->entries().size(), heard) << "a command told the user itself";
    }
    Show(told);
    return result;
}

// The same for a command without a result.
template <typename Command>
void RunVoid(Command&& command) {
    Run([&](Notices& t) {
        command(t);
        return 0;
    });
}

}  // namespace told_by_window

inline bool RunBackup(const QString& folder, const QDate& day) {
    return told_by_window::Run([&](Notices& t) { return RunBackup(folder, day, t); });
}
inline QStringList CopyShippedFiles(const QString& from, const QString& to) {
    return told_by_window::Run([&](Notices& t) { return CopyShippedFiles(from, to, t); });
}
inline bool REGENERAINDICES(const QString& folder) {
    return told_by_window::Run([&](Notices& t) { return REGENERAINDICES(folder, t); });
}
inline bool COMPACTAR(const QString& folder) {
    return told_by_window::Run([&](Notices& t) { return COMPACTAR(folder, t); });
}
inline bool RESTAURACION_SELECCIONAR(const QString& folder, const QString& archive) {
    return told_by_window::Run(
        [&](Notices& t) { return RESTAURACION_SELECCIONAR(folder, archive, t); });
}
// The dialog it runs is the window's part and may tell the user itself.
inline void RESPALDO(const std::function<void()>& showDialog) {
    Notices told;
    RESPALDO(showDialog, told);
    told_by_window::Show(told);
}
inline QStringList RunStartupChecks() {
    return told_by_window::Run([](Notices& t) { return RunStartupChecks(t); });
}
inline QStringList CheckIndexKeyCounts() {
    return told_by_window::Run([](Notices& t) { return CheckIndexKeyCounts(t); });
}
inline void CREABASES() {
    told_by_window::RunVoid([](Notices& t) { CREABASES(t); });
}
inline void CheckFirstStart() {
    told_by_window::RunVoid([](Notices& t) { CheckFirstStart(t); });
}
inline void CheckPurchaseLists() {
    told_by_window::RunVoid([](Notices& t) { CheckPurchaseLists(t); });
}
inline void CheckGeneralData() {
    told_by_window::RunVoid([](Notices& t) { CheckGeneralData(t); });
}
