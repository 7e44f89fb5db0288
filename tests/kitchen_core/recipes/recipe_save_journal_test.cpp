#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include <QDir>
#include <QFile>

#include "data/data_folder_fixture.h"
#include "data/lookup_lists.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_builders.h"
#include "menus/menu_fixture.h"
#include "platform/core/file.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "recipes/core/recipe_form.h"
#include "recipes/core/recipe_save.h"
#include "recipes/core/recipe_tables.h"
#include "table_rows.h"

// A recipe save killed at each of its writes, or refused by a full disk at each: the next
// copy of the program finds the recipe wholly as it was or wholly as saved, and its own save
// of the recipe afterwards leaves every line, step and key once.
namespace {

using xbase::DbServer;
using xbase::Value;

const QStringList kRecipeFiles = {QStringLiteral("TlRecetasMast.DBF"),
                                  QStringLiteral("TlRecetasIng.DBF"),
                                  QStringLiteral("TlRecetasProc.DBF"), QStringLiteral("Personal.DBF")};

RecipeRow Line(int key, double quantity, const QString& unit, int process, int order) {
    RecipeRow row = BlankIngredientRow();
    row[ing::kCveIng - 1] = Value(double(key));
    row[ing::kCantidad - 1] = Value(quantity);
    row[ing::kUnidad - 1] = Value(unit);
    row[ing::kUnidadB - 1] = Value(unit);
    row[ing::kProceso - 1] = Value(double(process));
    row[ing::kOrden - 1] = Value(double(order));
    row[ing::kPesoUnit - 1] = Value(1.0);
    row[ing::kPorComes - 1] = Value(1.0);
    return row;
}

class RecipeJournalTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(menu_fixture::BuildKitchenFolder(
            {ProgramTable::kTlRecetasMast, ProgramTable::kTlRecetasIng,
             ProgramTable::kTlRecetasProc}));
        ABREBD();
    }
    SaveOutcome Save(RecipeDraft d) {
        RecipeTables t = RecipeTables::Open();
        EXPECT_NE(t.master, nullptr);
        if (!t.master) return {};
        RecipeStore s{*t.master, *t.lines, *t.steps, *GDBINGRED, *GDBPERSONAL};
        return SaveRecipe(s, std::move(d));
    }

    RecipeDraft NewDraft(const QString& name) {
        RecipeDraft d;
        d.name = name;
        d.category = 1;
        d.portions = 2;
        d.cooked = QStringLiteral("Crudo");
        d.ingredients = BlankIngredientRows();
        d.ingredients[0] = Line(20001, 300, QStringLiteral("g"), 1, 1);
        d.ingredients[1] = Line(20002, 200, QStringLiteral("ml"), 1, 2);
        d.ingredients[2] = Line(20001, 50, QStringLiteral("g"), 2, 1);
        d.steps = BlankStepRows();
        d.steps[0][paso::kDescrip - 1] = Value(QStringLiteral("Mezclar todo"));
        d.steps[1][paso::kDescrip - 1] = Value(QStringLiteral("Hornear"));
        return d;
    }

    // The recipe of master record `record` as a window loads it.
    RecipeDraft Loaded(int64_t record) {
        RecipeTables t = RecipeTables::Open();
        auto c = LoadRecipe(*t.master, *t.lines, *t.steps, record, {});
        EXPECT_TRUE(c.ok());
        RecipeDraft d;
        if (!c.ok()) return d;
        d.number = c->header.number;
        d.record = record;
        d.name = c->header.name;
        d.category = c->header.category;
        d.portions = c->header.portions;
        d.cooked = c->header.cooked;
        d.ingredients = c->ingredients;
        d.steps = c->steps;
        d.loaded = RecipeStamp(*t.master, *t.lines, *t.steps, record);
        return d;
    }

    // Every record of the recipe tables, as read.
    QStringList Contents() {
        QStringList out;
        for (const QString& file : kRecipeFiles) {
            DbServer t(file, DbServer::Share::kShared, true);
            (void)t.SetOrder(0);
            out << file + QStringLiteral(" %1").arg(t.LastRec());
            out << TableRows(t);
        }
        return out;
    }

    // Every tag of the recipe tables holds each record's key once; each recipe is listed
    // once; no live line or step repeats its key.
    void ExpectSound() {
        for (const QString& file : kRecipeFiles) {
            DbServer t(file, DbServer::Share::kShared, true);
            auto checks = t.OrderCheck();
            ASSERT_TRUE(checks.ok()) << file.toStdString();
            for (const auto& c : *checks) {
                EXPECT_TRUE(c.sound()) << file.toStdString() << " " << c.tag.toStdString();
                EXPECT_EQ(c.keys, c.records) << file.toStdString() << " " << c.tag.toStdString();
            }
        }
        auto unique = [](const QString& file, std::initializer_list<int> fields) {
            DbServer t(file, DbServer::Share::kShared, true);
            std::set<QString> keys;
            for (bool more = t.GoTop(); more && !t.Eof(); more = t.Skip()) {
                QString key;
                for (int f : fields) key += QString::number(t.FieldGet(f).number()) + u'/';
                EXPECT_TRUE(keys.insert(key).second) << file.toStdString() << " " << key.toStdString();
            }
        };
        unique(QStringLiteral("TlRecetasMast.DBF"), {1});
        unique(QStringLiteral("TlRecetasIng.DBF"), {1, 2, 3});
        unique(QStringLiteral("TlRecetasProc.DBF"), {1, 2});
        unique(QStringLiteral("Personal.DBF"), {2});
    }

    // The bytes of the recipe tables with their memos and bags.
    std::map<QString, QByteArray> TableFiles() {
        std::map<QString, QByteArray> files = Snapshot();
        std::erase_if(files, [](const auto& f) { return f.first.endsWith(u".jnl"); });
        return files;
    }
    void PutBack(const std::map<QString, QByteArray>& files) {
        for (const auto& [name, bytes] : files) {
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
    }

    // Runs `save` as a program killed after `writes` writes (every table opened anew under
    // the budget, as a new program would); then the shared servers open again as another
    // copy's would.
    bool Killed(int writes, bool diskFull, const std::function<bool()>& save) {
        CIERRABD();
        auto budget = std::make_shared<core::WriteBudget>();
        budget->writes = writes;
        budget->diskFull = diskFull;
        core::CrashAfterWrites(budget);
        ABREBD();
        const bool saved = save();
        core::CrashAfterWrites(nullptr);
        CIERRABD();
        ABREBD();
        return saved;
    }
};

TEST_F(RecipeJournalTest, AKillAtEachWriteLeavesTheRecipeWhollyOldOrNewAndANextSaveClean) {
    ASSERT_TRUE(Save(NewDraft(QStringLiteral("Pan de avena"))).answer.saved());
    RecipeDraft edited = Loaded(1);
    edited.portions = 3;
    edited.ingredients[0][ing::kCantidad - 1] = Value(350.0);
    edited.ingredients[1][ing::kCantidad - 1] = Value(0.0);  // its line goes
    edited.ingredients[3] = Line(20003, 1, QStringLiteral("taza"), 3, 1);
    edited.steps[0][paso::kDescrip - 1] = Value(QStringLiteral("Mezclar la avena con la leche"));
    edited.steps[2][paso::kDescrip - 1] = Value(QStringLiteral("Servir"));
    const QStringList old = Contents();
    const auto pristine = TableFiles();
    ASSERT_TRUE(Save(edited).answer.saved());
    const QStringList saved = Contents();
    int olds = 0, news = 0;
    bool done = false;
    for (int writes = 0; writes < 400 && !done; ++writes) {
        SCOPED_TRACE(writes);
        CIERRABD();
        PutBack(pristine);
        ABREBD();
        done = Killed(writes, false, [&] { return Save(edited).answer.saved(); });
        const QStringList now = Contents();
        EXPECT_TRUE(now == old || now == saved);
        olds += now == old;
        news += now == saved;
        ExpectSound();
        // Another copy saves the recipe as it finds it.
        RecipeDraft next = Loaded(1);
        next.portions = 5;
        next.ingredients[2][ing::kCantidad - 1] = Value(75.0);
        ASSERT_TRUE(Save(next).answer.saved());
        ExpectSound();
    }
    EXPECT_TRUE(done);
    EXPECT_GT(olds, 0);
    EXPECT_GT(news, 0);
}

TEST_F(RecipeJournalTest, AFullDiskAtEachWriteLeavesTheRecipeAsItWasAndANewOneOut) {
    ASSERT_TRUE(Save(NewDraft(QStringLiteral("Pan de avena"))).answer.saved());
    RecipeDraft edited = Loaded(1);
    edited.portions = 3;
    edited.ingredients[1][ing::kCantidad - 1] = Value(0.0);
    edited.ingredients[3] = Line(20003, 1, QStringLiteral("taza"), 3, 1);
    edited.steps[2][paso::kDescrip - 1] = Value(QStringLiteral("Servir"));
    const auto pristine = TableFiles();
    bool done = false;
    int refused = 0;
    for (int writes = 0; writes < 400 && !done; ++writes) {
        SCOPED_TRACE(writes);
        CIERRABD();
        PutBack(pristine);
        ABREBD();
        QStringList left;
        done = Killed(writes, true, [&] {
            // Refused on the full disk: nothing of it is in the tables, with no recovery.
            const QStringList before = Contents();
            const SaveOutcome out = Save(edited);
            if (!out.answer.saved()) {
                ++refused;
                EXPECT_TRUE(out.answer.message.contains(u"el disco está lleno"))
                    << out.answer.message.toStdString();
                EXPECT_TRUE(Contents() == before) << out.answer.message.toStdString();
            }
            // A new recipe refused there is not listed.
            const QStringList beforeNew = Contents();
            const SaveOutcome added = Save(NewDraft(QStringLiteral("Sopa")));
            if (!added.answer.saved()) {
                EXPECT_TRUE(Contents() == beforeNew) << added.answer.message.toStdString();
            }
            left = Contents();
            return out.answer.saved() && added.answer.saved();
        });
        // The next copy finds nothing to finish.
        EXPECT_TRUE(Contents() == left);
        ExpectSound();
        // Retried with room, the new recipe is there once.
        if (!done) {
            ASSERT_TRUE(Save(NewDraft(QStringLiteral("Sopa"))).answer.saved());
            ExpectSound();
            // Its master record and its ingredient record, once each.
            EXPECT_EQ(Contents().filter(QStringLiteral("|Sopa ")).size(), 2);
        }
    }
    EXPECT_TRUE(done);
    EXPECT_GT(refused, 0);
}

// Another copy changes only a step's text or only a line's note: a window that loaded the
// recipe before is told, however little changed, and writes nothing.
TEST_F(RecipeJournalTest, AStepOrALineNoteChangedByAnotherCopyIsToldAndNotOverwritten) {
    ASSERT_TRUE(Save(NewDraft(QStringLiteral("Pan de avena"))).answer.saved());
    struct Case {
        const char* name;
        std::function<void(RecipeDraft&)> change;
    };
    const Case cases[] = {
        {"step text", [](RecipeDraft& d) {
             d.steps[1][paso::kDescrip - 1] = Value(QStringLiteral("Hornear 20 minutos"));
         }},
        {"line note", [](RecipeDraft& d) {
             d.ingredients[0][ing::kEspecial - 1] = Value(QStringLiteral("molida"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecipeDraft mine = Loaded(1);
        RecipeDraft theirs = Loaded(1);
        c.change(theirs);
        ASSERT_TRUE(Save(theirs).answer.saved());
        const QStringList after = Contents();
        mine.portions = 4;
        const SaveOutcome out = Save(mine);
        EXPECT_EQ(out.answer.kind, SaveAnswer::Kind::kRefused);
        EXPECT_EQ(out.answer.message, RecipeChangedMessage());
        EXPECT_EQ(Contents(), after);
        // Loaded again, it saves over the change.
        RecipeDraft again = Loaded(1);
        again.portions = 4;
        EXPECT_TRUE(Save(again).answer.saved());
    }
}

}  // namespace
