/*
 * Opens the meal types table, exclusively or shared, and tidies it after editing. Both openers go
 * through OpenMealTypes, which tells the user of a failure itself, so their callers only have to
 * test for null. FinishMealTypes works on a table that is already open and reports by status
 * alone.
 */
#include "menus/meal_types/meal_types.h"

#include "data/fault_text.h"
#include "data/in_use_message.h"
#include "data/schema.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"

namespace {

std::unique_ptr<xbase::DbServer> OpenMealTypes(xbase::DbServer::Share share,
                                               const QString& caption) {
    auto table = std::make_unique<xbase::DbServer>();
    const core::Status st = table->Open(TableFile(ProgramTable::kComidas), share);
    if (st.ok()) return table;
    // A table held by someone else gets the in-use warning; any other failure is shown as an error
    // with its fault text.
    if (table->NetErr() || st.IsLocked()) {
        TellTableInUse(TableFile(ProgramTable::kComidas), caption);
    } else {
        notify::CurrentNotifier().Error(QStringLiteral("No se pudo abrir la tabla \"%1\".\n%2")
                                            .arg(TableFile(ProgramTable::kComidas), FaultText(st)),
                                        caption);
    }
    return nullptr;
}

}  // namespace

void TellTableInUse(const QString& file, const QString& caption) {
    notify::CurrentNotifier().Message(TableInUseMessage(file), caption, notify::Icon::kWarning);
}

std::unique_ptr<xbase::DbServer> OpenMealTypesExclusive() {
    auto table = OpenMealTypes(xbase::DbServer::Share::kExclusive,
                               QStringLiteral(u"Descripción de Comidas"));
    if (table) (void)table->SetOrder(0);
    return table;
}

std::unique_ptr<xbase::DbServer> OpenMealTypesShared() {
    return OpenMealTypes(xbase::DbServer::Share::kShared, QStringLiteral(u"Menús"));
}

core::Status FinishMealTypes(xbase::DbServer& table) {
    // Packing needs the table opened exclusively. If it fails, the order has not been touched yet.
    core::Status st = table.Pack();
    if (!st.ok()) return st;
    // Record order: after the pack every record is visible and its number is its position.
    const QString order = table.OrderName();
    st = table.SetOrder(0);
    for (bool more = st.ok() && table.GoTop(); st.ok() && more && !table.Eof();
         more = table.Skip()) {
        // A meal type left at zero diners gets 100; other counts stay as they are.
        if (table.FieldGet(meal_field::kComensales.position).number() == 0) {
            st = table.FieldPut(meal_field::kComensales.position, xbase::Value(100));
        }
        // With record 3 of 4 deleted, the pack moves the old record 4 to place 3, and its number
        // becomes 3 here.
        if (st.ok())
            st = table.FieldPut(meal_field::kNumero.position, xbase::Value(double(table.RecNo())));
    }
    if (st.ok()) st = table.Commit();
    // The earlier order comes back only when every step has succeeded.
    if (st.ok()) st = table.SetOrder(order);
    return st;
}
