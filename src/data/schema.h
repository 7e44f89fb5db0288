#pragma once

#include <vector>

#include <QString>

#include "data/schema_fields.h"
#include "data/table_layout.h"

// Every table layout of the program: the tables it keeps, the named layouts that only
// builders without a caller create, and the two tables that ship with it. Field names,
// types, widths, decimals and tags are those the windows read and write, so that tables
// made by the program and by other xBase tools agree byte for byte.

enum class ProgramTable {
    // The 17 tables a first start creates, in the order it creates them.
    kMenuMaster,
    kMenuDetail,
    kPersonal,
    kTlRecetasMast,
    kTlRecetasIng,
    kTalvenoraSA,
    kProveedores,
    kComidas,
    kMenuIngs,
    kMenuIngCtl,
    kTlRecetasProc,
    kPrecios,
    kTlSamSemana,
    kTlSapSemana,
    kTlSemana,
    kSemanaIngs,
    kSemanaIngCtl,
    // Named layouts and the tables nothing but their builder touches.
    kPersonal1,
    kTlIngreds,
    kTlRecetasMast1,
    kRecomienda,
    kEquivalentes,
    // Tables that come with the program.
    kTlIngredSA,
    kRecCateg,
    kReportCatalogue,
};

const TableLayout& TableLayoutOf(ProgramTable table);

// The tables a first start creates, in creation order.
const std::vector<ProgramTable>& KeptTables();

// Names of the block in the named catalogue layout, position 1 first ("E_KCAL100G"...).
const std::vector<QString>& BlockNames();

// Key ranges of the one ingredient key space.
inline constexpr int kFirstPersonalKey = 20000;  // below: the shipped catalogue
inline constexpr int kFirstRecipeKey = 40000;    // from here: recipes

// The file of `table` as the program opens it (file lookups ignore case): the one name of
// each table for the whole program ("TlRecetasIng.DBF", "TlSAMSemana.dbf", "RecCateg.Dbf").
QString TableFile(ProgramTable table);
// The compound index file (bag) of `table`: its name with ".CDX" ("TlIngredSA.CDX").
QString IndexFile(ProgramTable table);

// "TalvenoraSX.DBF": not a table the program keeps, but the old general-data table the
// start-up upgrade sets aside and reads back by field name.
QString GeneralDataOldFile();

// The file a builder creates for `layout`: its name as created with ".DBF" added
// ("TLSAMSEMANA.DBF", where the program opens "TlSAMSemana.dbf").
QString TableFileOf(const TableLayout& layout);
