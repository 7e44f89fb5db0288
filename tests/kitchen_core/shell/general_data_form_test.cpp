/*
 * Checks loading, trimming and saving the general-data form against a real one-record table in a
 * temporary folder. Separate DbServer handles on the same file play the windows of several users,
 * so the tests can change or lock the record between one form's Load and its Save. Results are
 * read through a fresh handle opened after the save.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/xbase/db_server.h"
#include "shell/core/general_data_form.h"

namespace {

using xbase::DbServer;

// A general-data table with its record: the four texts and one counter.
class GeneralDataFormTest : public ::testing::Test {
protected:
    // Closing the exclusive handle lets the tests open the table shared. The blanks around
    // "Cocina" are there to tell leading blanks from padding.
    void SetUp() override {
        const xbase::FieldList fields = {
            {QStringLiteral("USUARIO"), 'C', 70, 0}, {QStringLiteral("Dir1"), 'C', 70, 0},
            {QStringLiteral("Dir2"), 'C', 70, 0},    {QStringLiteral("Dir3"), 'C', 70, 0},
            {QStringLiteral("NUMRECETA"), 'N', 10, 0}};
        ASSERT_TRUE(DbServer::Create(m_path, fields).ok());
        DbServer t(m_path, DbServer::Share::kExclusive);
        ASSERT_TRUE(t.Append().ok());
        ASSERT_TRUE(t.FieldPut(u"USUARIO", xbase::Value(QStringLiteral("  Cocina  "))).ok());
        ASSERT_TRUE(t.FieldPut(u"NUMRECETA", xbase::Value(7.0)).ok());
        ASSERT_TRUE(t.Close().ok());
    }

    // Must stay declared before m_path, whose initializer uses it: members are initialized in
    // order of declaration.
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(QStringLiteral("TalvenoraSA.DBF"));
};

TEST_F(GeneralDataFormTest, LoadsTheTextsWithoutTheirPadding) {
    DbServer t(m_path);
    const GeneralDataForm form = GeneralDataForm::Load(t);
    EXPECT_EQ(form.usuario, QStringLiteral("  Cocina"));  // leading blanks are the user's
    EXPECT_EQ(form.dir1, QString());
}

// The counter goes from 7 to 8 after the form was loaded. Save must write the texts without
// putting the old 7 back, or a number would be given out twice.
TEST_F(GeneralDataFormTest, SavesTheTextsAndKeepsCountersTakenMeanwhile) {
    DbServer window(m_path);
    GeneralDataForm form = GeneralDataForm::Load(window);
    {
        // Another window takes a number while this one is open.
        DbServer other(m_path);
        ASSERT_TRUE(other.GoTop() && other.RLock().ok());
        ASSERT_TRUE(other.FieldPut(u"NUMRECETA", xbase::Value(8.0)).ok());
        ASSERT_TRUE(other.Unlock().ok());
    }
    form.dir1 = QStringLiteral("Calle 1");
    form.dir3 = QString(80, QLatin1Char('x'));
    // Check cuts the 80 typed characters to the field width of 70 before the save.
    form.Check();
    EXPECT_EQ(form.dir3.size(), GeneralDataForm::kMaxLength);
    ASSERT_TRUE(form.Save(window).saved());
    DbServer reread(m_path, DbServer::Share::kShared, true);
    EXPECT_EQ(reread.FieldGet(u"Dir1").string().trimmed(), QStringLiteral("Calle 1"));
    EXPECT_EQ(reread.FieldGet(u"NUMRECETA").number(), 8.0);
    EXPECT_EQ(GeneralDataForm::Load(reread).dir3, QString(70, QLatin1Char('x')));
}

// The other handle holds the record lock during Save, which must answer kInUse and leave "Cocina"
// stored.
TEST_F(GeneralDataFormTest, ARecordInUseIsReportedAndNothingIsWritten) {
    DbServer other(m_path);
    ASSERT_TRUE(other.GoTop() && other.RLock().ok());
    DbServer window(m_path);
    GeneralDataForm form = GeneralDataForm::Load(window);
    form.usuario = QStringLiteral("Otro");
    const SaveAnswer answer = form.Save(window);
    ASSERT_EQ(answer.kind, SaveAnswer::Kind::kInUse);
    EXPECT_EQ(answer.message, RecordInUseMessage());
    ASSERT_TRUE(other.Unlock().ok());
    DbServer reread(m_path, DbServer::Share::kShared, true);
    EXPECT_EQ(reread.FieldGet(u"USUARIO").string().trimmed(), QStringLiteral("Cocina"));
}

}  // namespace
