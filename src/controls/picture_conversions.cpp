/*
 * Forwards the picture conversions and the literal words unchanged to xbase. Only the array search
 * has logic of its own, with positions counted from 1 and 0 for no match.
 */
#include "controls/picture_conversions.h"

#include <cstdlib>

#include "platform/xbase/picture.h"

xbase::Value PICTEXTTOVALUE(const QString& text, const QString& picture, const QString& type) {
    return xbase::PicTextToValue(text, picture, type);
}

xbase::Value PICTEXTTONUM(const QString& text, const QString& picture, bool nullable) {
    return xbase::PicTextToNumber(text, picture, nullable);
}

QString PICTEXTTOSTR(const QString& text, const QString& picture, bool nullable) {
    return xbase::PicTextToString(text, picture, nullable);
}

bool PICTEXTTOLOGIC(const QString& text, const QString& picture, bool nullable) {
    return xbase::PicTextToLogic(text, picture, nullable);
}

QDate PICTEXTTODATE(const QString& text, const QString& picture, bool nullable) {
    return xbase::PicTextToDate(text, picture, nullable);
}

QString SETLITERAL(int id, const std::optional<QString>& newText, bool clear) {
    return xbase::SetLiteral(id, newText, clear);
}

int ASCANEXACT(const QList<xbase::Value>& array, const xbase::Value& value,
               std::optional<int> start, std::optional<int> count) {
    const int size = int(array.size());
    if (size == 0) return 0;
    int n = count.value_or(size);
    int first = start.value_or(1);
    int step = 1;
    // A negative count overrides `start`: with 5 elements and a count of -2, positions 5 and 4 are
    // compared.
    if (n < 0) {
        first = size;
        step = -1;
        n = std::abs(n);
    }
    // The bounds on `i` end the walk when the count asks for more elements than remain; a count of
    // 0 compares nothing.
    for (int i = first, seen = 0; i >= 1 && i <= size && seen < n; i += step, ++seen) {
        if (array[i - 1] == value) return i;
    }
    return 0;
}
