/*
 * Opens the file and folder dialogs of the edits by double click, by button or by direct call,
 * with a RecordingPrompter in place of native dialogs. The prompter is not handed to the edits;
 * creating it at the top of a test is enough for their requests to land in requests(), in call
 * order. A scripted answer becomes the edit's text, while a dialog with no answer scripted counts
 * as cancelled and leaves the text as it was.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "controls/filesle.h"
#include "controls/foldersle.h"
#include "controls/pbfilesle.h"
#include "controls/pbfoldersle.h"
#include "platform/notify/prompter.h"
#include "qt_print.h"

namespace {

using Kind = notify::FileRequest::Kind;

TEST(FILESLE, OpenAndSaveDialogsWithTheirFilter) {
    notify::RecordingPrompter prompter;
    QWidget window;
    FILESLE edit(&window, QRect(0, 0, 200, 22));
    prompter.ScriptAnswer(QStringLiteral("/data/Recetas.dbf"));
    QTest::mouseDClick(&edit, Qt::LeftButton);
    // ASSERT ends the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].kind, Kind::kOpen);
    EXPECT_EQ(prompter.requests()[0].filters, QStringList{QStringLiteral("All Files (*)")});
    EXPECT_EQ(edit.text(), QStringLiteral("/data/Recetas.dbf"));
    EXPECT_EQ(edit.VALUE().string(), QStringLiteral("/data/Recetas.dbf"));

    edit.DIALOGTYPE(2);
    // Patterns are separated by semicolons here but by blanks in the request, where they follow
    // the description in parentheses.
    edit.FILTER(QStringLiteral("*.dbf;*.cdx"));
    edit.FILTERDESCRIPTION(QStringLiteral("Tablas"));
    edit.TITLE(QStringLiteral("Guardar"));
    QTest::mouseDClick(&edit, Qt::LeftButton);  // cancelled: no answer scripted
    ASSERT_EQ(prompter.requests().size(), 2u);
    EXPECT_EQ(prompter.requests()[1].kind, Kind::kSave);
    EXPECT_EQ(prompter.requests()[1].caption, QStringLiteral("Guardar"));
    EXPECT_EQ(prompter.requests()[1].fileName, QStringLiteral("/data/Recetas.dbf"));
    EXPECT_EQ(prompter.requests()[1].filters, QStringList{QStringLiteral("Tablas (*.dbf *.cdx)")});
    EXPECT_EQ(edit.text(), QStringLiteral("/data/Recetas.dbf"));
}

TEST(FILESLE, InitialFolderOnlyWhileTheEditIsEmpty) {
    notify::RecordingPrompter prompter;
    QWidget window;
    FILESLE edit(&window);
    edit.INITIALDIRECTORY(QStringLiteral("/srv/tablas"));
    // The edit is still empty, so this request carries the initial folder. After setText the full
    // path travels in fileName instead and the folder stays empty.
    edit.SHOWFILEDIALOG();
    edit.setText(QStringLiteral("/otra/carpeta/x.dbf"));
    edit.SHOWFILEDIALOG();
    ASSERT_EQ(prompter.requests().size(), 2u);
    EXPECT_EQ(prompter.requests()[0].folder, QStringLiteral("/srv/tablas"));
    EXPECT_EQ(prompter.requests()[1].folder, QString());
    EXPECT_EQ(prompter.requests()[1].fileName, QStringLiteral("/otra/carpeta/x.dbf"));
}

TEST(FOLDERSLE, StartFolderAndCaption) {
    notify::RecordingPrompter prompter;
    QWidget window;
    FOLDERSLE edit(&window);
    edit.SHOWFOLDERDIALOG();
    ASSERT_EQ(prompter.requests().size(), 1u);
    EXPECT_EQ(prompter.requests()[0].kind, Kind::kFolder);
    EXPECT_EQ(prompter.requests()[0].caption, QStringLiteral("Enter Folder"));
    EXPECT_EQ(prompter.requests()[0].folder, QDir::rootPath());

    FOLDERSLE given(&window);
    given.INITIALDIRECTORY(QStringLiteral("/srv/reportes"));
    prompter.ScriptAnswer(QStringLiteral("/srv/elegida"));
    given.SHOWFOLDERDIALOG();
    EXPECT_EQ(prompter.requests()[1].folder, QStringLiteral("/srv/reportes"));
    EXPECT_EQ(given.text(), QStringLiteral("/srv/elegida"));
    // Emptying the edit does not bring back "/srv/reportes": the third request starts from the
    // folder chosen last.
    given.setText(QString());
    given.SHOWFOLDERDIALOG();
    EXPECT_EQ(prompter.requests()[2].folder, QStringLiteral("/srv/elegida"));
    EXPECT_EQ(given.text(), QString());  // cancelled
}

TEST(PBFILESLE, ButtonsOpenTheSameDialogsEvenReadOnly) {
    notify::RecordingPrompter prompter;
    QWidget window;
    // Both edits are heap objects owned by window, which deletes them as its children.
    auto* file = new PBFILESLE(&window, QRect(0, 0, 200, 22));
    auto* folder = new PBFOLDERSLE(&window, QRect(0, 30, 200, 22));
    window.show();
    ASSERT_NE(file->PB(), nullptr);
    EXPECT_EQ(file->PB()->width(), 30);
    QTest::mouseClick(file->PB(), Qt::LeftButton);
    QTest::mouseClick(folder->PB(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.requests().size(), 2u);
    EXPECT_EQ(prompter.requests()[0].kind, Kind::kOpen);
    EXPECT_EQ(prompter.requests()[1].kind, Kind::kFolder);
    folder->setReadOnly(true);
    // Read-only does not block the dialog, so the count goes from 2 to 3.
    QTest::mouseDClick(folder, Qt::LeftButton);
    EXPECT_EQ(prompter.requests().size(), 3u);
}

}  // namespace
