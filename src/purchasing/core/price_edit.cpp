#include "purchasing/core/price_edit.h"

#include <cmath>

#include "platform/core/trailing_blanks.h"
#include "purchasing/core/purchase_units.h"

namespace pf = price_field;

namespace {

bool IsBlank(const QString& text) { return text.trimmed().isEmpty(); }

// The slot (1 to 5) whose field `pos` is, with the field's offset in it (0 to 4); 0 outside.
int SlotOf(int pos, int* offset) {
    if (pos < pf::NumPrv(1) || pos > pf::Precio10(kPriceSlots)) return 0;
    *offset = (pos - pf::NumPrv(1)) % 5;
    return (pos - pf::NumPrv(1)) / 5 + 1;
}

// The supplier the entry names: the picked row of the list; typed text compared exactly or by
// its beginning, the blanks the short name's field pads it with (and any typed around the
// text) aside, so a name typed as the list shows it is found in every supplier column. 0 when
// none.
qint64 SupplierOf(const PriceEntry& entry, const QList<SupplierRow>& suppliers, bool exact) {
    if (entry.pickedRow >= 0 && entry.pickedRow < suppliers.size()) {
        return suppliers[entry.pickedRow].number;
    }
    const QString typed = entry.text.trimmed();
    for (const SupplierRow& s : suppliers) {
        const QString name = core::WithoutTrailingBlanks(s.shortName);
        if (exact ? name == typed : name.startsWith(typed)) return s.number;
    }
    return 0;
}

// Why a price per 100 g cannot be worked out for what `slot` buys: its unit has no weight
// without a content, or what it buys weighs nothing edible.
QString UnweighableMessage(const PriceRow& row, const PriceSlot& slot) {
    if (!PESOUN(slot.unit, row.baseUnit, row.unitWeight, row.content)) {
        return PurchaseUnitWeightMessage();
    }
    return QStringLiteral(u"Lo que se compra en \"%1\" no pesa nada comestible: revise el peso de "
                          u"la unidad base \"%2\" y la parte comestible del producto.")
        .arg(slot.unit.trimmed(), row.baseUnit.trimmed());
}

// Works the slot's price per 100 g out again from its price, quantity and unit and the row's
// content, unit weight and edible part: 0 when it buys nothing at a price (no price, no
// quantity or no unit). A unit that cannot be weighed leaves the slot as it was and answers
// why: a price is never taken for the price of 100 g.
QString Reprice(const PriceRow& row, PriceSlot& slot) {
    if (!(slot.price > 0) || !(slot.quantity > 0) || IsBlank(slot.unit)) {
        slot.per100 = 0;
        return {};
    }
    const std::optional<double> per100 = PricePer100g(slot.price, slot.quantity, slot.unit,
                                                      row.baseUnit, row.unitWeight, row.content,
                                                      row.edible);
    if (!per100) return UnweighableMessage(row, slot);
    slot.per100 = *per100;
    return {};
}

// The chosen supplier's price, quantity, unit and price per 100 g, as a slot of their own.
PriceSlot ChosenAsSlot(const PriceRow& row) {
    PriceSlot chosen;
    chosen.price = row.price;
    chosen.quantity = row.quantity;
    chosen.unit = row.unit;
    chosen.per100 = row.per100;
    return chosen;
}

// Takes the chosen supplier's values from the first slot that holds it.
void FollowChosenSlot(PriceRow& row) {
    for (const PriceSlot& s : row.slots) {
        if (s.supplier != row.supplier) continue;
        row.price = s.price;
        row.unit = s.unit;
        row.quantity = s.quantity;
        row.per100 = s.per100;
        return;
    }
}

QString EditSlot(PriceRow& row, int k, int offset, const PriceEntry& entry) {
    PriceSlot& slot = row.slots[size_t(k - 1)];
    const bool chosen = row.supplier == slot.supplier;
    QString refused;
    switch (offset) {
        case 1:  // price
            slot.price = entry.number;
            if (slot.quantity > 0 && !IsBlank(slot.unit)) refused = Reprice(row, slot);
            if (chosen) {
                row.price = slot.price;
                row.per100 = slot.per100;
            }
            break;
        case 2:  // unit
            slot.unit = entry.text;
            if (slot.price > 0 && slot.quantity > 0) refused = Reprice(row, slot);
            if (chosen) {
                row.unit = slot.unit;
                row.per100 = slot.per100;
            }
            break;
        case 3:  // quantity
            slot.quantity = entry.number;
            if (slot.price > 0 && !IsBlank(slot.unit)) refused = Reprice(row, slot);
            if (chosen) {
                row.quantity = slot.quantity;
                row.per100 = slot.per100;
            }
            break;
        default:  // supplier number and price per 100 g have no column
            break;
    }
    return refused;
}

// A new content changes what a pack weighs: every slot that buys something at a price is
// priced per 100 g again, and the chosen price follows its supplier's slot (or, without one,
// and with no supplier chosen, whose price may stand in any empty slot, is worked out from
// the chosen columns).
QString RepriceAll(PriceRow& row) {
    const PriceSlot* chosenSlot = nullptr;
    for (PriceSlot& slot : row.slots) {
        if (!(slot.price > 0 && slot.quantity > 0 && !IsBlank(slot.unit))) continue;
        if (QString refused = Reprice(row, slot); !refused.isEmpty()) return refused;
    }
    for (const PriceSlot& slot : row.slots) {
        if (slot.supplier != 0 && slot.supplier == row.supplier) {
            chosenSlot = &slot;
            break;
        }
    }
    if (chosenSlot) {
        row.per100 = chosenSlot->per100;
        return {};
    }
    PriceSlot chosen = ChosenAsSlot(row);
    if (!(chosen.price > 0 && chosen.quantity > 0 && !IsBlank(chosen.unit))) return {};
    if (QString refused = Reprice(row, chosen); !refused.isEmpty()) return refused;
    row.per100 = chosen.per100;
    return {};
}

}  // namespace

QString UnknownSupplierMessage(int pos, const QString& text,
                               const QList<SupplierRow>& suppliers) {
    if (IsBlank(text)) return {};
    PriceEntry entry;
    entry.text = text;
    if (SupplierOf(entry, suppliers, pos == pf::kCProv0000) != 0) return {};
    return QStringLiteral(u"No hay ningún proveedor \"%1\". Elija uno de la lista o dé de alta el "
                          u"proveedor en \"Proveedores\"; la celda conserva el proveedor que tenía.")
        .arg(text.trimmed());
}

void FillContent(PriceRow& row) {
    if (row.content == 0) {
        row.content = RoundContent(PurchaseContent(row.baseUnit, row.unit, row.unitWeight));
    }
}

QString ApplyPriceEdit(PriceRow& row, int pos, const PriceEntry& entry,
                       const QList<SupplierRow>& suppliers) {
    PriceRow edited = row;
    edited.modified = true;
    QString refused;
    int offset = 0;
    if (pos == pf::kCProv0000) {
        edited.chosenName = entry.text;
        if (const qint64 n = SupplierOf(entry, suppliers, true); n != 0) edited.supplier = n;
        FollowChosenSlot(edited);
    } else if (pos > pf::kCProv0000 && pos <= pf::CProv(kPriceSlots)) {
        PriceSlot& slot = edited.slots[size_t(pos - pf::kCProv0000 - 1)];
        if (entry.pickedRow >= 0 || !IsBlank(entry.text)) {
            slot.shortName = entry.text;
            if (const qint64 n = SupplierOf(entry, suppliers, false); n != 0) slot.supplier = n;
        }
        FollowChosenSlot(edited);
    } else if (pos == pf::kContenido) {
        edited.content = entry.number;
        FillContent(edited);
        refused = RepriceAll(edited);
    } else if (const int k = SlotOf(pos, &offset); k != 0) {
        refused = EditSlot(edited, k, offset, entry);
    }
    if (!refused.isEmpty()) return refused;
    FillContent(edited);
    row = std::move(edited);
    return {};
}

QStringList MendPricesPer100(grid::Rows& rows) {
    QStringList mended;
    for (grid::Row& values : rows) {
        // Only a price that stands as its own price per 100 g can be one the old rule stored.
        auto standsAsPer100 = [&values](int pricePos, int per100Pos) {
            const double price = values[size_t(pricePos - 1)].number();
            return price > 0 && std::abs(values[size_t(per100Pos - 1)].number() - price) < 5e-5;
        };
        bool suspect = standsAsPer100(pf::kPrecio, pf::kPrecio100);
        for (int k = 1; k <= kPriceSlots && !suspect; ++k) {
            suspect = standsAsPer100(pf::PrecioSlot(k), pf::Precio10(k));
        }
        if (!suspect) continue;
        PriceRow row = PriceRowFrom(values);
        bool changed = false;
        auto mend = [&row, &changed](PriceSlot& slot) {
            if (!(slot.price > 0) || std::abs(slot.per100 - slot.price) >= 5e-5) return;
            PriceSlot worked = slot;
            if (!Reprice(row, worked).isEmpty() || !(worked.per100 > 0)) return;
            if (std::abs(worked.per100 - slot.per100) < 5e-5) return;
            slot.per100 = worked.per100;
            changed = true;
        };
        for (PriceSlot& slot : row.slots) mend(slot);
        PriceSlot chosen = ChosenAsSlot(row);
        mend(chosen);
        row.per100 = chosen.per100;
        if (!changed) continue;
        row.modified = true;
        values = PriceRowValues(row);
        mended << core::WithoutTrailingBlanks(row.name);
    }
    return mended;
}
