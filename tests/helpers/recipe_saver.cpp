// Saves one recipe as a second copy of the program would, each time loading it first:
//   recipe_saver DATA_FOLDER MASTER_RECORD COUNT portions:N   sets the portions to N
//   recipe_saver DATA_FOLDER MASTER_RECORD COUNT toggle       adds the line of process 1,
//                                                             order 9 when missing, else
//                                                             empties its quantity
// Prints one line "saved N refused N inuse N" after the saves; exits 1 when a table does not
// open or the recipe does not load. The lock pause is short, so contending copies meet
// often.

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include "data/lock_rule.h"
#include "data/lookup_lists.h"
#include "data/shared_servers.h"
#include "recipes/core/recipe_form.h"
#include "recipes/core/recipe_save.h"
#include "recipes/precetas.h"

namespace {

void Toggle(RecipeRows& rows) {
    auto at = [](RecipeRow& row, int pos) -> xbase::Value& { return row[size_t(pos - 1)]; };
    for (RecipeRow& row : rows) {
        if (at(row, ing::kCveIng).number() != 0 && at(row, ing::kOrden).number() == 9) {
            at(row, ing::kCantidad) = xbase::Value(0.0);
            return;
        }
    }
    RecipeRow added = rows.front();  // a copy of the first line under a new key
    at(added, ing::kOrden) = xbase::Value(9.0);
    at(added, ing::kProceso2) = xbase::Value(0.0);
    at(added, ing::kOrden2) = xbase::Value(0.0);
    at(added, ing::kRegLinea) = xbase::Value(0.0);
    for (RecipeRow& row : rows) {
        if (at(row, ing::kCveIng).number() == 0) {
            row = added;
            return;
        }
    }
    rows.push_back(added);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: recipe_saver DATA_FOLDER MASTER_RECORD COUNT MODE\n");
        return 2;
    }
    const int64_t record = std::atoll(argv[2]);
    const int count = std::atoi(argv[3]);
    const QString mode = QString::fromLatin1(argv[4]);
    SetLockPause([](int) { QThread::usleep(200); });
    ABREBD();
    RecipeTables tables = RecipeTables::Open();
    if (!GDBINGRED || !GDBPERSONAL || !tables.master) return 1;
    RecipeStore store{*tables.master, *tables.lines, *tables.steps, *GDBINGRED, *GDBPERSONAL};
    int saved = 0, refused = 0, inUse = 0;
    for (int i = 0; i < count; ++i) {
        core::Result<RecipeContents> loaded =
            LoadRecipe(*tables.master, *tables.lines, *tables.steps, record, {});
        if (!loaded.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(loaded.status().message()));
            return 1;
        }
        const RecipeContents& c = loaded.value();
        RecipeDraft d;
        d.number = c.header.number;
        d.record = record;
        d.name = c.header.name;
        d.category = c.header.category;
        d.portions = c.header.portions;
        d.prepMinutes = c.header.prepMinutes;
        d.cookMinutes = c.header.cookMinutes;
        d.cooked = c.header.cooked;
        d.ingredients = c.ingredients;
        d.steps = c.steps;
        d.loaded = RecipeStamp(*tables.master, *tables.lines, *tables.steps, record);
        if (mode == u"toggle") {
            Toggle(d.ingredients);
        } else if (mode.startsWith(u"portions:")) {
            d.portions = mode.mid(9).toDouble();
        }
        const SaveOutcome out = SaveRecipe(store, std::move(d));
        switch (out.answer.kind) {
            case SaveAnswer::Kind::kSaved: ++saved; break;
            case SaveAnswer::Kind::kRefused: ++refused; break;
            case SaveAnswer::Kind::kInUse: ++inUse; break;
        }
    }
    std::printf("saved %d refused %d inuse %d\n", saved, refused, inUse);
    CIERRABD();
    return 0;
}
