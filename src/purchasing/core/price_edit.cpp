#include "purchasing/core/price_edit.h"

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
// its beginning. 0 when none.
qint64 SupplierOf(const PriceEntry& entry, const QList<SupplierRow>& suppliers, bool exact) {
    if (entry.pickedRow >= 0 && entry.pickedRow < suppliers.size()) {
        return suppliers[entry.pickedRow].number;
    }
    for (const SupplierRow& s : suppliers) {
        if (exact ? s.shortName == entry.text : s.shortName.startsWith(entry.text)) {
            return s.number;
        }
    }
    return 0;
}

// The slot's price per 100 g; `told` gets the message of a unit that cannot be weighed.
double SlotPer100(const PriceRow& row, const PriceSlot& slot, QString* told) {
    if (!PESOUN(slot.unit, row.baseUnit, row.unitWeight, row.content)) {
        *told = PurchaseUnitWeightMessage();
    }
    return PricePer100g(slot.price, slot.quantity, slot.unit, row.baseUnit, row.unitWeight,
                        row.content, row.edible);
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

void EditSlot(PriceRow& row, int k, int offset, const PriceEntry& entry, QString* told) {
    PriceSlot& slot = row.slots[size_t(k - 1)];
    const bool chosen = row.supplier == slot.supplier;
    switch (offset) {
        case 1:  // price
            slot.price = entry.number;
            if (slot.quantity > 0 && !IsBlank(slot.unit)) slot.per100 = SlotPer100(row, slot, told);
            if (chosen) {
                row.price = slot.price;
                row.per100 = slot.per100;
            }
            break;
        case 2:  // unit
            slot.unit = entry.text;
            if (slot.price > 0 && slot.quantity > 0) slot.per100 = SlotPer100(row, slot, told);
            if (chosen) {
                row.unit = slot.unit;
                row.per100 = slot.per100;
            }
            break;
        case 3:  // quantity
            slot.quantity = entry.number;
            if (slot.price > 0 && !IsBlank(slot.unit)) slot.per100 = SlotPer100(row, slot, told);
            if (chosen) {
                row.quantity = slot.quantity;
                row.per100 = slot.per100;
            }
            break;
        default:  // supplier number and price per 100 g have no column
            break;
    }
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
    QString told;
    row.modified = true;
    int offset = 0;
    if (pos == pf::kCProv0000) {
        row.chosenName = entry.text;
        if (const qint64 n = SupplierOf(entry, suppliers, true); n != 0) row.supplier = n;
        FollowChosenSlot(row);
    } else if (pos > pf::kCProv0000 && pos <= pf::CProv(kPriceSlots)) {
        PriceSlot& slot = row.slots[size_t(pos - pf::kCProv0000 - 1)];
        if (entry.pickedRow >= 0 || !IsBlank(entry.text)) {
            slot.shortName = entry.text;
            if (const qint64 n = SupplierOf(entry, suppliers, false); n != 0) slot.supplier = n;
        }
        FollowChosenSlot(row);
    } else if (pos == pf::kContenido) {
        row.content = entry.number;
    } else if (const int k = SlotOf(pos, &offset); k != 0) {
        EditSlot(row, k, offset, entry, &told);
    }
    FillContent(row);
    return told;
}
