// Writes the recipe categories that ship with the program into a folder:
//   make_shipped_tables OUTPUT_FOLDER
// "RecCateg.Dbf": the recipe categories; "REPORTES.DBF"/".FPT": the report catalogue with
// the reports that run on their own (their report files are beside it). The ingredient
// catalogue "TlIngredSA.Dbf"/".CDX" is
// made by make_catalogue from the USDA SR28 files.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "platform/xbase/db_server.h"
#include "tools/catalogue_writer.h"

namespace {

QStringList Categories() {
    QStringList out;
    for (const char* c : {"Sopas", "Cremas", "Caldos y consomés", "Entradas", "Platos fuertes",
                          "Guarniciones", "Ensaladas", "Salsas", "Postres", "Bebidas",
                          "Desayunos", "Panes"}) {
        out.push_back(QString::fromUtf8(c));
    }
    return out;
}

struct CatalogueEntry {
    const char* description;
    const char* file;
    const char* variables;
    const char* filters;
    const char* tables;
};

// The memos are written over several lines, as people write them; the program removes the
// line breaks before reading them.
const CatalogueEntry kReports[] = {
    {"Precios de un proveedor", "PrecProv", "NUMPROV,N,6,0,Proveedor,999999,0,1;",
     "x1  PROVEEDOR = $NUMPROV$#", "{PRECIOS, PRECIOS.DBF}"},
    {"Recetas de una categoría", "RecPorCat", "CATEGORIA,N,3,0,Categoría,999,0,1;",
     "x1  Campo02 = $categoria$#", "{RECETAS, TlRecetasMast}"},
    {"Menús entre dos fechas", "MenuFecha",
     "DESDE,D,10,0,Desde,@D,0,01/01/2026;\r\nHASTA,D,10,0,Hasta,@D,0,31/12/2026;",
     "x1  DTOS(Fecha) >= \"$DESDE$\" .AND.\r\n DTOS(Fecha) <= \"$HASTA$\"#", "{MENUS, MenuMaster}"},
    {"#--- Comedor ---", "#SEPARA", "", "", ""},
};

core::Status WriteReportCatalogue() {
    const QString path = QStringLiteral("REPORTES.DBF");
    core::Status st = xbase::DbServer::Create(path, {{QStringLiteral("RPDESCRIP"), 'C', 25, 0},
                                                     {QStringLiteral("RPRPTFILE"), 'C', 25, 0},
                                                     {QStringLiteral("RPVARIABLE"), 'M', 10, 0},
                                                     {QStringLiteral("RPFILTRO"), 'M', 10, 0},
                                                     {QStringLiteral("RPTABLAS"), 'M', 10, 0}});
    if (!st.ok()) return st;
    xbase::DbServer table(path, xbase::DbServer::Share::kExclusive);
    for (const CatalogueEntry& e : kReports) {
        st = table.Append();
        const char* texts[] = {e.description, e.file, e.variables, e.filters, e.tables};
        for (int pos = 1; st.ok() && pos <= 5; ++pos) {
            st = table.FieldPut(pos, xbase::Value(QString::fromUtf8(texts[pos - 1])));
        }
        if (!st.ok()) return st;
    }
    return table.Close();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shipped_tables OUTPUT_FOLDER\n");
        return 2;
    }
    if (!QDir().mkpath(QString::fromLocal8Bit(argv[1])) ||
        !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot use folder %s\n", argv[1]);
        return 1;
    }
    core::Status st = catalogue::WriteCategories(Categories());
    if (st.ok()) st = WriteReportCatalogue();
    if (!st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    return 0;
}
