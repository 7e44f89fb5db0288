/*
 * Checks that a report preview puts the data folder back as the current one, even when something
 * during the preview moves elsewhere. The engine gets a cursor without records and a preview
 * handler that changes the folder, so no window opens. Both hooks and both folders are
 * process-wide and are reset at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/notify/notifier.h"
#include "platform/report/memory_cursor.h"
#include "shell/rpreport2.h"
#include "test_support.h"

namespace {

TEST(RPREPORT2, PreviewLeavesTheDataFolderCurrent) {
    QTemporaryDir data, elsewhere;
    const QString saved = QDir::currentPath();
    SetDataFolder(data.path());
    testing_support::WriteFileBytes(
        data.filePath(QStringLiteral("r.rpt")),
        R"json({"format": "talvenora-report", "version": 1, "sources": [{"table": "t.dbf"}]})json");
    report::RpReport::SetCursorFactory([](const report::Source&, const QString&, const QString&) {
        return core::Result<std::unique_ptr<report::Cursor>>(std::make_unique<MemoryCursor>(
            QStringList{QStringLiteral("A")}, std::vector<std::vector<xbase::Value>>{}));
    });
    // Holds references to the test's local variables, so the previous handler must be restored
    // before the test returns.
    auto previous = report::RpReport::SetPreviewHandler([&](const report::PageModel&, const QString&) {
        QDir::setCurrent(elsewhere.path());  // a dialog of the preview changes folder
    });
    {
        RPREPORT2 report(nullptr, data.filePath(QStringLiteral("r.rpt")), data.path());
        ASSERT_TRUE(report.IsValid());
        report.PrintPreview(QStringLiteral("Marquell"), QStringLiteral("Marquell.PRN"),
                            QStringLiteral("Talvenora SA"), QStringLiteral("Imprimiendo"));
    }
    // Checked after the report object is gone. The canonical path is used because the temporary
    // folder may be reached through a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QDir(data.path()).canonicalPath());
    report::RpReport::SetPreviewHandler(previous);
    report::RpReport::SetCursorFactory({});
    SetDataFolder(QString());
    // Leaves the temporary folder before the two QTemporaryDir objects remove theirs on return.
    QDir::setCurrent(saved);
}

}  // namespace
