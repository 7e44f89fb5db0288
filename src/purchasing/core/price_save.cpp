/*
 * Stores edited price rows and carries their effect into recipes and menus. Each row goes through
 * SaveRow, which writes its supplier slots and the ingredient's own record and then has the
 * recipes using it re-costed; Propagate, called once after the last row, climbs the remaining
 * recipe levels, commits, and re-totals the menus. The tables are enlisted in one transaction at
 * construction, so a failed enlistment or commit fails the whole save, while a record that cannot
 * be written holds back just its row. Problems are collected along the way and read through Report
 * at the end.
 */
#include "purchasing/core/price_save.h"

#include <utility>

#include "data/fault_text.h"
#include "data/in_use_message.h"
#include "data/lock_rule.h"
#include "data/schema.h"
#include "data/schema_fields.h"
#include "menus/store/menu_store.h"
#include "platform/xbase/number_text.h"
#include "purchasing/core/price_edit.h"

namespace {

// Joins product and supplier in the field widths of 7 and 6, giving the key that tag "PRODUCTO" is
// searched by. If it did not match the tag's key, WriteSlot would miss the existing record and
// append another for the same pair.
QString PriceKey(int64_t product, int64_t supplier) {
    return xbase::FormatNumber(double(product), 7, 0) + xbase::FormatNumber(double(supplier), 6, 0);
}

QString Named(const PriceRow& row) { return row.name.trimmed(); }

}  // namespace

// `prices`, `recipeLines` and `recipes` must not be null, as they are used unchecked; `catalogue`
// and `personal` may be. The tags are set here because the later seeks and the propagation depend
// on them.
PriceSave::PriceSave(const PriceTables& tables)
    : m_tables(tables), m_propagation(*tables.recipeLines, *tables.recipes, tables.catalogue, tables.personal) {
    if (tables.catalogue) m_catalogueOrder.emplace(*tables.catalogue, QStringLiteral("CLAVE"));
    if (tables.personal) m_personalOrder.emplace(*tables.personal, QStringLiteral("CLAVE"));
    (void)m_tables.prices->SetOrder(QStringLiteral("PRODUCTO"));
    (void)m_tables.recipeLines->SetOrder(QStringLiteral("Ingredientes"));
    (void)m_tables.recipes->SetOrder(QStringLiteral("Numero"));
    // Enlisting comes before any write. One table that cannot be enlisted sets m_failed, which
    // keeps Propagate from committing, but the loop goes on so that each refusal is noted.
    for (xbase::DbServer* t : {tables.prices, tables.recipeLines, tables.recipes, tables.catalogue,
                               tables.personal}) {
        if (!t) continue;
        if (core::Status st = m_tx.Enlist(*t); !st.ok()) {
            m_failed = true;
            Note(QStringLiteral(u"No se guardó ningún cambio: %1").arg(FaultText(st)));
        }
    }
}

PriceSave::~PriceSave() = default;

// Keeps a line once, at the place where it was first met, so repeated identical failures don't
// fill the report.
void PriceSave::Note(const QString& line) {
    if (!m_problems.contains(line)) m_problems.push_back(line);
}

// Lists the problems of writing first and those of re-costing after them; an empty string means
// there is nothing to tell.
QString PriceSave::Report() const {
    QStringList lines = m_problems + m_propagation.Problems();
    if (lines.isEmpty()) return QString();
    return QStringLiteral(u"Algunos cambios no se guardaron completos:\n") +
           lines.join(QLatin1Char('\n'));
}

// Updates the record of this ingredient and supplier, or appends one and gives it its two key
// fields first. Each step runs only while `st` is good, so the first failure skips the remaining
// fields and the commit, and is the one reported.
bool PriceSave::WriteSlot(const PriceRow& row, const PriceSlot& slot) {
    xbase::DbServer& t = *m_tables.prices;
    core::Status st;
    std::optional<xbase::RecordLock> lock;
    if (t.Seek(xbase::Value(PriceKey(row.key, slot.supplier)))) {
        st = LockRecordWithRetry(t, lock);
    } else {
        st = t.Append();  // the new record comes locked; the guard lets it go
        if (st.ok()) st = LockRecordWithRetry(t, lock, t.RecNo());
        if (st.ok())
            st = t.FieldPut(supplier_price_field::kProveedor.position,
                            xbase::Value(double(slot.supplier)));
        if (st.ok())
            st =
                t.FieldPut(supplier_price_field::kProducto.position, xbase::Value(double(row.key)));
    }
    if (st.ok()) st = t.FieldPut(supplier_price_field::kPrecio.position, xbase::Value(slot.price));
    if (st.ok())
        st = t.FieldPut(supplier_price_field::kUnidadCmp.position, xbase::Value(slot.unit));
    if (st.ok())
        st = t.FieldPut(supplier_price_field::kCantCmp.position, xbase::Value(slot.quantity));
    if (st.ok())
        st = t.FieldPut(supplier_price_field::kPrecio100.position, xbase::Value(slot.per100));
    if (st.ok()) st = t.Commit();
    // The lock is let go on failure as well. Release takes the status so far and returns the one
    // that decides the outcome.
    if (lock) st = lock->Release(st);
    if (st.ok()) return true;
    Note(QStringLiteral(u"Precio de \"%1\" del proveedor %2: %3. El renglón queda pendiente de "
                        u"guardar.")
             .arg(Named(row))
             .arg(slot.supplier)
             .arg(LockFailureMessage(st, LockKind::kRecord, t.FileName())));
    return false;
}

bool PriceSave::WriteIngredient(const PriceRow& row) {
    // The key alone tells where the ingredient lives: below kFirstPersonalKey in the catalogue,
    // from it upwards in the personal table.
    xbase::DbServer* t = row.key < kFirstPersonalKey ? m_tables.catalogue : m_tables.personal;
    // An ingredient without its record keeps only its slots, as before.
    if (!t || !t->Seek(xbase::Value(double(row.key)))) return true;
    std::optional<xbase::RecordLock> lock;
    core::Status st = LockRecordWithRetry(*t, lock);
    // The chosen supplier's columns plus the content, paired with their positions; the loop below
    // writes them in this order and stops at the first failure.
    const std::pair<int, xbase::Value> fields[] = {
        {ingredient_field::kNumProvdr.position, double(row.supplier)},
        {ingredient_field::kPrecio.position, row.price},
        {ingredient_field::kUnidadCmp.position, row.unit},
        {ingredient_field::kCantdCmp.position, row.quantity},
        {ingredient_field::kPrecio100.position, row.per100},
        {ingredient_field::kContenido.position, row.content}};
    for (const auto& [position, value] : fields) {
        if (!st.ok()) break;
        st = t->FieldPut(position, value);
    }
    if (st.ok()) st = t->Commit();
    st = lock->Release(st);
    if (st.ok()) return true;
    Note(QStringLiteral(u"Ingrediente \"%1\": %2. El renglón queda pendiente de guardar.")
             .arg(Named(row), LockFailureMessage(st, LockKind::kRecord, t->FileName())));
    return false;
}

// Stores one row and returns true when all its writes succeeded. On false the row keeps its
// modified mark and starts no re-costing.
bool PriceSave::SaveRow(PriceRow& row) {
    bool ok = true;
    for (const PriceSlot& slot : row.slots) {
        // WriteSlot stands before `&& ok` so that it runs even after an earlier slot failed; the
        // other way round, one failure would skip the slots that follow.
        if (slot.supplier != 0) ok = WriteSlot(row, slot) && ok;
    }
    // Has to come before WriteIngredient, which stores the content: a content of 0 is worked out
    // here first.
    FillContent(row);
    ok = WriteIngredient(row) && ok;
    if (!ok) return false;
    // Comes after the writes because recipes are re-costed from the prices their components have
    // now; called earlier, it would total them with the old price.
    m_propagation.ComponentChanged(row.key);
    m_changed.insert(row.key);
    row.modified = false;
    row.originalPer100 = row.per100;
    return true;
}

// Ends the save, so it belongs after the last SaveRow. Run comes before the commit so that the
// recipe costs are stored in the same transaction as the prices that caused them.
void PriceSave::Propagate() {
    m_propagation.Run();
    // After a failed enlistment the commit is not attempted: an Ok status stands in for it, and
    // m_failed alone leads to the return below.
    if (core::Status st = m_failed ? core::Status::Ok() : m_tx.Commit(); !st.ok()) {
        m_failed = true;
        Note(QStringLiteral(u"No se guardó ningún cambio: %1").arg(FaultText(st)));
    }
    m_tx.Abandon();
    if (m_failed) return;
    // The menus that serve a repriced ingredient or a re-costed recipe store their costs
    // again in the same pass, so the menu list and its reports follow the new prices.
    std::set<qint64> keys = m_changed;
    // Joins the saved ingredients with the re-costed recipes; the set keeps a key once even when a
    // recipe was both saved as a row and re-costed.
    for (const auto& [recipe, cost] : m_propagation.Recosted()) keys.insert(recipe);
    m_changed.clear();
    if (keys.empty() || !m_tables.catalogue || !m_tables.personal) return;
    const QString menus = RetotalMenusServing(keys, *m_tables.catalogue, *m_tables.personal);
    if (!menus.isEmpty()) Note(menus);
}

// Saves the rows in the order given without looking at their modified mark, so the caller chooses
// which to pass.
PriceSaveResult SavePriceRows(std::vector<PriceRow>& rows, const PriceTables& tables) {
    // SaveRow clears the modified mark and may fill in the content before the commit is known to
    // succeed; this copy lets a failed save give the rows back as they came.
    const std::vector<PriceRow> before = rows;
    PriceSave save(tables);
    // The result can be ignored because a failed row stays marked as modified and its reason is in
    // the report; the other rows are still saved.
    for (PriceRow& row : rows) (void)save.SaveRow(row);
    save.Propagate();
    if (save.Failed()) {
        rows = before;  // still to be saved
        return PriceSaveResult{{}, save.Report(), save.Tones()};
    }
    return PriceSaveResult{save.Recosted(), save.Report(), save.Tones()};
}
