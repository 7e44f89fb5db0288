#include "menus/purchase_lists/purchase_sources.h"

#include <algorithm>
#include <tuple>

#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "platform/xbase/server_guards.h"

namespace {

using xbase::DbServer;
using xbase::Value;

// True when `wanted` records of `table` are better sought one by one than read in one walk
// through the table: a seek costs about as much as kStepsPerSeek steps of a walk.
bool WorthSeeking(size_t wanted, DbServer& table) {
    constexpr int64_t kStepsPerSeek = 10;
    return int64_t(wanted) * kStepsPerSeek < table.LastRec();
}

Ingredient ReadIngredient(DbServer& table) {
    Ingredient in;
    in.name = table.FieldGet(ingredient_field::kAlimento.position).string();
    in.supplier = int(table.FieldGet(ingredient_field::kNumProvdr.position).number());
    in.price100 = table.FieldGet(ingredient_field::kPrecio100.position).number();
    in.baseUnit = table.FieldGet(ingredient_field::kUIndiv.position).string().trimmed();
    in.purchaseUnit = table.FieldGet(ingredient_field::kUnidadCmp.position).string().trimmed();
    in.unitWeight = table.FieldGet(ingredient_field::kPuIndiv.position).number();
    in.content = table.FieldGet(ingredient_field::kContenido.position).number();
    return in;
}

void SortUnique(std::vector<int>* keys) {
    std::sort(keys->begin(), keys->end());
    keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
}

}  // namespace

PurchaseSources::PurchaseSources() = default;

PurchaseSources::~PurchaseSources() {
    m_passes.clear();
    for (DbServer* s : {&m_catalogue, &m_personal, &m_lines, &m_masters}) (void)s->Close();
}

core::Status PurchaseSources::Open() {
    for (auto& [server, file, tag] :
         {std::tuple{&m_catalogue, GBASEINGRED, QStringLiteral("CLAVE")},
          std::tuple{&m_personal, TableFile(ProgramTable::kPersonal), QStringLiteral("CLAVE")},
          std::tuple{&m_lines, TableFile(ProgramTable::kTlRecetasIng), QStringLiteral("RECETA")},
          std::tuple{&m_masters, TableFile(ProgramTable::kTlRecetasMast),
                     QStringLiteral("NUMERO")}}) {
        core::Status st = server->Open(file, DbServer::Share::kShared, true);
        if (st.ok()) st = server->SetOrder(tag);
        if (!st.ok()) return st;
        // One build reads many records under one decision: the header and the index's
        // change counter are read once for it (every record is still read from the file).
        m_passes.push_back(std::make_unique<xbase::ReadPass>(*server));
    }
    return core::Status::Ok();
}

const Ingredient& PurchaseSources::IngredientOf(int key) {
    auto it = m_ingredients.find(key);
    if (it != m_ingredients.end()) return it->second;
    Ingredient in;
    DbServer& table = key < kFirstPersonalKey ? m_catalogue : m_personal;
    if (table.Seek(Value(double(key)))) in = ReadIngredient(table);
    return m_ingredients.emplace(key, in).first->second;
}

void PurchaseSources::LoadIngredients(std::vector<int> keys) {
    SortUnique(&keys);
    const auto personal = std::lower_bound(keys.begin(), keys.end(), kFirstPersonalKey);
    WalkFor(m_catalogue, {keys.begin(), personal});
    WalkFor(m_personal, {personal, keys.end()});
}

// The walk takes, for each key, the record the seek would find: the first visible one in
// record order, as equal keys stand in record order in the index. Keys it does not meet get
// the defaults of a missing record; a walk that fails leaves the keys to their seeks.
void PurchaseSources::WalkFor(DbServer& table, const std::vector<int>& keys) {
    if (keys.empty() || WorthSeeking(keys.size(), table)) return;
    if (!table.SetOrder(0).ok()) return;
    std::unordered_map<int, Ingredient> found;
    bool more = table.GoTop();
    for (; more && !table.Eof(); more = table.Skip()) {
        const double number = table.FieldGet(ingredient_field::kClave.position).number();
        const int key = int(number);
        if (double(key) != number || found.count(key) ||
            !std::binary_search(keys.begin(), keys.end(), key)) {
            continue;
        }
        found.emplace(key, ReadIngredient(table));
    }
    const bool walked = more && table.SetOrder(QStringLiteral("CLAVE")).ok();
    if (!walked) return;
    for (int key : keys) {
        auto it = found.find(key);
        m_ingredients.emplace(key, it != found.end() ? std::move(it->second) : Ingredient{});
    }
}

double PurchaseSources::PortionsOf(int recipe) {
    double portions = 0;
    if (m_masters.Seek(Value(double(recipe))))
        portions = m_masters.FieldGet(recipe_master_field::kPorcion.position).number();
    return portions > 0 ? portions : 1.0;
}

double PurchaseSources::GramsPerPortion(int recipe) {
    if (!m_personal.Seek(Value(double(recipe)))) return 0;
    return m_personal.FieldGet(ingredient_field::kPuIndiv.position).number();
}

std::vector<DishLine> PurchaseSources::LinesOf(int recipe) {
    if (auto it = m_recipeLines.find(recipe); it != m_recipeLines.end()) return it->second;
    std::vector<DishLine> lines;
    if (!m_lines.Seek(Value(QStringLiteral("%1").arg(recipe, 7)), true)) {
        if (m_lines.LastError().ok()) m_recipeLines.emplace(recipe, lines);
        return lines;
    }
    while (!m_lines.Eof() &&
           int(m_lines.FieldGet(recipe_line_field::kReceta.position).number()) == recipe) {
        AddRecipeLine(&lines);
        if (!m_lines.Skip()) return lines;  // not kept: a fault is not the recipe's lines
    }
    m_recipeLines.emplace(recipe, lines);
    return lines;
}

// The walk goes through all recipe lines in recipe order, so it meets each recipe's lines
// together and in the order its seek would read them.
void PurchaseSources::LoadRecipeLines(std::vector<int> recipes) {
    SortUnique(&recipes);
    if (recipes.empty() || WorthSeeking(recipes.size(), m_lines)) return;
    std::unordered_map<int, std::vector<DishLine>> read;
    bool more = m_lines.GoTop();
    for (; more && !m_lines.Eof(); more = m_lines.Skip()) {
        const int recipe = int(m_lines.FieldGet(recipe_line_field::kReceta.position).number());
        if (std::binary_search(recipes.begin(), recipes.end(), recipe)) {
            AddRecipeLine(&read[recipe]);
        }
    }
    if (!more) return;  // a failed walk leaves the recipes to their seeks
    for (int recipe : recipes) m_recipeLines.emplace(recipe, std::move(read[recipe]));
}

// The line the recipe-lines table stands on, unless it is a recipe itself.
void PurchaseSources::AddRecipeLine(std::vector<DishLine>* lines) {
    const int ingredient = int(m_lines.FieldGet(recipe_line_field::kCveIng.position).number());
    if (ingredient >= kFirstRecipeKey) return;
    lines->push_back({0, ingredient,
                      m_lines.FieldGet(recipe_line_field::kCantidad.position).number(),
                      m_lines.FieldGet(recipe_line_field::kUnidad.position).string().trimmed()});
}
