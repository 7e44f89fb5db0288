/*
 * Compares the layouts that TableLayoutOf returns with values written out by hand, without opening
 * a table on disk. One list gives the totals of whole layouts, a second samples single fields and
 * a third gives index tags. Other tests apply general rules to the layouts of the first list, such
 * as the length of field names and that index keys refer to real fields. The order of fields and
 * tags is part of what is compared, so a changed layout needs its totals, and any listed fields
 * and tags, changed here as well.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "data/schema.h"

namespace {

// One row per layout, not per file: kPersonal and kPersonal1 both write "Personal", with 80 and 73
// fields.
struct LayoutCase {
    ProgramTable table;
    const char* fileName;
    const char* alias;
    int fieldCount;
    // Field widths plus the deletion-flag byte that starts a DBF record. In TLSAPSEMANA seven
    // pairs of 7 + 70 take 539 bytes, which leaves 10 of the 549 for the three leading fields and
    // the flag. The 447 - 16 of kTlRecetasMast1 takes off Campo71 and Campo72, 7 and 9 wide, which
    // that layout lacks.
    int recordLength;
    // A table with memo fields has an .FPT file beside it, and the startup tests look for that
    // file by the same answer.
    bool memo;
};

// Field counts and record lengths summed by hand from the field tables.
const LayoutCase kLayouts[] = {
    {ProgramTable::kMenuMaster, "MenuMaster", "MENUMASTER", 56, 408, false},
    {ProgramTable::kMenuDetail, "MenuDetail", "MENUDETAIL", 10, 84, false},
    {ProgramTable::kPersonal, "Personal", "PERSONAL", 80, 767, false},
    {ProgramTable::kTlRecetasMast, "TlRecetasMast", "TLRECETASMAST", 72, 447, true},
    {ProgramTable::kTlRecetasIng, "TlRecetasIng", "TLRECETASING", 16, 145, false},
    {ProgramTable::kTalvenoraSA, "TalvenoraSA", "TalvenoraSA", 13, 392, false},
    {ProgramTable::kProveedores, "Proveedores", "PROVEEDORES", 9, 210, true},
    {ProgramTable::kComidas, "TlComidas", "Comidas", 3, 24, false},
    {ProgramTable::kMenuIngs, "MenuIngs", "MenuIngs", 12, 191, false},
    {ProgramTable::kMenuIngCtl, "MenuIngCtl", "MenuIngCtl", 11, 72, false},
    {ProgramTable::kTlRecetasProc, "TlRecetasProc", "TLRECETASPROC", 3, 20, true},
    {ProgramTable::kPrecios, "PRECIOS", "PRECIOS", 6, 57, false},
    {ProgramTable::kTlSamSemana, "TLSAMSEMANA", "TLSAMSEMANA", 4, 84, false},
    {ProgramTable::kTlSapSemana, "TLSAPSEMANA", "TLSAPSEMANA", 17, 549, false},
    {ProgramTable::kTlSemana, "TLSEMANA", "TLSEMANA", 2, 66, false},
    {ProgramTable::kSemanaIngs, "SemanaIngs", "SemanaIngs", 12, 191, false},
    {ProgramTable::kSemanaIngCtl, "SemanaIngCtl", "SemanaIngCtl", 11, 72, false},
    {ProgramTable::kPersonal1, "Personal", "PERSONAL", 73, 702, false},
    {ProgramTable::kTlIngreds, "TlIngreds", "TlIngreds", 79, 745, false},
    {ProgramTable::kTlRecetasMast1, "TlRecetasMast", "TLRECETASMAST", 70, 447 - 16, true},
    {ProgramTable::kRecomienda, "RECOMIENDA", "RECOMIENDA", 3, 55, true},
    {ProgramTable::kEquivalentes, "EQUIVALENTES", "EQUIVALENTES", 10, 95, false},
    {ProgramTable::kTlIngredSA, "TlIngredSA", "TlIngredSA", 80, 767, false},
};

TEST(TableLayouts, HaveTheirNamesFieldCountsAndRecordLengths) {
    for (const LayoutCase& c : kLayouts) {
        const TableLayout& t = TableLayoutOf(c.table);
        // Two file names occur twice in the list, so for "Personal" and "TlRecetasMast" it is the
        // expected field count in a failure that tells the layouts apart.
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(t.fileName, QString::fromLatin1(c.fileName));
        EXPECT_EQ(t.alias, QString::fromLatin1(c.alias));
        EXPECT_EQ(t.fieldCount(), c.fieldCount);
        EXPECT_EQ(t.recordLength(), c.recordLength);
        EXPECT_EQ(t.hasMemo(), c.memo);
    }
}

TEST(TableLayouts, FieldNamesAreUniqueAndFitTheTableFile) {
    for (const LayoutCase& c : kLayouts) {
        const TableLayout& t = TableLayoutOf(c.table);
        QSet<QString> seen;
        for (const FieldDef& f : t.fields) {
            SCOPED_TRACE(f.name.toStdString());
            // A DBF header has 11 bytes for a field name including its closing zero, which leaves
            // 10 characters.
            EXPECT_LE(f.name.size(), 10);
            // Compared in upper case because lookup ignores case: "Fecha" and "FECHA" in one table
            // would be the same field to fieldIndex.
            EXPECT_FALSE(seen.contains(f.name.toUpper()));
            seen.insert(f.name.toUpper());
            EXPECT_TRUE(QByteArray("CNLDM").contains(f.type));
            // A logical field is one character, a date eight digits as YYYYMMDD, and a memo field
            // a ten-character reference into the memo file. 0 stands for C and N, whose widths are
            // free.
            const int fixedWidth = f.type == 'L' ? 1 : f.type == 'D' ? 8 : f.type == 'M' ? 10 : 0;
            if (fixedWidth != 0) {
                EXPECT_EQ(f.width, fixedWidth);
            }
            if (f.decimals > 0) {
                // The decimal point takes one place and at least one digit must fit before it.
                // Campo08 of Personal, 4 wide with 2 decimals, gives 3 < 4 and can hold 9.99.
                EXPECT_LT(f.decimals + 1, f.width);
            }
        }
    }
}

struct FieldCase {
    ProgramTable table;
    int position;  // 1-based
    const char* name;
    char type;
    int width;
    int decimals;
};

// A sample, not the full layouts. A field inserted or lost shifts those behind it, so rows for a
// layout's last field, such as 80 in kPersonal or 73 in kPersonal1, catch a shift anywhere before
// them. kRecCateg is not in kLayouts, so its two rows are the only check on it here.
const FieldCase kFields[] = {
    {ProgramTable::kPersonal, 2, "Campo02", 'N', 7, 0},
    {ProgramTable::kPersonal, 8, "Campo08", 'N', 4, 2},
    {ProgramTable::kPersonal, 11, "Campo11", 'N', 5, 0},
    {ProgramTable::kPersonal, 29, "Campo29", 'N', 8, 2},   // vitamin C
    {ProgramTable::kPersonal, 42, "Campo42", 'N', 7, 2},   // selenium
    {ProgramTable::kPersonal, 44, "Campo44", 'N', 5, 1},   // ethanol
    {ProgramTable::kPersonal, 46, "Campo46", 'C', 25, 0},
    {ProgramTable::kPersonal, 61, "Campo61", 'N', 5, 2},
    {ProgramTable::kPersonal, 63, "Campo63", 'D', 8, 0},
    {ProgramTable::kPersonal, 79, "Campo79", 'N', 11, 4},
    {ProgramTable::kPersonal, 80, "Campo80", 'N', 8, 2},
    {ProgramTable::kPersonal1, 11, "E_KCAL100G", 'N', 5, 0},
    {ProgramTable::kPersonal1, 50, "EAZUCARES", 'N', 5, 2},
    {ProgramTable::kPersonal1, 73, "FECHACOT", 'D', 8, 0},
    {ProgramTable::kTlIngreds, 8, "POR_COMES", 'N', 5, 2},
    {ProgramTable::kTlIngreds, 13, "PROTEINA_G", 'N', 6, 1},
    {ProgramTable::kTlIngreds, 49, "NUMEQ_100G", 'N', 5, 2},
    {ProgramTable::kTlIngreds, 78, "CANTD_CMP", 'N', 7, 1},
    {ProgramTable::kTlIngreds, 79, "PRECIO_100", 'N', 11, 4},
    {ProgramTable::kTlRecetasMast, 5, "Campo05", 'M', 10, 0},
    {ProgramTable::kTlRecetasMast, 22, "Campo22", 'C', 8, 0},
    {ProgramTable::kTlRecetasMast, 25, "Campo25", 'N', 6, 1},  // protein per portion
    {ProgramTable::kTlRecetasMast, 54, "Campo54", 'N', 5, 0},  // selenium
    {ProgramTable::kTlRecetasMast, 57, "Campo57", 'N', 5, 2},
    {ProgramTable::kTlRecetasMast, 71, "Campo71", 'N', 7, 1},
    {ProgramTable::kTlRecetasMast, 72, "Campo72", 'N', 9, 2},
    {ProgramTable::kTlRecetasMast1, 21, "Fecha", 'D', 8, 0},
    {ProgramTable::kTlRecetasMast1, 23, "E_KCAL", 'N', 5, 0},
    {ProgramTable::kTlRecetasMast1, 70, "EQUIV", 'C', 20, 0},
    {ProgramTable::kMenuMaster, 7, "Campo07", 'N', 6, 1},
    {ProgramTable::kMenuMaster, 38, "Campo38", 'N', 5, 1},
    {ProgramTable::kMenuMaster, 50, "Campo50", 'N', 5, 2},
    {ProgramTable::kMenuMaster, 55, "Fecha", 'D', 8, 0},
    {ProgramTable::kMenuMaster, 56, "Hora", 'C', 8, 0},
    {ProgramTable::kTalvenoraSA, 2, "Dir1", 'C', 70, 0},
    {ProgramTable::kTalvenoraSA, 5, "NUMPROV", 'N', 6, 0},
    {ProgramTable::kTalvenoraSA, 8, "NUMRECETA", 'N', 7, 0},
    {ProgramTable::kTalvenoraSA, 13, "NUMSemana", 'N', 5, 0},
    {ProgramTable::kProveedores, 2, "NCorto", 'C', 8, 0},
    {ProgramTable::kProveedores, 9, "Dadicional", 'M', 10, 0},
    {ProgramTable::kMenuIngs, 5, "Cantidad", 'N', 13, 4},
    {ProgramTable::kMenuIngCtl, 11, "Comensal8", 'N', 6, 0},
    {ProgramTable::kTlSapSemana, 17, "PLATILLO07", 'C', 70, 0},
    {ProgramTable::kTlSapSemana, 16, "NUMERO07", 'N', 7, 0},
    {ProgramTable::kEquivalentes, 6, "PCT", 'N', 4, 1},
    {ProgramTable::kRecCateg, 1, "RCCATNUM", 'N', 3, 0},
    {ProgramTable::kRecCateg, 2, "RCCATDESC", 'C', 30, 0},
};

TEST(TableLayouts, PlaceEachFieldWithItsTypeAndWidth) {
    for (const FieldCase& c : kFields) {
        const TableLayout& t = TableLayoutOf(c.table);
        // Positions count from 1 and the vector from 0. The checked access of at() stops on a
        // layout that is too short instead of reading past its end.
        const FieldDef& f = t.fields.at(size_t(c.position - 1));
        SCOPED_TRACE(t.fileName.toStdString() + " " + c.name);
        EXPECT_EQ(f.name, QString::fromLatin1(c.name));
        EXPECT_EQ(f.type, c.type);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.decimals, c.decimals);
    }
}

// The lists are compared element by element, so swapping two tags fails even when both are right.
// Key text is compared exactly, down to the spaces inside the brackets.
TEST(TableLayouts, ListTagsInCreationOrderWithTheirKeys) {
    struct TagCase {
        ProgramTable table;
        std::vector<TagDef> tags;
    };
    auto tag = [](const char* n, const char* k) {
        return TagDef{QString::fromLatin1(n), QString::fromLatin1(k)};
    };
    // Str pads a number on the left to a fixed width, so that text order equals number order: week
    // 4, day 1 under "Str(SEMANA,5,0)+Str(Dia,2,0)" gives "    4 1". A changed width changes the
    // stored keys, and text used to seek them must change with it. An empty list means a table
    // without tags.
    const TagCase cases[] = {
        {ProgramTable::kMenuMaster,
         {tag("Principal", "Str( Campo01, 6, 0 )+Str( Campo04, 2)"), tag("Nombre", "Campo02")}},
        {ProgramTable::kMenuDetail,
         {tag("Principal", "Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)")}},
        {ProgramTable::kPersonal, {tag("NOMBRE", "Campo03"), tag("CLAVE", "Campo02")}},
        {ProgramTable::kTlIngredSA, {tag("Nombre", "Campo03"), tag("CLAVE", "Campo02")}},
        {ProgramTable::kTlRecetasMast, {tag("NOMBRE", "Campo03"), tag("NUMERO", "Campo01")}},
        {ProgramTable::kTlRecetasIng,
         {tag("RECETA", "Str( RIRECETA,7 ) + Str(RIPROCESO,2) +Str( RIORDEN,2)"),
          tag("Ingredientes", "Str(RICVEING,7) +Str(RIRECETA,7)")}},
        {ProgramTable::kTalvenoraSA, {}},
        {ProgramTable::kProveedores, {tag("NOMBRE", "NCORTO"), tag("NUMERO", "NUMERO")}},
        {ProgramTable::kComidas, {tag("REGISTRO", "NUMERO")}},
        {ProgramTable::kMenuIngs,
         {tag("Producto", "Str(Menu,7,0) + Str(Clave,7,0)"),
          tag("Proveed", "Str(Menu,7,0) + Str(Proveed,6,0) + Str(Clave,7,0)")}},
        {ProgramTable::kSemanaIngCtl, {tag("Menu", "Menu")}},
        {ProgramTable::kTlRecetasProc,
         {tag("PROCESO", "Str(RPRECETA ,7,0)+Str(RPPROCESO,2,0)")}},
        {ProgramTable::kPrecios,
         {tag("PRODUCTO", "Str(PRODUCTO, 7,0) + Str(PROVEEDOR, 6,0)"),
          tag("PROVEEDOR", "Str(PROVEEDOR, 6,0) + Str(PRODUCTO, 7,0)")}},
        {ProgramTable::kTlSamSemana,
         {tag("NOMBRE", "NOMBRE"), tag("NUMERO", "Str(SEMANA,5,0)+Str(Dia,2,0)")}},
        {ProgramTable::kTlSapSemana,
         {tag("PRINCIPAL", "Str(Semana,5,0)+Str(Tiempo,2,0)+Str(Orden,2,0)")}},
        {ProgramTable::kTlSemana, {tag("NOMBRE", "NOMBRE"), tag("NUMERO", "SEMANA")}},
        {ProgramTable::kPersonal1, {tag("NOMBRE", "ALIMENTO"), tag("CLAVE", "CLAVE")}},
        {ProgramTable::kTlRecetasMast1, {tag("NOMBRE", "RDNOMBRE"), tag("NUMERO", "RDNUMERO")}},
        {ProgramTable::kRecomienda, {tag("CLAVE", "CLAVE"), tag("CORTO", "CORTO")}},
        {ProgramTable::kEquivalentes, {}},
    };
    for (const TagCase& c : cases) {
        const TableLayout& t = TableLayoutOf(c.table);
        SCOPED_TRACE(t.fileName.toStdString());
        EXPECT_EQ(t.tags, c.tags);
    }
}

TEST(TableLayouts, TagKeysNameFieldsOfTheirTable) {
    // Every name inside a key expression that is not Str must be a field of the table.
    for (const LayoutCase& c : kLayouts) {
        const TableLayout& t = TableLayoutOf(c.table);
        for (const TagDef& tag : t.tags) {
            QString key = tag.key;
            // Removes the function name with its bracket, or "Str" would be looked up as a field.
            // "Str( NUMERO, 6, 0)+Str( COMIDA, 2)" then splits into NUMERO, 6, 0, COMIDA and 2.
            key.replace(QStringLiteral("Str("), QStringLiteral(" "), Qt::CaseInsensitive);
            for (QString part : key.split(QRegularExpression(QStringLiteral("[^A-Za-z_0-9]")),
                                          Qt::SkipEmptyParts)) {
                // Widths and decimals start with a digit and are passed over. Reading part[0]
                // needs a non-empty part, which SkipEmptyParts provides.
                if (part[0].isDigit()) continue;
                EXPECT_GE(t.fieldIndex(part), 0) << t.fileName.toStdString() << " " << tag.name.toStdString();
            }
        }
    }
}

TEST(TableLayouts, KeptTablesAreTheSeventeenInCreationOrder) {
    QStringList names;
    // Joining the names lets one comparison cover order, number and spelling. The spelling is the
    // layout's own, hence TLSEMANA and not the TlSemana of TableFile.
    for (ProgramTable t : KeptTables()) names << TableLayoutOf(t).fileName;
    EXPECT_EQ(names.join(QLatin1Char(',')),
              QStringLiteral("MenuMaster,MenuDetail,Personal,TlRecetasMast,TlRecetasIng,"
                             "TalvenoraSA,Proveedores,TlComidas,MenuIngs,MenuIngCtl,"
                             "TlRecetasProc,PRECIOS,TLSAMSEMANA,TLSAPSEMANA,TLSEMANA,"
                             "SemanaIngs,SemanaIngCtl"));
}

TEST(TableLayouts, BlockNamesRunFromEnergyToVegetableExchanges) {
    // This has to be an ASSERT, because the lines below index into the list and a shorter one
    // would be read past its end.
    ASSERT_EQ(BlockNames().size(), size_t(kBlockSize));
    EXPECT_EQ(BlockNames()[0], QStringLiteral("E_KCAL100G"));
    // Entries 33 and 34 are block positions 34 and 35, where the nutrients end and the exchanges
    // begin; in Personal the fields jump from 44 to 50 at this point.
    EXPECT_EQ(BlockNames()[33], QStringLiteral("ETANOL"));
    EXPECT_EQ(BlockNames()[34], QStringLiteral("EAZUCARES"));
    EXPECT_EQ(BlockNames()[45], QStringLiteral("EVERDURAS"));
}

TEST(TableLayouts, FieldIndexIgnoresCase) {
    const TableLayout& t = TableLayoutOf(ProgramTable::kTalvenoraSA);
    // The result counts from 0, one less than the position used elsewhere: Dir1 is field 2 and
    // gives 1, NUMSemana is field 13 and gives 12. A name that is not in the table gives -1, which
    // the test of the tag keys relies on.
    EXPECT_EQ(t.fieldIndex(QStringLiteral("DIR1")), 1);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("numsemana")), 12);
    EXPECT_EQ(t.fieldIndex(QStringLiteral("NOPE")), -1);
}

}  // namespace
