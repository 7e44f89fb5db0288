// A grid over a table writes through the write policy the program installs.
#include <QLineEdit>

#include "grid_fixture.h"
#include "platform/grid/table_write_policy.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"

namespace {

using grid_testing::ColumnOnDisk;
using grid_testing::GridWindow;
using grid_testing::MakeNamesTable;

const QStringList kNames = {"Pera", "Manzana", "Uva"};

// Records what the grid asks of it; refuses Begin while `refusal` is set; writes as the
// grid's own way does (lock, commit, unlock).
class RecordingPolicy : public grid::TableWritePolicy {
public:
    // Installs itself for as long as it lives and puts the former policy back at its end. Where
    // two are nested, the inner one must therefore end first.
    RecordingPolicy() : m_previous(grid::SetTableWritePolicy(this)) {}
    ~RecordingPolicy() override { grid::SetTableWritePolicy(m_previous); }

    core::Status Begin(xbase::DbServer& server, int64_t recNo,
                       const grid::ShownFields& row) override {
        // The call is noted before the refusal is looked at, so a refused Begin appears in `calls`
        // too.
        calls << QStringLiteral("Begin %1").arg(recNo);
        shown = row;
        if (!refusal.ok()) return refusal;
        return server.RLock(recNo);
    }
    core::Status BeginAppend(xbase::DbServer& server) override {
        calls << QStringLiteral("BeginAppend");
        return server.Append(false);
    }
    // Unlock runs even when Commit failed, so no record stays locked. The failure of Commit is the
    // one returned; that of Unlock is returned only after a good Commit.
    core::Status End(xbase::DbServer& server) override {
        calls << QStringLiteral("End");
        core::Status st = server.Commit();
        core::Status u = server.Unlock();
        return st.ok() ? u : st;
    }
    // Gives up the lock of a Begin whose edit is not to be written, without a commit.
    void Drop(xbase::DbServer& server) override {
        calls << QStringLiteral("Drop");
        (void)server.Unlock();
    }
    void Tell(QWidget*, const core::Status& refused) override { told << refused.message(); }

    QStringList calls;
    QStringList told;
    // The row as the grid showed it at the last Begin: pairs of field position, counted from 1,
    // and value.
    grid::ShownFields shown;
    core::Status refusal;

private:
    grid::TableWritePolicy* m_previous;
};

// Binds the grid to a three-record table in record order, with a recording policy in place, so
// that tests can compare the calls made with what reached the disk.
class TableWritePolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_path = MakeNamesTable(m_dir.path(), kNames);
        ASSERT_TRUE(m_db.Open(m_path).ok());  // shared, in name order
        ASSERT_TRUE(m_db.SetOrder(0).ok());   // record order: row n is record n + 1
        m_w.grid->Use(&m_db);
        m_w.grid->SetAutoEdit(grid::bBrowser::AutoEditMode::kSensitive);
        m_w.grid->setFocus();
    }
    // Column 1 is CANT. Typing the first character opens the editor, and Enter ends the edit.
    void EditAmount(int row, const QString& text) {
        m_w.grid->setCurrentIndex(m_w.grid->model()->index(row, 1));
        m_w.Type(text);
        m_w.Enter();
    }

    // The notifier and the policy are declared before the server and the grid, so they are in
    // place when the grid is made and are destroyed after it. The grid never outlives the policy
    // it writes through.
    notify::RecordingNotifier m_notes;
    RecordingPolicy m_policy;
    QTemporaryDir m_dir;
    QString m_path;
    xbase::DbServer m_db;
    GridWindow m_w;
};

TEST_F(TableWritePolicyTest, AnEditBeginsWithTheRowAsShownAndEndsThroughThePolicy) {
    EditAmount(1, QStringLiteral("25"));
    EXPECT_EQ(m_policy.calls, (QStringList{"Begin 2", "End"}));
    // Both fields are handed over although only the amount is edited, and the amount is the 20
    // shown before the edit, not the 25 typed.
    ASSERT_EQ(m_policy.shown.size(), 2u);
    EXPECT_EQ(m_policy.shown[0].first, 1);
    EXPECT_EQ(m_policy.shown[0].second.string().trimmed(), QStringLiteral("Manzana"));
    EXPECT_EQ(m_policy.shown[1].first, 2);
    EXPECT_EQ(m_policy.shown[1].second.number(), 20.0);
    EXPECT_EQ(ColumnOnDisk(m_path, 2), (QStringList{"10", "25", "30"}));
    EXPECT_TRUE(m_policy.told.isEmpty());
    EXPECT_TRUE(m_notes.entries().empty());
}

TEST_F(TableWritePolicyTest, ARefusalIsToldByThePolicyAndTheRecordKeepsItsValues) {
    // The two cases differ in who holds a lock. When Begin refuses, nothing was locked and no
    // further call follows; when the window's handler refuses, Begin has already locked record 1,
    // so Drop must release it. End is called in neither case.
    struct Case {
        const char* name;
        bool policyRefuses;  // Begin refuses; else the window's handler refuses the edit
        QStringList calls;
    } cases[] = {
        {"the policy refuses", true, {"Begin 1"}},
        {"the window refuses", false, {"Begin 1", "Drop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_policy.calls.clear();
        m_policy.told.clear();
        m_policy.refusal = c.policyRefuses ? core::Status::Locked(QStringLiteral("en uso"))
                                           : core::Status::Ok();
        QMetaObject::Connection handler;
        if (!c.policyRefuses) {
            handler = QObject::connect(m_w.grid, &grid::bBrowser::cellEdit,
                                       [](grid::CellEditEvent* e) {
                                           // The signal also comes at other stages of an edit;
                                           // only its end is refused here.
                                           if (e->EditMode != grid::CellEditEvent::kEditEnded) {
                                               return;
                                           }
                                           e->Refused = true;
                                           e->Refusal = QStringLiteral("no cabe");
                                       });
        }
        EditAmount(0, QStringLiteral("99"));
        // In the first case nothing was connected, and disconnecting an empty connection does
        // nothing. In the second the handler must go, as it would refuse later edits as well.
        QObject::disconnect(handler);
        EXPECT_EQ(m_policy.calls, c.calls);
        EXPECT_EQ(m_policy.told,
                  QStringList{c.policyRefuses ? QStringLiteral("en uso") : QStringLiteral("no cabe")});
        EXPECT_TRUE(m_notes.entries().empty()) << "the grid shows no box of its own";
        EXPECT_EQ(ColumnOnDisk(m_path, 2), (QStringList{"10", "20", "30"}));
        // The cell goes back to the stored amount and does not keep the refused 99.
        EXPECT_EQ(m_w.Text(0, 1), QStringLiteral("10.00"));
    }
}

TEST_F(TableWritePolicyTest, AppendsAndDeletesGoThroughThePolicy) {
    ASSERT_TRUE(m_w.grid->Append().ok());
    EXPECT_EQ(m_policy.calls, (QStringList{"BeginAppend", "End"}));
    m_policy.calls.clear();
    m_w.grid->setCurrentIndex(m_w.grid->model()->index(0, 0));
    ASSERT_TRUE(m_w.grid->Delete().ok());
    EXPECT_EQ(m_policy.calls, (QStringList{"Begin 1", "End"}));
    xbase::DbServer check(m_path, xbase::DbServer::Share::kShared, true);
    // Three records and the appended one: the deleted record still counts, as it is only marked.
    EXPECT_EQ(check.LastRec(), 4);
    ASSERT_TRUE(check.GoTo(1));
    EXPECT_TRUE(check.Deleted());
}

}  // namespace
