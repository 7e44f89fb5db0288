#include "menus/purchase_list.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "data/schema.h"
#include "data/shared_servers.h"
#include "data/totals_units.h"
#include "platform/xbase/db_server.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/server_guards.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// Ingredient record fields the list reads, by position.
constexpr int kName = 3;
constexpr int kBaseUnit = 6;
constexpr int kUnitWeight = 7;
constexpr int kSupplier = 75;
constexpr int kPurchaseUnit = 77;
constexpr int kPrice100 = 79;
constexpr int kContent = 80;

// Recipe master: portions; recipe lines by recipe, process and order.
constexpr int kPortions = 7;

// The diners of the control record: the first eight meal types only.
constexpr int kStoredDiners = 8;

QString KeyText(int number, int width) { return QStringLiteral("%1").arg(number, width); }

// What one ingredient record gives a list row; the defaults stand for a missing record.
struct Ingredient {
    QString name;
    int supplier = 1;
    double price100 = 0;
    QString baseUnit;
    QString purchaseUnit;
    double unitWeight = 0;
    double content = 0;
};

// One row of the list being built, in the order its ingredient was first added.
struct ListRow {
    int key = 0;
    Ingredient ingredient;
    QString unit;          // the unit of the first line added
    QString purchaseUnit;  // replaced by "Kg" or "litros" when a line converts to them
    double quantity = 0;   // raw quantities summed, whatever their units
    double converted = 0;  // purchase units, kilograms or litres
};

bool IsMeasure(const QString& unit) {
    static const QStringList kMeasures = {
        QStringLiteral("cucharadita"), QStringLiteral("cucharada"), QStringLiteral("taza"),
        QStringLiteral("copa"), QStringLiteral("vaso")};
    return kMeasures.contains(unit);
}

// Grams in one `unit` for turning a recipe served by weight into portions: the weight units
// and the five measures; nullopt for a unit that cannot be weighed this way.
std::optional<double> GramsPerUnit(const QString& unit) {
    if (unit == QLatin1String("g") || unit == QLatin1String("ml")) return 1.0;
    if (unit == QLatin1String("Kg") || unit == QLatin1String("kg") ||
        unit == QLatin1String("litro")) {
        return 1000.0;
    }
    if (IsMeasure(unit)) return PESOTEORICO(unit, QString());
    return std::nullopt;
}

// The tables the list reads, open shared and read-only for one build, with the records it has
// looked up kept so that a key used by many dishes is sought once.
class Sources {
public:
    core::Status Open() {
        for (auto& [server, file, tag] :
             {std::tuple{&m_catalogue, GBASEINGRED, QStringLiteral("CLAVE")},
              std::tuple{&m_personal, PersonalFile(), QStringLiteral("CLAVE")},
              std::tuple{&m_lines, TableFileOf(TableLayoutOf(ProgramTable::kTlRecetasIng)),
                         QStringLiteral("RECETA")},
              std::tuple{&m_masters, RecipeMasterFile(), QStringLiteral("NUMERO")}}) {
            core::Status st = server->Open(file, DbServer::Share::kShared, true);
            if (st.ok()) st = server->SetOrder(tag);
            if (!st.ok()) return st;
            // One build reads many records under one decision: the header and the index's
            // change counter are read once for it (every record is still read from the file).
            m_passes.push_back(std::make_unique<xbase::ReadPass>(*server));
        }
        return core::Status::Ok();
    }

    const Ingredient& IngredientOf(int key) {
        auto it = m_ingredients.find(key);
        if (it != m_ingredients.end()) return it->second;
        Ingredient in;
        DbServer& table = key < kFirstPersonalKey ? m_catalogue : m_personal;
        if (table.Seek(Value(double(key)))) {
            in.name = table.FieldGet(kName).string();
            in.supplier = int(table.FieldGet(kSupplier).number());
            in.price100 = table.FieldGet(kPrice100).number();
            in.baseUnit = table.FieldGet(kBaseUnit).string().trimmed();
            in.purchaseUnit = table.FieldGet(kPurchaseUnit).string().trimmed();
            in.unitWeight = table.FieldGet(kUnitWeight).number();
            in.content = table.FieldGet(kContent).number();
        }
        return m_ingredients.emplace(key, in).first->second;
    }

    // Portions of a recipe: a missing master or 0 portions count as one portion.
    double PortionsOf(int recipe) {
        double portions = 0;
        if (m_masters.Seek(Value(double(recipe)))) {
            portions = m_masters.FieldGet(kPortions).number();
        }
        return portions > 0 ? portions : 1.0;
    }

    // Net grams of one portion, from the recipe's own ingredient record; 0 when missing.
    double GramsPerPortion(int recipe) {
        if (!m_personal.Seek(Value(double(recipe)))) return 0;
        return m_personal.FieldGet(kUnitWeight).number();
    }

    // The ingredient lines of a recipe (quantities for all its portions). Lines that are
    // recipes themselves are left out: a recipe inside a recipe adds nothing to the list.
    std::vector<DishLine> LinesOf(int recipe) {
        std::vector<DishLine> lines;
        const QString key = KeyText(recipe, 7);
        if (!m_lines.Seek(Value(key), true)) return lines;
        while (!m_lines.Eof() && int(m_lines.FieldGet(QStringLiteral("RIRECETA")).number()) ==
                                     recipe) {
            const int ingredient = int(m_lines.FieldGet(QStringLiteral("RICVEING")).number());
            if (ingredient < kFirstRecipeKey) {
                lines.push_back({0, ingredient,
                                 m_lines.FieldGet(QStringLiteral("RICANTIDAD")).number(),
                                 m_lines.FieldGet(QStringLiteral("RIUNIDAD")).string().trimmed()});
            }
            if (!m_lines.Skip()) break;
        }
        return lines;
    }

    ~Sources() {
        m_passes.clear();
        for (DbServer* s : {&m_catalogue, &m_personal, &m_lines, &m_masters}) (void)s->Close();
    }

private:
    DbServer m_catalogue, m_personal, m_lines, m_masters;
    std::vector<std::unique_ptr<xbase::ReadPass>> m_passes;
    std::unordered_map<int, Ingredient> m_ingredients;
};

// Sums the rows of one list in memory.
class ListBuilder {
public:
    explicit ListBuilder(Sources& sources) : m_sources(sources) {}

    // Adds one quantity of one ingredient in `unit`.
    void Add(int key, double quantity, const QString& unit) {
        ListRow& row = RowOf(key, unit);
        const Ingredient& in = row.ingredient;
        double converted = 0;
        if (!in.purchaseUnit.isEmpty() && in.content > 0 && unit == in.baseUnit) {
            converted = quantity / in.content;
        } else if (unit == QLatin1String("g") || unit == QLatin1String("ml")) {
            converted = quantity / 1000;
            row.purchaseUnit = unit == QLatin1String("ml") ? QStringLiteral("litros")
                                                           : QStringLiteral("Kg");
        } else if (unit == in.baseUnit) {
            converted = quantity * in.unitWeight / 1000;
        } else if (IsMeasure(unit)) {
            converted = quantity * PESOTEORICO(unit, QString()) / 1000;
        } else if (unit == QLatin1String("Kg") || unit == QLatin1String("kg") ||
                   unit == QLatin1String("litro")) {
            converted = quantity;
            row.purchaseUnit = unit == QLatin1String("litro") ? QStringLiteral("litros")
                                                              : QStringLiteral("Kg");
        }
        row.quantity += quantity;
        row.converted += converted;
    }

    // Adds one dish line whose quantity is already scaled by its meal's diners: an ingredient
    // as it is, a recipe broken down into its ingredient lines.
    void AddDish(int key, double quantity, const QString& unit) {
        if (key < kFirstRecipeKey) {
            Add(key, quantity, unit);
            return;
        }
        const double factor = RecipeFactor(key, quantity, unit);
        for (const DishLine& line : m_sources.LinesOf(key)) {
            Add(line.key, line.quantity * factor, line.unit);
        }
    }

    const std::vector<ListRow>& rows() const { return m_rows; }

private:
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

    Sources& m_sources;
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
    const QDate built = control.FieldGet(QStringLiteral("Fecha")).date();
    const QString time = control.FieldGet(QStringLiteral("Hora")).string();
    if (changed.date.isValid()) {
        if (!built.isValid() || built < changed.date) return false;
        if (built == changed.date && time < changed.time) return false;
    }
    for (int i = 1; i <= StoredDinersCount(diners); ++i) {
        if (int(control.FieldGet(DinersField(i)).number()) != diners[i - 1].diners) return false;
    }
    return true;
}

// Opens a list table exclusively; a table someone holds is reported as busy.
std::optional<PurchaseList::Result> OpenExclusive(DbServer& table, const QString& file,
                                                  const QString& tag) {
    core::Status st = table.Open(file, DbServer::Share::kExclusive);
    if (!st.ok() && table.NetErr()) return PurchaseList::Result{PurchaseList::Outcome::kBusy,
                                                                file, {}};
    if (st.ok()) st = table.SetOrder(tag);
    if (!st.ok()) return PurchaseList::Result{PurchaseList::Outcome::kFailed, {}, st.message()};
    return std::nullopt;
}

core::Status PutRow(DbServer& list, int number, const ListRow& row) {
    const Ingredient& in = row.ingredient;
    const std::pair<const char16_t*, Value> fields[] = {
        {u"Menu", number},
        {u"Clave", row.key},
        {u"Descrip", in.name},
        {u"Proveed", in.supplier},
        {u"Cantidad", row.quantity},
        {u"Unidad", row.unit},
        {u"Precio_100", in.price100},
        {u"CantKg", row.converted},
        {u"UnidadB", in.baseUnit},
        {u"PesoUn", in.unitWeight},
        {u"Contenido", in.content},
        {u"UnidadCmpa", row.purchaseUnit},
    };
    for (const auto& [name, value] : fields) {
        core::Status st = list.FieldPut(QString::fromUtf16(name), value);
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

// Replaces the rows of `number` with `rows`, then packs the table.
core::Status StoreRows(DbServer& list, int number, const std::vector<ListRow>& rows) {
    if (list.Seek(Value(KeyText(number, 7)), true)) {
        while (!list.Eof() && int(list.FieldGet(QStringLiteral("Menu")).number()) == number) {
            if (core::Status st = list.Delete(); !st.ok()) return st;
            if (!list.Skip()) return list.LastError();
        }
    }
    if (core::Status st = list.Pack(); !st.ok()) return st;
    for (const ListRow& row : rows) {
        if (core::Status st = list.Append(); !st.ok()) return st;
        if (core::Status st = PutRow(list, number, row); !st.ok()) return st;
    }
    return list.Commit();
}

core::Status Stamp(DbServer& control, int number, bool found,
                   const std::vector<MealDiners>& diners) {
    if (!found) {
        if (core::Status st = control.Append(); !st.ok()) return st;
        if (core::Status st = control.FieldPut(QStringLiteral("Menu"), number); !st.ok()) {
            return st;
        }
    }
    const QDateTime now = xbase::Now();
    core::Status st = control.FieldPut(QStringLiteral("Fecha"), now.date());
    if (st.ok()) st = control.FieldPut(QStringLiteral("Hora"), now.toString(u"hh:mm:ss"));
    for (int i = 1; st.ok() && i <= StoredDinersCount(diners); ++i) {
        st = control.FieldPut(DinersField(i), diners[i - 1].diners);
    }
    return st.ok() ? control.Commit() : st;
}

}  // namespace

PurchaseList::PurchaseList(QString listFile, QString controlFile)
    : m_listFile(std::move(listFile)), m_controlFile(std::move(controlFile)) {}

PurchaseList PurchaseList::Menus() {
    return PurchaseList(TableFileOf(TableLayoutOf(ProgramTable::kMenuIngs)),
                        TableFileOf(TableLayoutOf(ProgramTable::kMenuIngCtl)));
}

PurchaseList PurchaseList::Weeks() {
    return PurchaseList(TableFileOf(TableLayoutOf(ProgramTable::kSemanaIngs)),
                        TableFileOf(TableLayoutOf(ProgramTable::kSemanaIngCtl)));
}

PurchaseList::Result PurchaseList::Update(int number, const ChangeStamp& changed,
                                          const std::vector<MealDiners>& diners,
                                          const DishSource& dishes) const {
    DbServer list, control;
    if (auto r = OpenExclusive(list, m_listFile, QStringLiteral("Producto"))) return *r;
    if (auto r = OpenExclusive(control, m_controlFile, QStringLiteral("Menu"))) return *r;
    // A dropped control record stays in the file, flagged, until the next pack.
    const bool found = control.Seek(Value(double(number))) && !control.Deleted();
    if (found && StillCurrent(control, changed, diners)) return {Outcome::kCurrent, {}, {}};

    // Everything is read and summed before the first write, so a fault while reading (a
    // unit without a weight abandons the run by exception) leaves the stored list and its
    // stamp as they were.
    Sources sources;
    if (core::Status st = sources.Open(); !st.ok()) return {Outcome::kFailed, {}, st.message()};
    ListBuilder builder(sources);
    for (const DishLine& line : dishes()) {
        // A line of a meal type deleted after the menu was made has no diners: it adds
        // nothing.
        if (line.meal < 1 || line.meal > int(diners.size())) continue;
        builder.AddDish(line.key, line.quantity * diners[line.meal - 1].diners, line.unit);
    }
    if (auto oversized = Oversized(builder.rows())) return {Outcome::kFailed, {}, *oversized};
    core::Status st = StoreRows(list, number, builder.rows());
    if (st.ok()) st = Stamp(control, number, found, diners);
    if (!st.ok()) return {Outcome::kFailed, {}, st.message()};
    return {Outcome::kRebuilt, {}, {}};
}

bool PurchaseList::Forget(int number) const {
    DbServer control;
    if (!control.Open(m_controlFile, DbServer::Share::kShared).ok()) return false;
    if (!control.SetOrder(QStringLiteral("Menu")).ok()) return false;
    if (!control.Seek(Value(double(number)))) return true;
    if (!control.RLock().ok()) return false;
    const bool dropped = control.Delete().ok() && control.Commit().ok();
    (void)control.Unlock();
    return dropped;
}

std::vector<DishLine> MenuDishLines(DbServer& details, int menu) {
    std::vector<DishLine> lines;
    if (!details.SetOrder(QStringLiteral("Principal")).ok()) return lines;
    if (!details.Seek(Value(KeyText(menu, 6)), true)) return lines;
    while (!details.Eof() && int(details.FieldGet(QStringLiteral("NUMERO")).number()) == menu) {
        lines.push_back({int(details.FieldGet(QStringLiteral("COMIDA")).number()),
                         int(details.FieldGet(QStringLiteral("CLAVE")).number()),
                         details.FieldGet(QStringLiteral("CANTIDAD")).number(),
                         details.FieldGet(QStringLiteral("UNIDAD")).string().trimmed()});
        if (!details.Skip()) break;
    }
    return lines;
}

std::vector<DishLine> WeekDishLines(DbServer& days, DbServer& details, int week) {
    std::vector<DishLine> lines;
    if (!days.SetOrder(QStringLiteral("NUMERO")).ok()) return lines;
    if (!days.Seek(Value(KeyText(week, 5)), true)) return lines;
    while (!days.Eof() && int(days.FieldGet(QStringLiteral("SEMANA")).number()) == week) {
        const int menu = int(days.FieldGet(QStringLiteral("MENU")).number());
        if (menu != 0) {
            std::vector<DishLine> day = MenuDishLines(details, menu);
            lines.insert(lines.end(), day.begin(), day.end());
        }
        if (!days.Skip()) break;
    }
    return lines;
}
