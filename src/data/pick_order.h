#pragma once

#include <QStringList>

// The order of the lists a cook picks from (ingredient and supplier names in the grids'
// editors): Spanish order, where an accented letter sorts beside its plain one ("cártamo"
// before "cupuaçu") and "ñ" after "n", case aside, trailing blanks aside. The tables' indexes
// keep the byte order that other xBase programs rely on; only the lists shown are sorted.
//
// Returns `names` so sorted (equal names keep their order). The answer for the last list
// asked is kept: asking again with the same list (the same program-wide list, not copied
// since) costs nothing.
QStringList PickOrder(const QStringList& names);
