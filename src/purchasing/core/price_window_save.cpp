/*
 * Carries a price save from the window's rows to the tables and back. SaveModifiedPriceRows copies
 * the marked rows, passes them one by one through a single PriceSave, propagates, and hands the
 * outcome to RefreshPriceRows, which puts it into the window's rows. Along the way it tracks, for
 * a recipe both edited and re-costed, which of the two writes came last. PriceSaveAnswer then
 * turns the report into the window's answer.
 */
#include "purchasing/core/price_window_save.h"

#include "data/schema.h"

namespace pf = price_field;

PriceSaveResult SaveModifiedPriceRows(grid::bArrayServer& rows,
                                      const QHash<qint64, int64_t>& rowOfKey,
                                      const PriceTables& tables) {
    const int64_t current = rows.RecNo();
    const QString order = rows.OrderName();
    const QString byName = QStringLiteral("Alimento");
    if (order != byName) (void)rows.SetOrder(byName);
    // The rows to save are listed before the first write.
    std::vector<int64_t> recNos;
    std::vector<PriceRow> modified;
    for (bool more = rows.GoTop(); more && !rows.Eof(); more = rows.Skip()) {
        if (!rows.FieldGet(pf::kModificad).logic()) continue;
        recNos.push_back(rows.RecNo());
        modified.push_back(PriceRowFrom(rows.rows()[size_t(rows.RecNo() - 1)]));
    }
    // A recipe whose own row is saved too shows whichever of its row and its re-costing was
    // written last.
    std::map<int64_t, bool> rowWritten;  // recipe key -> its row's write is the last one
    // Recosted() accumulates over the whole save, so a recipe stays in it while later rows are
    // saved. The last cost seen here tells a new re-costing from an old entry.
    std::map<int64_t, CostPropagation::RecipeCost> seen;
    for (const PriceRow& row : modified) {
        if (row.key >= kFirstRecipeKey) rowWritten[row.key] = false;
    }
    // SaveRow marks rows clean before Propagate has committed anything, so a failed save needs
    // this earlier copy to go back to.
    const std::vector<PriceRow> unsaved = modified;
    PriceSave save(tables);
    auto noteRecosts = [&] {
        for (auto& [key, last] : rowWritten) {
            const auto it = save.Recosted().find(key);
            if (it == save.Recosted().end()) continue;
            const auto before = seen.find(key);
            if (before == seen.end() || before->second.cost != it->second.cost ||
                before->second.per100 != it->second.per100) {
                last = false;
                seen[key] = it->second;
            }
        }
    };
    for (PriceRow& row : modified) {
        const bool written = save.SaveRow(row);
        // Runs before the row is marked as written. If flour is saved before bread, flour re-costs
        // bread (false), then bread's own row sets true and keeps its price; in the reverse order
        // flour's re-costing comes last and its cost is shown.
        noteRecosts();
        if (written && row.key >= kFirstRecipeKey) rowWritten[row.key] = true;
    }
    save.Propagate();
    noteRecosts();
    PriceSaveResult result{save.Recosted(), save.Report(), save.Tones()};
    if (save.Failed()) {
        // Nothing was written: the rows stay as typed, still to be saved.
        modified = unsaved;
        result.recosted.clear();
    }
    std::map<int64_t, CostPropagation::RecipeCost> shown = result.recosted;
    for (const auto& [key, last] : rowWritten) {
        if (last) shown.erase(key);
    }
    RefreshPriceRows(rows, recNos, modified, shown, rowOfKey);
    if (order != byName) (void)rows.SetOrder(order);
    (void)rows.GoTo(current);
    return result;
}

void RefreshPriceRows(grid::bArrayServer& rows, const std::vector<int64_t>& recNos,
                      const std::vector<PriceRow>& saved,
                      const std::map<int64_t, CostPropagation::RecipeCost>& recosted,
                      const QHash<qint64, int64_t>& rowOfKey) {
    for (size_t i = 0; i < recNos.size() && i < saved.size(); ++i) {
        if (!rows.GoTo(recNos[i])) continue;
        (void)rows.FieldPut(pf::kModificad, saved[i].modified);
        (void)rows.FieldPut(pf::kPrOrig100, saved[i].originalPer100);
        (void)rows.FieldPut(pf::kContenido, saved[i].content);
    }
    // A re-costed recipe's row shows its new cost, which is also the base of its next change.
    for (const auto& [recipe, cost] : recosted) {
        // A re-costed recipe without a row in the window gives 0 here and is skipped.
        const int64_t recNo = rowOfKey.value(recipe, 0);
        if (recNo == 0 || !rows.GoTo(recNo)) continue;
        (void)rows.FieldPut(pf::kPrecio, cost.cost);
        (void)rows.FieldPut(pf::kPrecio100, cost.per100);
        (void)rows.FieldPut(pf::kPrOrig100, cost.per100);
    }
}

SaveAnswer PriceSaveAnswer(const PriceSaveResult& result) {
    // One row left locked is enough for a refusal, even when the others were written.
    return result.report.isEmpty() ? SaveAnswer::Saved() : SaveAnswer::Refused(result.report);
}
