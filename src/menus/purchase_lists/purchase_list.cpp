#include "menus/purchase_lists/purchase_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "data/fault_text.h"
#include "data/lock_rule.h"
#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/table_mend.h"
#include "data/totals_units.h"
#include "menus/purchase_lists/purchase_sources.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/runtime_settings.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// The diners of the control record: the first eight meal types only.
constexpr int kStoredDiners = 8;

QString KeyText(int number, int width) { return QStringLiteral("%1").arg(number, width); }

// One row of the list being built, in the order its ingredient was first added.
struct ListRow {
    int key = 0;
    Ingredient ingredient;
    QString unit;          // the unit of the first line added
    QString purchaseUnit;  // replaced by "Kg" or "litros" when a line converts to them
    double quantity = 0;   // raw quantities summed, whatever their units
    double converted = 0;  // purchase units, kilograms or litres
    double units = 0;      // the part of `converted` counted in purchase units
    double weighed = 0;    // the part of `converted` weighed in kilograms or litres
};

bool IsLitre(const QString& unit) {
    return unit == QLatin1String("litro") || unit == QLatin1String("Litro");
}

// The purchase units that weigh a kilogram or a litre, as the content rule knows them.
bool IsKiloOrLitre(const QString& unit) {
    return unit == QLatin1String("Kg") || unit == QLatin1String("kg") || IsLitre(unit);
}

// Grams in one `unit` for turning a recipe served by weight into portions: the weight units
// and the five measures; nullopt for a unit that cannot be weighed this way.
std::optional<double> GramsPerUnit(const QString& unit) {
    if (unit == QLatin1String("g") || unit == QLatin1String("ml")) return 1.0;
    if (unit == QLatin1String("Kg") || unit == QLatin1String("kg") ||
        unit == QLatin1String("litro")) {
        return 1000.0;
    }
    return MeasureGrams(unit);
}

// Sums the rows of one list in memory.
class ListBuilder {
public:
    explicit ListBuilder(PurchaseSources& sources) : m_sources(sources) {}

    // Takes one dish line whose quantity is already scaled by its meal's diners: an
    // ingredient as it is, a recipe broken down into its ingredient lines. The quantities are
    // added by Finish, once every ingredient they name is known.
    void AddDish(int key, double quantity, const QString& unit) {
        if (key < kFirstRecipeKey) {
            m_pending.push_back({0, key, quantity, unit});
            return;
        }
        const double factor = RecipeFactor(key, quantity, unit);
        for (const DishLine& line : m_sources.LinesOf(key)) {
            m_pending.push_back({0, line.key, line.quantity * factor, line.unit});
        }
    }

    // Reads the ingredients of the lines taken and adds the lines in the order they came.
    void Finish() {
        std::vector<int> keys;
        keys.reserve(m_pending.size());
        for (const DishLine& line : m_pending) keys.push_back(line.key);
        m_sources.LoadIngredients(std::move(keys));
        for (const DishLine& line : m_pending) Add(line.key, line.quantity, line.unit);
        m_pending.clear();
    }

    const std::vector<ListRow>& rows() const { return m_rows; }

private:
    // Adds one quantity of one ingredient in `unit`. Quantities are of whole product, as
    // bought (eggs in their shell): the recipes' net grams are these times the edible fraction.
    void Add(int key, double quantity, const QString& unit) {
        ListRow& row = RowOf(key, unit);
        const Ingredient& in = row.ingredient;
        double converted = 0;
        bool inPurchaseUnits = false;
        // Base units bought by the kilogram or litre are weighed at the ingredient's unit
        // weight, as its recipes weigh them: N cups of rice are N x 185 g, not N over a content
        // rounded to two decimals (or worked out from a household cup).
        const bool byWeight = IsKiloOrLitre(in.purchaseUnit) && in.unitWeight > 0;
        const bool weightUnit = unit == QLatin1String("g") || unit == QLatin1String("ml") ||
                                IsKiloOrLitre(unit);
        if (!in.purchaseUnit.isEmpty() && in.content > 0 && unit == in.baseUnit && !byWeight) {
            converted = quantity / in.content;
            inPurchaseUnits = true;
        } else if (!in.purchaseUnit.isEmpty() && unit == in.purchaseUnit && !weightUnit) {
            // A line written in what the supplier sells (a dozen eggs) is that many of it.
            converted = quantity;
            inPurchaseUnits = true;
        } else if (unit == QLatin1String("g") || unit == QLatin1String("ml")) {
            converted = quantity / 1000;
            row.purchaseUnit = unit == QLatin1String("ml") ? QStringLiteral("litros")
                                                           : QStringLiteral("Kg");
        } else if (unit == QLatin1String("Kg") || unit == QLatin1String("kg") ||
                   unit == QLatin1String("litro")) {
            converted = quantity;
            row.purchaseUnit = unit == QLatin1String("litro") ? QStringLiteral("litros")
                                                              : QStringLiteral("Kg");
        } else if (const std::optional<double> grams =
                       LineUnitGrams(unit, in.baseUnit, in.unitWeight)) {
            // The base unit or a household measure, at the weight the line has in its recipe
            // and its menu. Weighed into kilograms (litres for what is bought by the litre),
            // so labelled as such: the purchase unit (a bag without a content, say) would
            // tell the store a wrong amount.
            converted = quantity * *grams / 1000;
            row.purchaseUnit = IsLitre(in.purchaseUnit) ? QStringLiteral("litros")
                                                        : QStringLiteral("Kg");
        }
        row.quantity += quantity;
        (inPurchaseUnits ? row.units : row.weighed) += converted;
        row.converted = row.units + row.weighed;
        // Packs and kilograms do not add up: once a line of the row is weighed (the row then
        // reads "Kg" or "litros"), its packs are weighed too, by their content.
        const double packGrams = in.content * in.unitWeight;
        if (row.units > 0 && row.weighed > 0 && packGrams > 0) {
            row.converted = row.weighed + row.units * packGrams / 1000;
        }
    }

    // How many times a recipe's lines (written for all its portions) go into the list: the
    // portions served over the recipe's portions. A recipe served by weight or by a measure
    // becomes portions through its grams per portion; one that cannot be weighed that way
    // counts its quantity as portions.
    double RecipeFactor(int recipe, double quantity, const QString& unit) {
        const double portions = m_sources.PortionsOf(recipe);
        if (unit != QStringLiteral("porción")) {
            const std::optional<double> grams = GramsPerUnit(unit);
            const double perPortion = m_sources.GramsPerPortion(recipe);
            if (grams && perPortion > 0) return quantity * *grams / (perPortion * portions);
        }
        return quantity / portions;
    }

    ListRow& RowOf(int key, const QString& unit) {
        auto it = m_index.find(key);
        if (it != m_index.end()) return m_rows[it->second];
        ListRow row;
        row.key = key;
        row.ingredient = m_sources.IngredientOf(key);
        row.unit = unit;
        row.purchaseUnit = row.ingredient.purchaseUnit;
        m_index.emplace(key, m_rows.size());
        m_rows.push_back(std::move(row));
        return m_rows.back();
    }

    PurchaseSources& m_sources;
    std::vector<DishLine> m_pending;  // ingredient lines taken, not yet added
    std::vector<ListRow> m_rows;
    std::unordered_map<int, size_t> m_index;
};

int StoredDinersCount(const std::vector<MealDiners>& diners) {
    return std::min<int>(kStoredDiners, int(diners.size()));
}

QString DinersField(int i) { return QStringLiteral("Comensal%1").arg(i); }

// True when the control record the table stands on still describes the list.
bool StillCurrent(DbServer& control, const ChangeStamp& changed,
                  const std::vector<MealDiners>& diners) {
    if (int(diners.size()) > kStoredDiners) return false;
    const QDate built = control.FieldGet(purchase_control_field::kFecha.position).date();
    const QString time = control.FieldGet(purchase_control_field::kHora.position).string();
    if (changed.date.isValid()) {
        if (!built.isValid() || built < changed.date) return false;
        if (built == changed.date && time < changed.time) return false;
    }
    for (int i = 1; i <= StoredDinersCount(diners); ++i) {
        if (int(control.FieldGet(DinersField(i)).number()) != diners[i - 1].diners) return false;
    }
    return true;
}

// Opens a list table exclusively, mended first (table_mend.h): a copy killed while it rebuilt
// the list may have left the table renamed into place before its bag was rebuilt, records
// appended without their keys, or a half-made bag, and the list read through such a bag
// would show rows twice or miss them. A table someone holds is reported as busy.
std::optional<PurchaseList::Result> OpenExclusive(DbServer& table, const QString& file,
                                                  const TableLayout& layout, const QString& tag,
                                                  QStringList* mended) {
    const TableMend mend = OpenMended(table, file, layout);
    *mended << mend.log;
    if (mend.busy) return PurchaseList::Result{PurchaseList::Outcome::kBusy, file, {}, *mended};
    core::Status st = mend.status;
    if (st.ok()) st = table.SetOrder(tag);
    if (!st.ok()) {
        return PurchaseList::Result{PurchaseList::Outcome::kFailed, {}, FaultText(st), *mended};
    }
    return std::nullopt;
}

// The fields of a list row, in the order PutRow writes them.
constexpr std::array<TableField, 12> kRowFields = {
    purchase_list_field::kMenu,      purchase_list_field::kClave,
    purchase_list_field::kDescrip,   purchase_list_field::kProveed,
    purchase_list_field::kCantidad,  purchase_list_field::kUnidad,
    purchase_list_field::kPrecio100, purchase_list_field::kCantKg,
    purchase_list_field::kUnidadB,   purchase_list_field::kPesoUn,
    purchase_list_field::kContenido, purchase_list_field::kUnidadCmpa};
using RowFieldPositions = std::array<int, kRowFields.size()>;

// The positions of kRowFields in the list table, looked up by name once for all its rows.
core::Result<RowFieldPositions> RowFieldsOf(DbServer& list) {
    RowFieldPositions positions{};
    for (size_t i = 0; i < kRowFields.size(); ++i) {
        positions[i] = list.FieldPos(kRowFields[i].name);
        if (positions[i] == 0) {
            return core::Status::InvalidArgument(
                QStringLiteral("%1: no field %2").arg(list.FileName(), kRowFields[i].name));
        }
    }
    return positions;
}

core::Status PutRow(DbServer& list, const RowFieldPositions& positions, int number,
                    const ListRow& row) {
    const Ingredient& in = row.ingredient;
    const Value values[] = {number,       row.key,       in.name,     in.supplier,
                            row.quantity, row.unit,      in.price100, row.converted,
                            in.baseUnit,  in.unitWeight, in.content,  row.purchaseUnit};
    static_assert(std::size(values) == kRowFields.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        core::Status st = list.FieldPut(positions[i], values[i]);
        if (!st.ok()) return st;
    }
    return core::Status::Ok();
}

// The sums are the only values of a row that do not come from a field of the same width: a
// sum too large for its field (N 13.4) is found before anything is written.
std::optional<QString> Oversized(const std::vector<ListRow>& rows) {
    constexpr double kLimit = 1e8;
    for (const ListRow& row : rows) {
        if (std::abs(row.quantity) >= kLimit || std::abs(row.converted) >= kLimit) {
            return QStringLiteral("La cantidad de %1 (clave %2) no cabe en la lista de compras")
                .arg(row.ingredient.name.trimmed())
                .arg(row.key);
        }
    }
    return std::nullopt;
}

// An old row of a list: its record and the fields of its index keys besides the number
// ("Str(Menu,7,0) + Str(Clave,7,0)", "Str(Menu,7,0) + Str(Proveed,6,0) + Str(Clave,7,0)").
struct StoredSlot {
    int64_t recNo = 0;
    int key = 0;
    int supplier = 0;
    bool deleted = false;
};

// The rows of `number` in the list table (on its order "Producto"), in record order.
core::Result<std::vector<StoredSlot>> StoredSlots(DbServer& list,
                                                  const RowFieldPositions& positions,
                                                  int number) {
    std::vector<StoredSlot> slots;
    if (list.Seek(Value(KeyText(number, 7)), true)) {
        while (!list.Eof() && int(list.FieldGet(positions[0]).number()) == number) {
            slots.push_back({list.RecNo(), int(list.FieldGet(positions[1]).number()),
                             int(list.FieldGet(positions[3]).number()), list.Deleted()});
            if (!list.Skip()) return list.LastError();
        }
    }
    std::sort(slots.begin(), slots.end(),
              [](const StoredSlot& a, const StoredSlot& b) { return a.recNo < b.recNo; });
    return slots;
}

// The old row each new row is written over, when the new list fits the old one: each new
// row's ingredient and supplier stand in an old row after the one the row before took (the
// rows keep the order a fresh build gives them), and at most as many old rows go as stay (a
// list that shrinks a lot is packed).
std::optional<std::vector<size_t>> SlotsFor(const std::vector<StoredSlot>& slots,
                                            const std::vector<ListRow>& rows) {
    if (slots.size() - std::min(slots.size(), rows.size()) > rows.size()) return std::nullopt;
    std::vector<size_t> taken;
    taken.reserve(rows.size());
    size_t j = 0;
    for (const ListRow& row : rows) {
        while (j < slots.size() &&
               (slots[j].key != row.key || slots[j].supplier != row.ingredient.supplier)) {
            ++j;
        }
        if (j == slots.size()) return std::nullopt;
        taken.push_back(j++);
    }
    return taken;
}

// Writes each new row over the old row `taken` names for it and flags the old rows left
// over as deleted. Why a crash cannot leave a list the engine cannot read: every row written
// keeps the key fields of the row it replaces, so the index bag is not written at all (its
// keys hold for old and new rows alike); each record is whole old or whole new, or, cut by a
// crash inside a write, old and new bytes with the same key fields; the header and the
// record count are not written. What a crash leaves is a list whose control record still
// carries the stamp of the old list, which is stale: the next Update builds the list again
// before anyone reads it.
core::Status WriteInPlace(DbServer& list, const RowFieldPositions& positions, int number,
                          const std::vector<StoredSlot>& slots, const std::vector<size_t>& taken,
                          const std::vector<ListRow>& rows) {
    std::vector<bool> kept(slots.size(), false);
    for (size_t k = 0; k < rows.size(); ++k) {
        const StoredSlot& slot = slots[taken[k]];
        kept[taken[k]] = true;
        if (!list.GoTo(slot.recNo)) return list.LastError();
        if (slot.deleted) {
            if (core::Status st = list.Recall(); !st.ok()) return st;
        }
        if (core::Status st = PutRow(list, positions, number, rows[k]); !st.ok()) return st;
    }
    for (size_t j = 0; j < slots.size(); ++j) {
        if (kept[j] || slots[j].deleted) continue;
        if (!list.GoTo(slots[j].recNo)) return list.LastError();
        if (core::Status st = list.Delete(); !st.ok()) return st;
    }
    return list.Commit();
}

// Replaces the rows of `number` with `rows`: in place when the new list fits the old one
// (WriteInPlace), else by deleting the old rows and packing the table into a new file while
// the new rows are appended (the orders take them in the pack's one rebuild). A crash there
// can leave records without keys, the new file renamed over the old before its bag is
// rebuilt, a half-written bag or the packed copy: the control record is not stamped yet, and
// whoever opens the list next mends its table before reading it (OpenExclusive).
core::Status StoreRows(DbServer& list, int number, const std::vector<ListRow>& rows) {
    const core::Result<RowFieldPositions> positions = RowFieldsOf(list);
    if (!positions.ok()) return positions.status();
    const core::Result<std::vector<StoredSlot>> slots = StoredSlots(list, *positions, number);
    if (!slots.ok()) return slots.status();
    if (const std::optional<std::vector<size_t>> taken = SlotsFor(*slots, rows)) {
        return WriteInPlace(list, *positions, number, *slots, *taken, rows);
    }
    for (const StoredSlot& slot : *slots) {
        if (slot.deleted) continue;
        if (!list.GoTo(slot.recNo)) return list.LastError();
        if (core::Status st = list.Delete(); !st.ok()) return st;
    }
    core::Status st = list.PackAppending([&] {
        for (const ListRow& row : rows) {
            if (core::Status s = list.Append(); !s.ok()) return s;
            if (core::Status s = PutRow(list, *positions, number, row); !s.ok()) return s;
        }
        return core::Status::Ok();
    });
    return st.ok() ? list.Commit() : st;
}

core::Status Stamp(DbServer& control, int number, bool found,
                   const std::vector<MealDiners>& diners) {
    if (!found) {
        if (core::Status st = control.Append(); !st.ok()) return st;
        if (core::Status st = control.FieldPut(purchase_control_field::kMenu.position, number);
            !st.ok()) {
            return st;
        }
    }
    const QDateTime now = xbase::Now();
    core::Status st = control.FieldPut(purchase_control_field::kFecha.position, now.date());
    if (st.ok())
        st = control.FieldPut(purchase_control_field::kHora.position, now.toString(u"hh:mm:ss"));
    for (int i = 1; st.ok() && i <= StoredDinersCount(diners); ++i) {
        st = control.FieldPut(DinersField(i), diners[i - 1].diners);
    }
    return st.ok() ? control.Commit() : st;
}

}  // namespace

PurchaseList::PurchaseList(ProgramTable listTable, ProgramTable controlTable)
    : m_listTable(listTable),
      m_controlTable(controlTable),
      m_listFile(TableFile(listTable)),
      m_controlFile(TableFile(controlTable)) {}

PurchaseList PurchaseList::Menus() {
    return PurchaseList(ProgramTable::kMenuIngs, ProgramTable::kMenuIngCtl);
}

PurchaseList PurchaseList::Weeks() {
    return PurchaseList(ProgramTable::kSemanaIngs, ProgramTable::kSemanaIngCtl);
}

PurchaseList::Result PurchaseList::Update(int number, const ChangeStamp& changed,
                                          const std::vector<MealDiners>& diners,
                                          const DishSource& dishes) const {
    return Build(number, &changed, diners, dishes);
}

PurchaseList::Result PurchaseList::Rebuild(int number, const std::vector<MealDiners>& diners,
                                           const DishSource& dishes) const {
    return Build(number, nullptr, diners, dishes);
}

// Builds the list unless `changed` is given and the control record shows the list current.
PurchaseList::Result PurchaseList::Build(int number, const ChangeStamp* changed,
                                         const std::vector<MealDiners>& diners,
                                         const DishSource& dishes) const {
    DbServer list, control;
    QStringList mended;
    if (auto r = OpenExclusive(list, m_listFile, TableLayoutOf(m_listTable),
                               QStringLiteral("Producto"), &mended)) {
        return *r;
    }
    if (auto r = OpenExclusive(control, m_controlFile, TableLayoutOf(m_controlTable),
                               QStringLiteral("Menu"), &mended)) {
        return *r;
    }
    // A dropped control record stays in the file, flagged, until the next pack.
    const bool found = control.Seek(Value(double(number))) && !control.Deleted();
    if (found && changed && StillCurrent(control, *changed, diners)) {
        return {Outcome::kCurrent, {}, {}, mended};
    }

    // Everything is read and summed before the first write, so a fault while reading (a
    // unit without a weight abandons the run by exception) leaves the stored list and its
    // stamp as they were.
    PurchaseSources sources;
    if (core::Status st = sources.Open(); !st.ok()) {
        return {Outcome::kFailed, {}, FaultText(st), mended};
    }
    ListBuilder builder(sources);
    std::vector<DishLine> lines = dishes();
    // A line of a meal type deleted after the menu was made has no diners: it adds nothing.
    std::erase_if(lines, [&](const DishLine& line) {
        return line.meal < 1 || line.meal > int(diners.size());
    });
    std::vector<int> recipes;
    for (const DishLine& line : lines) {
        if (line.key >= kFirstRecipeKey) recipes.push_back(line.key);
    }
    sources.LoadRecipeLines(std::move(recipes));
    for (const DishLine& line : lines) {
        builder.AddDish(line.key, line.quantity * diners[line.meal - 1].diners, line.unit);
    }
    builder.Finish();
    if (auto oversized = Oversized(builder.rows())) {
        return {Outcome::kFailed, {}, *oversized, mended};
    }
    core::Status st = StoreRows(list, number, builder.rows());
    if (st.ok()) st = Stamp(control, number, found, diners);
    if (!st.ok()) return {Outcome::kFailed, {}, FaultText(st), mended};
    return {Outcome::kRebuilt, {}, {}, mended};
}

SaveAnswer PurchaseList::Forget(int number) const {
    DbServer control;
    core::Status st = control.Open(m_controlFile, DbServer::Share::kShared);
    if (!st.ok()) return SaveAnswer::Of(st, LockKind::kTable, m_controlFile);
    if (st = control.SetOrder(QStringLiteral("Menu")); !st.ok()) return SaveAnswer::Of(st);
    if (!control.Seek(Value(double(number)))) return SaveAnswer::Of(control.LastError());
    std::optional<xbase::RecordLock> lock;
    if (st = LockRecordWithRetry(control, lock); !st.ok()) return SaveAnswer::Of(st);
    st = control.Delete();
    if (st.ok()) st = control.Commit();
    return SaveAnswer::Of(lock->Release(st));
}

std::vector<DishLine> MenuDishLines(DbServer& details, int menu) {
    std::vector<DishLine> lines;
    if (!details.SetOrder(QStringLiteral("Principal")).ok()) return lines;
    if (!details.Seek(Value(KeyText(menu, 6)), true)) return lines;
    while (!details.Eof() &&
           int(details.FieldGet(menu_line_field::kNumero.position).number()) == menu) {
        lines.push_back({int(details.FieldGet(menu_line_field::kComida.position).number()),
                         int(details.FieldGet(menu_line_field::kClave.position).number()),
                         details.FieldGet(menu_line_field::kCantidad.position).number(),
                         details.FieldGet(menu_line_field::kUnidad.position).string().trimmed()});
        if (!details.Skip()) break;
    }
    return lines;
}

std::vector<DishLine> WeekDishLines(DbServer& days, DbServer& details, int week) {
    std::vector<DishLine> lines;
    if (!days.SetOrder(QStringLiteral("NUMERO")).ok()) return lines;
    if (!days.Seek(Value(KeyText(week, 5)), true)) return lines;
    while (!days.Eof() && int(days.FieldGet(day_menu_field::kSemana.position).number()) == week) {
        const int menu = int(days.FieldGet(day_menu_field::kMenu.position).number());
        if (menu != 0) {
            std::vector<DishLine> day = MenuDishLines(details, menu);
            lines.insert(lines.end(), day.begin(), day.end());
        }
        if (!days.Skip()) break;
    }
    return lines;
}
