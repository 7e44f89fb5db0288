/*
 * Builds tables from the program's layouts in a test data folder, opens them through
 * xbase::DbServer and compares what the engine reports with the field constants. Small helpers
 * first flatten a group of constants, with its repeated block or day pairs, into one plain list,
 * and ExpectTableHolds walks that list against an open table. Two further tests hold hand-written
 * positions against both the constants and the file, so a mistake shared by constants and layouts
 * still shows. A table must be built or copied into the folder before it is opened, by its bare
 * file name.
 */
#include <set>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "data/schema.h"
#include "data/schema_fields.h"
#include "data/table_builders.h"
#include "data_folder_fixture.h"
#include "platform/xbase/db_server.h"

// The field constants every reader and writer goes through must name the fields the table
// files really hold: the tables the builders write, and the two tables that ship with the
// program. A field is checked where the file keeps it, by position, name, type and width.

namespace {

std::vector<TableField> Fields(std::span<const TableField> named) {
    return {named.begin(), named.end()};
}

// The block is asked for one position at a time because it need not be contiguous in its table: in
// Personal, block position 34 is field 44 and position 35 is field 50. Positions count from 1, so
// the loop includes kBlockSize itself.
std::vector<TableField> WithBlock(std::span<const TableField> named, const BlockFields& block) {
    std::vector<TableField> out = Fields(named);
    for (int p = 1; p <= kBlockSize; ++p) out.push_back(block.Field(p));
    return out;
}

// The diners columns are an array of their own. Joined to the three leading fields they must give
// the 11 fields of a control table, with Comensal8 as the eleventh.
std::vector<TableField> MealDinersControl() {
    std::vector<TableField> out{purchase_control_field::kMenu, purchase_control_field::kFecha,
                                purchase_control_field::kHora};
    for (const TableField& f : purchase_control_field::kComensales) out.push_back(f);
    return out;
}

// Three leading fields and seven day pairs give 3 + 7 * 2 = 17 fields, the whole of the export
// table.
std::vector<TableField> WeekExport() {
    namespace w = week_export_field;
    std::vector<TableField> out{w::kSemana, w::kTiempo, w::kOrden};
    for (const w::DayPair& day : w::kDays) {
        out.push_back(day.numero);
        out.push_back(day.platillo);
    }
    return out;
}

struct TableCase {
    ProgramTable table;
    std::vector<TableField> fields;  // every field of the table, in any order
};

// Besides the seventeen tables of KeptTables() this lists kRecomienda and kEquivalentes, which are
// built the same way. The two purchase lists share one set of constants, and so do their two
// control tables, so the layouts of such a pair can only change together.
std::vector<TableCase> KeptTableCases() {
    return {
        {ProgramTable::kMenuMaster,
         WithBlock(menu_master_field::kNamed, menu_master_field::kBlock)},
        {ProgramTable::kMenuDetail, Fields(menu_line_field::kAll)},
        {ProgramTable::kPersonal, WithBlock(ingredient_field::kNamed, ingredient_field::kBlock)},
        {ProgramTable::kTlRecetasMast,
         WithBlock(recipe_master_field::kNamed, recipe_master_field::kBlock)},
        {ProgramTable::kTlRecetasIng, Fields(recipe_line_field::kAll)},
        {ProgramTable::kTalvenoraSA, Fields(general_field::kAll)},
        {ProgramTable::kProveedores, Fields(supplier_field::kAll)},
        {ProgramTable::kComidas, Fields(meal_field::kAll)},
        {ProgramTable::kMenuIngs, Fields(purchase_list_field::kAll)},
        {ProgramTable::kMenuIngCtl, MealDinersControl()},
        {ProgramTable::kTlRecetasProc, Fields(recipe_step_field::kAll)},
        {ProgramTable::kPrecios, Fields(supplier_price_field::kAll)},
        {ProgramTable::kTlSamSemana, Fields(day_menu_field::kAll)},
        {ProgramTable::kTlSapSemana, WeekExport()},
        {ProgramTable::kTlSemana, Fields(week_field::kAll)},
        {ProgramTable::kSemanaIngs, Fields(purchase_list_field::kAll)},
        {ProgramTable::kSemanaIngCtl, MealDinersControl()},
        {ProgramTable::kRecomienda, Fields(recomienda_field::kAll)},
        {ProgramTable::kEquivalentes, Fields(equivalentes_field::kAll)},
    };
}

// Each field of `fields` is in `table` at its position with its name, type, width and
// decimals, and together they name every field of the table once.
void ExpectTableHolds(xbase::DbServer& table, const std::vector<TableField>& fields,
                      bool namedLayout = false) {
    // With no position named twice, as many positions as FCount() means that no field was left
    // out. The last check thus fails when a layout gains a field that has no constant.
    std::set<int> positions;
    for (const TableField& f : fields) {
        // A constant carries two names for one place: the one in the tables the program keeps, and
        // `named` for the layouts with descriptive field names.
        const QString name = (namedLayout ? f.named : f.name).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(positions.insert(f.position).second) << "position named twice";
        // The engine reports names in upper case, while FieldPos is asked with the constant's own
        // spelling. Together the two checks also show that lookup ignores case: "Campo05" has to
        // find CAMPO05.
        EXPECT_EQ(table.FieldName(f.position), name.toUpper());
        EXPECT_EQ(table.FieldPos(name), f.position);
        EXPECT_EQ(table.FieldType(f.position), f.type);
        EXPECT_EQ(table.FieldLen(f.position), f.width);
        EXPECT_EQ(table.FieldDec(f.position), f.decimals);
    }
    EXPECT_EQ(int(positions.size()), table.FCount());
}

class SchemaFieldsOnDisk : public DataFolderTest {
protected:
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
    // ASSERT on opening the table.
    void Build(ProgramTable t) { ASSERT_TRUE(BuildTable(TableLayoutOf(t)).ok()); }
};

TEST_F(SchemaFieldsOnDisk, NameEveryFieldOfEveryTableTheProgramWrites) {
    for (const TableCase& c : KeptTableCases()) {
        SCOPED_TRACE(TableLayoutOf(c.table).fileName.toStdString());
        Build(c.table);
        xbase::DbServer table;
        ASSERT_TRUE(table.Open(TableFile(c.table)).ok());
        ExpectTableHolds(table, c.fields);
    }
}

TEST_F(SchemaFieldsOnDisk, GiveTheNamedLayoutsTheirNames) {
    // The named layouts hold the same places under the names the named layouts give them,
    // up to their last named field; the recipe layout calls energy E_KCAL.
    Build(ProgramTable::kPersonal1);
    xbase::DbServer personal;
    ASSERT_TRUE(personal.Open(TableFile(ProgramTable::kPersonal1)).ok());
    std::vector<TableField> named;
    for (const TableField& f : WithBlock(ingredient_field::kNamed, ingredient_field::kBlock)) {
        // kPersonal1 ends at FECHACOT, field 73, where kPersonal has 80 fields. Without this
        // filter the final count in ExpectTableHolds would compare 80 positions with 73 fields.
        if (f.position <= ingredient_field::kFechaCot.position) named.push_back(f);
    }
    ExpectTableHolds(personal, named, true);
    (void)personal.Close();

    Build(ProgramTable::kTlRecetasMast1);
    xbase::DbServer recipes;
    ASSERT_TRUE(recipes.Open(TableFile(ProgramTable::kTlRecetasMast1)).ok());
    // ExpectTableHolds does not fit this layout, because the block's `named` for energy is
    // E_KCAL100G. Instead the position of the last named field is held against the field count,
    // and a few names are sampled.
    EXPECT_EQ(recipes.FCount(), recipe_master_field::kEquiv.position);
    EXPECT_EQ(recipes.FieldName(recipe_master_field::kNombre.position), QStringLiteral("RDNOMBRE"));
    EXPECT_EQ(recipes.FieldName(recipe_master_field::kBlock.Position(1)), QStringLiteral("E_KCAL"));
    EXPECT_EQ(recipes.FieldName(recipe_master_field::kBlock.Position(2)),
              QStringLiteral("HUMEDAD"));
}

TEST_F(SchemaFieldsOnDisk, MatchTheTablesThatShipWithTheProgram) {
    CopyShipped();
    xbase::DbServer catalogue;
    ASSERT_TRUE(catalogue.Open(TableFile(ProgramTable::kTlIngredSA)).ok());
    // The ingredient constants serve two tables, so the shipped catalogue must keep the same
    // fields, in the same places, as Personal.
    ExpectTableHolds(catalogue, WithBlock(ingredient_field::kNamed, ingredient_field::kBlock));

    // The category table is read by name; fields 1 and 3 are written by position.
    xbase::DbServer categories;
    ASSERT_TRUE(categories.Open(TableFile(ProgramTable::kRecCateg)).ok());
    // Widths and the number of fields are not compared, so a category table with wider or
    // additional fields still passes.
    for (const TableField& f : category_field::kAll) {
        SCOPED_TRACE(f.name.toString().toStdString());
        EXPECT_EQ(categories.FieldPos(f.name), f.position);
        EXPECT_EQ(categories.FieldType(f.position), f.type);
    }

    xbase::DbServer reports;
    ASSERT_TRUE(reports.Open(TableFile(ProgramTable::kReportCatalogue)).ok());
    ExpectTableHolds(reports, Fields(report_catalogue_field::kAll));
}

// The repeated block, by hand from the field tables: where block position p lies in each
// table that holds the block, under which name, and at which width.
struct BlockCase {
    // Name without extension; ".DBF" is added when the table is opened.
    const char* table;
    const BlockFields* block;
    int blockPosition;
    int position;
    const char* name;
    int width;
    int decimals;
};

// The rows take the ends of the block and both sides of the step from position 34 to 35. In
// Personal the offset changes there from 10 to 15 (34 + 10 = 44, 35 + 15 = 50), while the recipes
// keep 22 and the menus 4 throughout. Widths are given per table because they differ: position 19
// is 8 wide with 2 decimals in Personal, 7 with 1 in TlRecetasMast.
const BlockCase kBlockCases[] = {
    {"Personal", &ingredient_field::kBlock, 1, 11, "Campo11", 5, 0},   // energy
    {"Personal", &ingredient_field::kBlock, 2, 12, "Campo12", 6, 2},   // moisture
    {"Personal", &ingredient_field::kBlock, 19, 29, "Campo29", 8, 2},  // vitamin C
    {"Personal", &ingredient_field::kBlock, 34, 44, "Campo44", 5, 1},  // ethanol
    {"Personal", &ingredient_field::kBlock, 35, 50, "Campo50", 5, 2},  // first exchange
    {"Personal", &ingredient_field::kBlock, 46, 61, "Campo61", 5, 2},  // last exchange
    {"TlRecetasMast", &recipe_master_field::kBlock, 1, 23, "Campo23", 5, 0},
    {"TlRecetasMast", &recipe_master_field::kBlock, 2, 24, "Campo24", 6, 1},
    {"TlRecetasMast", &recipe_master_field::kBlock, 19, 41, "Campo41", 7, 1},
    {"TlRecetasMast", &recipe_master_field::kBlock, 34, 56, "Campo56", 5, 1},
    {"TlRecetasMast", &recipe_master_field::kBlock, 35, 57, "Campo57", 5, 2},
    {"TlRecetasMast", &recipe_master_field::kBlock, 46, 68, "Campo68", 5, 2},
    {"MenuMaster", &menu_master_field::kBlock, 1, 5, "Campo05", 5, 0},
    {"MenuMaster", &menu_master_field::kBlock, 3, 7, "Campo07", 6, 1},
    {"MenuMaster", &menu_master_field::kBlock, 34, 38, "Campo38", 5, 1},
    {"MenuMaster", &menu_master_field::kBlock, 35, 39, "Campo39", 5, 2},
    {"MenuMaster", &menu_master_field::kBlock, 46, 50, "Campo50", 5, 2},
};

TEST_F(SchemaFieldsOnDisk, PlaceEachBlockPositionWhereItsTableKeepsIt) {
    // The three tables are built once, ahead of the loop, since several cases open the same one.
    for (ProgramTable t :
         {ProgramTable::kPersonal, ProgramTable::kTlRecetasMast, ProgramTable::kMenuMaster}) {
        Build(t);
    }
    for (const BlockCase& c : kBlockCases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.blockPosition));
        const TableField f = c.block->Field(c.blockPosition);
        // The constant is compared with the hand-written values first, and the file with the same
        // values further down.
        EXPECT_EQ(f.position, c.position);
        EXPECT_EQ(f.name, QLatin1String(c.name));
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.decimals, c.decimals);
        // kBlockNames counts from 0 and block positions from 1, so position 35 takes entry 34.
        EXPECT_EQ(f.named, kBlockNames[size_t(c.blockPosition - 1)]);
        xbase::DbServer table;
        ASSERT_TRUE(table.Open(QString::fromLatin1(c.table) + QStringLiteral(".DBF")).ok());
        EXPECT_EQ(table.FieldName(c.position), QString::fromLatin1(c.name).toUpper());
        EXPECT_EQ(table.FieldLen(c.position), c.width);
        EXPECT_EQ(table.FieldDec(c.position), c.decimals);
    }
}

TEST_F(SchemaFieldsOnDisk, PlaceEachDayOfTheWeekExportAsAKeyAndANamePair) {
    struct DayCase {
        int day;
        int keyPosition;
        const char* key;
        const char* dish;
    };
    // The key of a day lies at 2 * day + 2, after the three leading fields: day 1 at 4, day 4 at
    // 10, day 7 at 16. Its dish name is the next field.
    const DayCase cases[] = {{1, 4, "NUMERO01", "PLATILLO01"},
                             {2, 6, "NUMERO02", "PLATILLO02"},
                             {4, 10, "NUMERO04", "PLATILLO04"},
                             {7, 16, "NUMERO07", "PLATILLO07"}};
    Build(ProgramTable::kTlSapSemana);
    xbase::DbServer table;
    ASSERT_TRUE(table.Open(TableFile(ProgramTable::kTlSapSemana)).ok());
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.day);
        const week_export_field::DayPair& pair = week_export_field::kDays[size_t(c.day - 1)];
        EXPECT_EQ(pair.numero.position, c.keyPosition);
        EXPECT_EQ(pair.platillo.position, c.keyPosition + 1);
        EXPECT_EQ(table.FieldName(c.keyPosition), QLatin1String(c.key));
        EXPECT_EQ(table.FieldName(c.keyPosition + 1), QLatin1String(c.dish));
        EXPECT_EQ(table.FieldType(c.keyPosition), 'N');
        EXPECT_EQ(table.FieldLen(c.keyPosition + 1), 70);
    }
}

// TableFile does not just add an extension to the layout's file name: the layout says TLSEMANA
// where the file is opened as TlSemana.DBF, and the extension's case varies too. The comparison
// below respects case, so the spelling itself is fixed here.
TEST(SchemaFields, NameTheTablesByOneFunction) {
    struct FileCase {
        ProgramTable table;
        const char* file;
    };
    // The spellings the program has always opened; lookups ignore case.
    const FileCase cases[] = {
        {ProgramTable::kTalvenoraSA, "TalvenoraSA.DBF"},
        {ProgramTable::kPersonal, "Personal.DBF"},
        {ProgramTable::kTlRecetasMast, "TlRecetasMast.DBF"},
        {ProgramTable::kProveedores, "Proveedores.DBF"},
        {ProgramTable::kMenuMaster, "MenuMaster.DBF"},
        {ProgramTable::kComidas, "TlComidas.DBF"},
        {ProgramTable::kTlSemana, "TlSemana.DBF"},
        {ProgramTable::kTlSamSemana, "TlSAMSemana.dbf"},
        {ProgramTable::kTlSapSemana, "TlSapSemana.dbf"},
        {ProgramTable::kRecCateg, "RecCateg.Dbf"},
        {ProgramTable::kTlIngredSA, "TlIngredSA.Dbf"},
        {ProgramTable::kReportCatalogue, "REPORTES.DBF"},
    };
    for (const FileCase& c : cases) EXPECT_EQ(TableFile(c.table), QLatin1String(c.file));
    // The bag takes the table's base name with ".CDX" in capitals, whether the table ends in
    // ".Dbf" or ".dbf".
    EXPECT_EQ(IndexFile(ProgramTable::kTlIngredSA), QStringLiteral("TlIngredSA.CDX"));
    EXPECT_EQ(IndexFile(ProgramTable::kTlSamSemana), QStringLiteral("TlSAMSemana.CDX"));
}

}  // namespace
