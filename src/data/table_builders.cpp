/*
 * Makes the program's tables on disk from their layouts. The CREATE_ functions pick a layout and,
 * for three tables, a function that writes a first record, and hand both to BuildTableNamed, which
 * runs BuildTable and words a failure for the user. BuildTable creates the file, then opens it
 * exclusively for the tags and the first record, in that order. Faults travel back as a Status,
 * and Keep holds on to the earliest one so that a later step cannot hide it.
 */
#include "data/table_builders.h"

#include "data/fault_text.h"
#include "data/index_ops.h"
#include "data/schema_fields.h"

namespace {

xbase::FieldList StructureOf(const TableLayout& layout) {
    xbase::FieldList fields;
    for (const FieldDef& f : layout.fields) {
        fields.push_back(xbase::FieldSpec{f.name, f.type, f.width, f.decimals});
    }
    return fields;
}

// Runs `step` and keeps the first fault.
void Keep(core::Status& first, const core::Status& st) {
    // The second argument is evaluated before the call, so a step still runs after an earlier one
    // failed; only its result is dropped.
    if (first.ok() && !st.ok()) first = st;
}

core::Status Put(xbase::DbServer& t, const TableField& field, const xbase::Value& value) {
    return t.FieldPut(field.position, value);
}

}  // namespace

core::Status BuildTable(const TableLayout& layout, const FirstRecord& firstRecord) {
    core::Status st = xbase::DbServer::Create(layout.fileName, StructureOf(layout));
    // A table with neither tags nor a first record is finished once created and is not opened.
    if (!st.ok() || (layout.tags.empty() && !firstRecord)) return st;

    xbase::DbServer table;
    st = table.Open(layout.fileName, xbase::DbServer::Share::kExclusive, false, layout.alias);
    if (!st.ok()) return st;
    for (const TagDef& tag : layout.tags) {
        st = CreateTag(table, tag);
        if (!st.ok()) break;
    }
    if (st.ok() && firstRecord) st = firstRecord(table);
    // Close runs after a failed tag or record too, and its own fault is reported only when nothing
    // failed before it.
    Keep(st, table.Close());
    return st;
}

core::Status BuildTableNamed(const TableLayout& layout, const FirstRecord& firstRecord) {
    const core::Status st = BuildTable(layout, firstRecord);
    if (st.ok()) return st;
    const QString text = QStringLiteral("No se pudo crear la tabla \"%1\".\n%2")
                             .arg(TableFileOf(layout), FaultText(st));
    // A lock stays kLocked so that a caller can tell it from other failures; every other code
    // becomes kIoError.
    return core::Status::Worded(st.IsLocked() ? core::Status::Code::kLocked : core::Status::Code::kIoError,
                                text);
}

core::Status WriteDefaultSupplier(xbase::DbServer& t) {
    core::Status st = t.Append();
    // Without the appended record the fields have nowhere to go, so this returns before the first
    // Put; the other two writers do the same.
    if (!st.ok()) return st;
    Keep(st, Put(t, supplier_field::kNumero, 1));
    Keep(st, Put(t, supplier_field::kNCorto, QString::fromUtf8("*Omisión")));
    Keep(st, Put(t, supplier_field::kNombre, QString::fromUtf8("Proveedor por Omisión")));
    Keep(st, t.Commit());
    return st;
}

core::Status WriteDefaultMeal(xbase::DbServer& t) {
    core::Status st = t.Append();
    if (!st.ok()) return st;
    Keep(st, Put(t, meal_field::kComida, QStringLiteral("Comida")));
    Keep(st, Put(t, meal_field::kComensales, 100));
    Keep(st, Put(t, meal_field::kNumero, 1));
    Keep(st, t.Commit());
    return st;
}

core::Status WriteFirstGeneralData(xbase::DbServer& t) {
    core::Status st = t.Append();
    if (!st.ok()) return st;
    Keep(st, Put(t, general_field::kNumIngred, kFirstPersonalKey));
    Keep(st, Put(t, general_field::kNumReceta, kFirstRecipeKey));
    Keep(st, Put(t, general_field::kNumProv, 1));
    Keep(st, t.Commit());
    return st;
}

namespace {

core::Status Build(ProgramTable table, const FirstRecord& first = {}) {
    return BuildTableNamed(TableLayoutOf(table), first);
}

}  // namespace

core::Status CREATE_MENUMASTER() { return Build(ProgramTable::kMenuMaster); }
core::Status CREATE_MENUDETAIL() { return Build(ProgramTable::kMenuDetail); }
core::Status CREATE_PERSONAL() { return Build(ProgramTable::kPersonal); }
core::Status CREATE_TLRECETASMAST() { return Build(ProgramTable::kTlRecetasMast); }
core::Status CREATE_TLRECETASING() { return Build(ProgramTable::kTlRecetasIng); }
core::Status CREATE_TALVENORASA(bool firstRecord) {
    // nullptr becomes an empty FirstRecord, which BuildTable tests as false, so the table is left
    // without a record.
    return Build(ProgramTable::kTalvenoraSA, firstRecord ? FirstRecord(WriteFirstGeneralData) : nullptr);
}
core::Status CREATE_PROVEEDORES() { return Build(ProgramTable::kProveedores, WriteDefaultSupplier); }
core::Status CREATE_COMIDAS() { return Build(ProgramTable::kComidas, WriteDefaultMeal); }
core::Status CREATE_MENUINGS(const QString& name) {
    // renamed works on a copy, so the layout TableLayoutOf returns keeps its own name while this
    // table gets the same fields and tags under `name`.
    return BuildTableNamed(TableLayoutOf(ProgramTable::kMenuIngs).renamed(name));
}
core::Status CREATE_MENUINGCTL(const QString& name) {
    return BuildTableNamed(TableLayoutOf(ProgramTable::kMenuIngCtl).renamed(name));
}
core::Status CREATE_TLRECETASPROC() { return Build(ProgramTable::kTlRecetasProc); }
core::Status CREATE_PRECIOS() { return Build(ProgramTable::kPrecios); }
core::Status CREATE_TLSAMSEMANA() { return Build(ProgramTable::kTlSamSemana); }
core::Status CREATE_TLSAPSEMANA() { return Build(ProgramTable::kTlSapSemana); }
core::Status CREATE_TLSEMANA() { return Build(ProgramTable::kTlSemana); }
core::Status CREATE_PERSONAL1() { return Build(ProgramTable::kPersonal1); }
core::Status CREATE_TLINGREDS() { return Build(ProgramTable::kTlIngreds); }
core::Status CREATE_TLRECETASMAST1() { return Build(ProgramTable::kTlRecetasMast1); }
core::Status CREATE_RECOMIENDA() { return Build(ProgramTable::kRecomienda); }
core::Status CREATE_EQUIVALENTES() { return Build(ProgramTable::kEquivalentes); }
