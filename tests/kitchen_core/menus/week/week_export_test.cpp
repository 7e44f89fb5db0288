/*
 * Checks how a week's name becomes a CSV file name that stays within its folder, and where the
 * file goes.
 */
#include "menus/week/core/week_export.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

TEST(WeekExportFileName, IsTheTrimmedNameWithReservedCharactersReplaced) {
    struct Case {
        const char16_t* name;
        qint64 week;
        const char16_t* file;
    };
    // Inner dots survive, but a name of nothing but dots becomes "_". Names blank after trimming
    // fall back to "Semana" and the week number, even for week 0.
    const Case cases[] = {
        {u"  Semana Uno  ", 1, u"Semana Uno.csv"},
        {u"../Sem/1", 2, u".._Sem_1.csv"},
        {u"C:\\Datos\\x", 3, u"C__Datos_x.csv"},
        {u"a*b?c\"d<e>f|g", 4, u"a_b_c_d_e_f_g.csv"},
        {u"uno\tdos\u0001", 5, u"uno_dos_.csv"},
        {u"..", 6, u"_.csv"},
        {u" . ", 7, u"_.csv"},
        {u"", 8, u"Semana8.csv"},
        {u"   ", 0, u"Semana0.csv"},
        {u"Menú de Año", 9, u"Menú de Año.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeekExportFileName(QString::fromUtf16(c.name), c.week), QString::fromUtf16(c.file))
            << QString::fromUtf16(c.name).toStdString();
    }
    // Without a folder the path starts at the home directory.
    EXPECT_EQ(WeekExportPath(QString(), QStringLiteral("x"), 1),
              QDir(QDir::homePath()).filePath(QStringLiteral("x.csv")));
}

}  // namespace
