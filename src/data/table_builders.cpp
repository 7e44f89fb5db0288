#include "data/table_builders.h"

#include "data/fault_text.h"
#include "data/index_ops.h"
#include "data/program_error.h"
#include "data/schema_fields.h"
#include "platform/notify/notifier.h"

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
    if (first.ok() && !st.ok()) first = st;
}

core::Status Put(xbase::DbServer& t, const TableField& field, const xbase::Value& value) {
    return t.FieldPut(field.position, value);
}

}  // namespace

core::Status BuildTable(const TableLayout& layout, const FirstRecord& firstRecord) {
    core::Status st = xbase::DbServer::Create(layout.fileName, StructureOf(layout));
    if (!st.ok() || (layout.tags.empty() && !firstRecord)) return st;

    xbase::DbServer table;
    st = table.Open(layout.fileName, xbase::DbServer::Share::kExclusive, false, layout.alias);
    if (!st.ok()) return st;
    for (const TagDef& tag : layout.tags) {
        st = CreateTag(table, tag);
        if (!st.ok()) break;
    }
    if (st.ok() && firstRecord) st = firstRecord(table);
    Keep(st, table.Close());
    return st;
}

void BuildTableOrAbandon(const TableLayout& layout, const FirstRecord& firstRecord) {
    const core::Status st = BuildTable(layout, firstRecord);
    if (st.ok()) return;
    const QString text = QStringLiteral("No se pudo crear la tabla \"%1\".\n%2")
                             .arg(TableFileOf(layout), FaultText(st));
    notify::CurrentNotifier().Error(text, QStringLiteral("Talvenora SA"));
    throw ProgramError(text, QStringLiteral("crear tabla"), TableFileOf(layout));
}

core::Status WriteDefaultSupplier(xbase::DbServer& t) {
    core::Status st = t.Append();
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

void Build(ProgramTable table, const FirstRecord& first = {}) {
    BuildTableOrAbandon(TableLayoutOf(table), first);
}

}  // namespace

void CREATE_MENUMASTER() { Build(ProgramTable::kMenuMaster); }
void CREATE_MENUDETAIL() { Build(ProgramTable::kMenuDetail); }
void CREATE_PERSONAL() { Build(ProgramTable::kPersonal); }
void CREATE_TLRECETASMAST() { Build(ProgramTable::kTlRecetasMast); }
void CREATE_TLRECETASING() { Build(ProgramTable::kTlRecetasIng); }
void CREATE_TALVENORASA(bool firstRecord) {
    Build(ProgramTable::kTalvenoraSA, firstRecord ? FirstRecord(WriteFirstGeneralData) : nullptr);
}
void CREATE_PROVEEDORES() { Build(ProgramTable::kProveedores, WriteDefaultSupplier); }
void CREATE_COMIDAS() { Build(ProgramTable::kComidas, WriteDefaultMeal); }
void CREATE_MENUINGS(const QString& name) {
    BuildTableOrAbandon(TableLayoutOf(ProgramTable::kMenuIngs).renamed(name));
}
void CREATE_MENUINGCTL(const QString& name) {
    BuildTableOrAbandon(TableLayoutOf(ProgramTable::kMenuIngCtl).renamed(name));
}
void CREATE_TLRECETASPROC() { Build(ProgramTable::kTlRecetasProc); }
void CREATE_PRECIOS() { Build(ProgramTable::kPrecios); }
void CREATE_TLSAMSEMANA() { Build(ProgramTable::kTlSamSemana); }
void CREATE_TLSAPSEMANA() { Build(ProgramTable::kTlSapSemana); }
void CREATE_TLSEMANA() { Build(ProgramTable::kTlSemana); }
void CREATE_PERSONAL1() { Build(ProgramTable::kPersonal1); }
void CREATE_TLINGREDS() { Build(ProgramTable::kTlIngreds); }
void CREATE_TLRECETASMAST1() { Build(ProgramTable::kTlRecetasMast1); }
void CREATE_RECOMIENDA() { Build(ProgramTable::kRecomienda); }
void CREATE_EQUIVALENTES() { Build(ProgramTable::kEquivalentes); }
