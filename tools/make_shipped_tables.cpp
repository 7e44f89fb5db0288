// Writes the recipe categories that ship with the program into a folder:
//   make_shipped_tables OUTPUT_FOLDER
// "RecCateg.Dbf": the recipe categories. The ingredient catalogue "TlIngredSA.Dbf"/".CDX" is
// made by make_catalogue from the USDA SR28 files.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>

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
    const core::Status st = catalogue::WriteCategories(Categories());
    if (!st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.message()));
        return 1;
    }
    return 0;
}
