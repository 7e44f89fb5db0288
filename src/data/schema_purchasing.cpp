// Layouts of the supplier, price, meal, menu, week and purchase-list tables, and of the two
// tables that only their builders touch.

#include "data/schema_parts.h"

namespace {

FieldDef F(const char* name, char type, int width, int decimals = 0) {
    return FieldDef{QString::fromLatin1(name), type, width, decimals};
}

TagDef T(const char* name, const char* key) {
    return TagDef{QString::fromLatin1(name), QString::fromLatin1(key)};
}

TableLayout Layout(const char* file, const char* alias, std::vector<FieldDef> fields,
                   std::vector<TagDef> tags) {
    return TableLayout{QString::fromLatin1(file), QString::fromLatin1(alias), std::move(fields),
                       std::move(tags)};
}

TableLayout MenuMaster() {
    std::vector<FieldDef> f{F("Campo01", 'N', 6), F("Campo02", 'C', 70), F("Campo03", 'N', 6),
                            F("Campo04", 'N', 2)};
    for (const FieldDef& n : TotalsNutrientFields(5)) f.push_back(n);
    int pos = 5 + kNutrientCount;
    for (int i = 0; i < kExchangeCount; ++i) {
        f.push_back(FieldDef{QStringLiteral("Campo%1").arg(pos++), 'N', 5, 2});
    }
    f.push_back(F("Campo51", 'N', 5, 1));
    f.push_back(F("Campo52", 'C', 20));
    f.push_back(F("Campo53", 'N', 5));
    f.push_back(F("Campo54", 'N', 9, 2));
    f.push_back(F("Fecha", 'D', 8));
    f.push_back(F("Hora", 'C', 8));
    return Layout("MenuMaster", "MENUMASTER", f,
                  {T("Principal", "Str( Campo01, 6, 0 )+Str( Campo04, 2)"),
                   T("Nombre", "Campo02")});
}

TableLayout MenuDetail() {
    return Layout("MenuDetail", "MENUDETAIL",
                  {F("NUMERO", 'N', 6), F("COMIDA", 'N', 2), F("ORDEN", 'N', 2),
                   F("CLAVE", 'N', 7), F("CANTIDAD", 'N', 8, 3), F("UNIDAD", 'C', 16),
                   F("UNIDADB", 'C', 16), F("PesoUnit", 'N', 8, 3), F("PorComes", 'N', 8, 3),
                   F("PesoNeto", 'N', 10, 3)},
                  {T("Principal", "Str( NUMERO, 6, 0)+Str( COMIDA, 2)+Str( ORDEN, 2)")});
}

TableLayout Proveedores() {
    return Layout("Proveedores", "PROVEEDORES",
                  {F("NUMERO", 'N', 6), F("NCorto", 'C', 8), F("Nombre", 'C', 60),
                   F("Contacto", 'C', 60), F("Direccion", 'M', 10), F("Telefono", 'C', 20),
                   F("Fax", 'C', 20), F("RFC", 'C', 15), F("Dadicional", 'M', 10)},
                  {T("NOMBRE", "NCORTO"), T("NUMERO", "NUMERO")});
}

TableLayout Precios() {
    return Layout("PRECIOS", "PRECIOS",
                  {F("PRODUCTO", 'N', 7), F("PROVEEDOR", 'N', 6), F("UNIDAD_CMP", 'C', 16),
                   F("PRECIO", 'N', 9, 2), F("PRECIO_100", 'N', 11, 4), F("CANT_CMP", 'N', 7, 1)},
                  {T("PRODUCTO", "Str(PRODUCTO, 7,0) + Str(PROVEEDOR, 6,0)"),
                   T("PROVEEDOR", "Str(PROVEEDOR, 6,0) + Str(PRODUCTO, 7,0)")});
}

TableLayout Comidas() {
    return Layout("TlComidas", "Comidas",
                  {F("Comida", 'C', 15), F("Comensales", 'N', 6), F("Numero", 'N', 2)},
                  {T("REGISTRO", "NUMERO")});
}

TableLayout MenuIngs() {
    return Layout("MenuIngs", "MenuIngs",
                  {F("Menu", 'N', 7), F("Clave", 'N', 7), F("Descrip", 'C', 70),
                   F("Proveed", 'N', 6), F("Cantidad", 'N', 13, 4), F("Unidad", 'C', 16),
                   F("Precio_100", 'N', 11, 4), F("CantKg", 'N', 13, 4), F("UnidadB", 'C', 16),
                   F("PesoUn", 'N', 7, 2), F("Contenido", 'N', 8, 2), F("UnidadCmpa", 'C', 16)},
                  {T("Producto", "Str(Menu,7,0) + Str(Clave,7,0)"),
                   T("Proveed", "Str(Menu,7,0) + Str(Proveed,6,0) + Str(Clave,7,0)")});
}

TableLayout MenuIngCtl() {
    std::vector<FieldDef> f{F("Menu", 'N', 7), F("Fecha", 'D', 8), F("Hora", 'C', 8)};
    for (int i = 1; i <= 8; ++i) {
        f.push_back(FieldDef{QStringLiteral("Comensal%1").arg(i), 'N', 6, 0});
    }
    return Layout("MenuIngCtl", "MenuIngCtl", f, {T("Menu", "Menu")});
}

TableLayout TlSemana() {
    return Layout("TLSEMANA", "TLSEMANA", {F("SEMANA", 'N', 5), F("NOMBRE", 'C', 60)},
                  {T("NOMBRE", "NOMBRE"), T("NUMERO", "SEMANA")});
}

TableLayout TlSamSemana() {
    return Layout("TLSAMSEMANA", "TLSAMSEMANA",
                  {F("SEMANA", 'N', 5), F("DIA", 'N', 2), F("NOMBRE", 'C', 70), F("MENU", 'N', 6)},
                  {T("NOMBRE", "NOMBRE"), T("NUMERO", "Str(SEMANA,5,0)+Str(Dia,2,0)")});
}

TableLayout TlSapSemana() {
    std::vector<FieldDef> f{F("SEMANA", 'N', 5), F("TIEMPO", 'N', 2), F("ORDEN", 'N', 2)};
    for (int day = 1; day <= 7; ++day) {
        f.push_back(FieldDef{QStringLiteral("NUMERO%1").arg(day, 2, 10, QLatin1Char('0')), 'N',
                             7, 0});
        f.push_back(FieldDef{QStringLiteral("PLATILLO%1").arg(day, 2, 10, QLatin1Char('0')),
                             'C', 70, 0});
    }
    return Layout("TLSAPSEMANA", "TLSAPSEMANA", f,
                  {T("PRINCIPAL", "Str(Semana,5,0)+Str(Tiempo,2,0)+Str(Orden,2,0)")});
}

TableLayout Recomienda() {
    return Layout("RECOMIENDA", "RECOMIENDA",
                  {F("CLAVE", 'N', 4), F("CORTO", 'C', 40), F("COMPLETO", 'M', 10)},
                  {T("CLAVE", "CLAVE"), T("CORTO", "CORTO")});
}

TableLayout Equivalentes() {
    return Layout("EQUIVALENTES", "EQUIVALENTES",
                  {F("GRUPO", 'C', 40), F("EQKCAL", 'N', 4), F("EQPROT", 'N', 2),
                   F("EQLIP", 'N', 2), F("EQHC", 'N', 3), F("PCT", 'N', 4, 1),
                   F("IMPRESION", 'C', 20), F("CONSUMO", 'N', 3), F("GUIATXT", 'C', 6),
                   F("GUIA", 'C', 10)},
                  {});
}

}  // namespace

TableLayout PurchasingLayout(ProgramTable table) {
    switch (table) {
        case ProgramTable::kMenuMaster: return MenuMaster();
        case ProgramTable::kMenuDetail: return MenuDetail();
        case ProgramTable::kProveedores: return Proveedores();
        case ProgramTable::kPrecios: return Precios();
        case ProgramTable::kComidas: return Comidas();
        case ProgramTable::kMenuIngs: return MenuIngs();
        case ProgramTable::kMenuIngCtl: return MenuIngCtl();
        case ProgramTable::kSemanaIngs: return MenuIngs().renamed(QStringLiteral("SemanaIngs"));
        case ProgramTable::kSemanaIngCtl:
            return MenuIngCtl().renamed(QStringLiteral("SemanaIngCtl"));
        case ProgramTable::kTlSemana: return TlSemana();
        case ProgramTable::kTlSamSemana: return TlSamSemana();
        case ProgramTable::kTlSapSemana: return TlSapSemana();
        case ProgramTable::kRecomienda: return Recomienda();
        case ProgramTable::kEquivalentes: return Equivalentes();
        default: break;
    }
    return {};
}
