// Builds the shipped ingredient catalogue "TlIngredSA.Dbf" with its bag "TlIngredSA.CDX"
// from the USDA National Nutrient Database for Standard Reference, Release 28:
//   make_catalogue SR28_FOLDER TABLES_FOLDER OUTPUT_FOLDER
// SR28_FOLDER holds foods.csv and weights.csv; TABLES_FOLDER the mapping tables (terms.tsv,
// exchange_groups.tsv, household_units.tsv: tools/catalogue in the source tree). One record
// per food in SR's order (ascending NDB number), keys 1 to n. Prints a report: cells without
// a value per field, values that did not fit, foods per exchange group and per base unit,
// and how the names were made.

#include <algorithm>
#include <cstdio>
#include <map>

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include "data/fixed_lists.h"
#include "tools/catalogue/base_units.h"
#include "tools/catalogue/exchange_rules.h"
#include "tools/catalogue/spanish_namer.h"
#include "tools/catalogue/sr28_source.h"
#include "tools/catalogue/unique_names.h"
#include "tools/catalogue_writer.h"

namespace {

// Turns the source's foods into catalogue records and prints statistics about them. main loads the
// mapping tables, reads foods and measures, chooses all names together and then has MakeFood join
// each food with its name, key and measures. Only after that does it switch to the output folder,
// where WriteCatalogue puts its files; switching earlier would break relative input paths. The
// name counts and the list of misfits gathered on the way go to PrintReport, which runs only after
// a successful write.
constexpr int kNameWidth = 70;

// LoadMappings fills this once; the functions that use it afterwards take it as const.
struct Mappings {
    catalogue::TermDictionary terms;
    catalogue::ExchangeRules groups;
    catalogue::BaseUnits units;
};

struct NameReport {
    int shortened = 0;
    int numbered = 0;
    std::map<QString, int> missing;
};

// Each table is loaded only if the one before it succeeded, so the status returned is that of the
// first failure, and `m` may then be partly filled.
core::Status LoadMappings(const QString& folder, Mappings& m) {
    const QDir dir(folder);
    core::Status st = m.terms.Load(dir.filePath(QStringLiteral("terms.tsv")));
    if (st.ok()) {
        st = m.groups.Load(dir.filePath(QStringLiteral("exchange_groups.tsv")), FoodGroupList());
    }
    if (st.ok()) {
        st = m.units.Load(dir.filePath(QStringLiteral("household_units.tsv")), UnitList());
    }
    return st;
}

// Names are chosen for the whole list at once, because whether one is unique depends on all the
// others. The result is matched to `foods` by position, so the order must be kept.
QStringList SpanishNames(const std::vector<catalogue::SrFood>& foods, const Mappings& m,
                         NameReport& report) {
    catalogue::SpanishNamer namer(m.terms);
    std::vector<catalogue::TranslatedName> translated;
    for (const catalogue::SrFood& f : foods) translated.push_back(namer.Translate(f.longDesc));
    // Read after the loop, once every description has passed through the namer; the two counts
    // below likewise wait for Choose.
    report.missing = namer.Missing();
    catalogue::UniqueNames unique(kNameWidth);
    const QStringList names = unique.Choose(translated);
    report.shortened = unique.shortened();
    report.numbered = unique.numbered();
    return names;
}

catalogue::Food MakeFood(const catalogue::SrFood& sr, int key, const QString& name,
                         const std::vector<catalogue::SrMeasure>& measures, const Mappings& m) {
    catalogue::Food food;
    food.key = key;
    food.name = name;
    const catalogue::BaseUnit unit = m.units.Choose(sr, measures);
    food.unit = unit.unit;
    food.unitWeight = unit.grams;
    food.liquid = unit.liquid;
    // Turns the percentage thrown away into the fraction eaten: 25 gives 0.75, and a food without
    // a figure counts as wholly edible.
    food.edible = 1.0 - sr.refusePct.value_or(0.0) / 100.0;
    food.group = m.groups.GroupOf(sr);
    food.source = QStringLiteral("USDA SR28");
    food.reference = sr.ndb;
    food.english = sr.longDesc;
    for (int i = 0; i < kNutrientCount; ++i) {
        // Position i here becomes field 11 + i in PutFood, so the column list has to stay in the
        // order of the record's nutrient fields.
        food.nutrients[size_t(i)] = sr.Value(QString::fromLatin1(catalogue::kSrNutrientColumns[i]));
    }
    return food;
}

void PrintCounts(QTextStream& out, const QString& title, const std::map<QString, int>& counts) {
    out << title << "\n";
    for (const auto& [name, count] : counts) out << "  " << name << ": " << count << "\n";
}

void PrintReport(QTextStream& out, const std::vector<catalogue::Food>& foods,
                 const QStringList& misfits, const NameReport& names) {
    out << "Foods: " << foods.size() << "\n";
    out << "Cells without a value (blank numbers), by field:\n";
    const TableLayout& layout = TableLayoutOf(ProgramTable::kTlIngredSA);
    for (int i = 0; i < kNutrientCount; ++i) {
        const int empty = int(std::count_if(foods.begin(), foods.end(), [i](const auto& f) {
            return !f.nutrients[size_t(i)].has_value();
        }));
        // The layout's list counts from 0 and field numbers from 1, so the first nutrient, field
        // 11, is at index 10.
        out << "  " << layout.fields[size_t(10 + i)].name << " " << BlockNames()[size_t(i)]
            << " (" << catalogue::kSrNutrientColumns[i] << "): " << empty << "\n";
    }
    out << "Values that did not fit their field: " << misfits.size() << "\n";
    for (const QString& m : misfits) out << "  " << m << "\n";
    std::map<QString, int> groups;
    std::map<QString, int> units;
    int liquids = 0;
    for (const catalogue::Food& f : foods) {
        // A name not seen before starts at 0, so no setup is needed.
        ++groups[f.group];
        ++units[f.unit];
        liquids += f.liquid ? 1 : 0;
    }
    PrintCounts(out, QStringLiteral("Foods per exchange group:"), groups);
    PrintCounts(out, QStringLiteral("Foods per base unit:"), units);
    out << "Liquids: " << liquids << "\n";
    out << "Names shortened to fit " << kNameWidth << " characters: " << names.shortened << "\n";
    out << "Names that needed a number to be unique: " << names.numbered << "\n";
    std::vector<std::pair<int, QString>> missing;
    // The count goes first in the pair so that sorting compares it before the word.
    for (const auto& [word, count] : names.missing) missing.push_back({count, word});
    // Sorting through reverse iterators puts the highest count first; words with equal counts come
    // in reverse alphabetical order.
    std::sort(missing.rbegin(), missing.rend());
    out << "Words kept in English (not in the dictionary): " << missing.size() << "\n";
    for (const auto& [count, word] : missing) out << "  " << word << " " << count << "\n";
}

// Returns the exit code so that main can report and leave in one statement; wrong usage gives 2
// instead.
int Fail(const QString& message) {
    std::fprintf(stderr, "make_catalogue: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_catalogue SR28_FOLDER TABLES_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir sr(QString::fromLocal8Bit(argv[1]));
    const QString tables = QString::fromLocal8Bit(argv[2]);
    const QString output = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    Mappings mappings;
    if (const core::Status st = LoadMappings(tables, mappings); !st.ok()) return Fail(st.message());
    auto srFoods = catalogue::ReadFoods(sr.filePath(QStringLiteral("foods.csv")));
    if (!srFoods.ok()) return Fail(srFoods.status().message());
    auto measures = catalogue::ReadMeasures(sr.filePath(QStringLiteral("weights.csv")));
    if (!measures.ok()) return Fail(measures.status().message());

    NameReport nameReport;
    const QStringList names = SpanishNames(*srFoods, mappings, nameReport);
    std::vector<catalogue::Food> foods;
    for (size_t i = 0; i < srFoods->size(); ++i) {
        const catalogue::SrFood& f = (*srFoods)[i];
        const auto it = measures->find(f.ndb);
        // A food with no entry among the measures is kept and gets an empty list, leaving the
        // choice of unit to BaseUnits.
        foods.push_back(MakeFood(f, int(i) + 1, names[qsizetype(i)],
                                 it == measures->end() ? std::vector<catalogue::SrMeasure>{}
                                                       : it->second,
                                 mappings));
    }
    // WriteCatalogue works in the current folder, so the process has to move there first.
    if (!QDir().mkpath(output) || !QDir::setCurrent(output)) {
        return Fail(QStringLiteral("cannot use folder %1").arg(output));
    }
    QStringList misfits;
    // Passing the list makes a number too large for its field a blank and a line in the report
    // instead of an error that ends the write.
    if (const core::Status st = catalogue::WriteCatalogue(foods, &misfits); !st.ok()) {
        return Fail(st.message());
    }
    QTextStream out(stdout);
    PrintReport(out, foods, misfits, nameReport);
    return 0;
}
