#pragma once

#include <QString>

// Character fields come back padded with blanks to their width; names, settings and cells are
// compared and shown without that padding. The one helper that takes it off.
namespace core {

// What counts as padding: blanks (' ') only, as the runtime's RTrim takes off; or any white
// space (QChar::isSpace: also tabs, line breaks and no-break spaces), for typed names that are
// matched against stored ones.
enum class Padding { kBlanks, kWhiteSpace };

// `text` without the padding at its end; leading and inner characters stay.
inline QString WithoutTrailingBlanks(QString text, Padding padding = Padding::kBlanks) {
    qsizetype end = text.size();
    if (padding == Padding::kBlanks) {
        while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    } else {
        while (end > 0 && text.at(end - 1).isSpace()) --end;
    }
    if (end < text.size()) text.truncate(end);
    return text;
}

}  // namespace core
