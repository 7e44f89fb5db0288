#pragma once

// A food's Spanish name as its translated parts, so that a name too long for its field or
// shared with another food can be put together again from fewer parts. Header-only.

#include <set>
#include <vector>

#include <QString>

namespace catalogue {

struct NamePart {
    QString text;
    QString remarks;         // translated bracketed text, without the brackets
    bool describes = false;  // no noun: it only describes the food
    bool joins = false;      // describes and reads on from the food's name: an adjective, or
                             // a phrase that starts with a preposition ("con piel")
    bool heading = false;    // a heading such as "Bebida", not the food's gender
    bool brand = false;      // only a brand name ("KEEBLER")
    bool yields = false;     // a first part that gives way to a food named after it
    bool droppable = false;  // left out first when the name does not fit
    bool feminine = false;
    bool plural = false;
};

struct TranslatedName {
    std::vector<NamePart> parts;

    // The parts marked in `keep`, joined with commas; a second part that reads on from the
    // food's name joins the first with a blank ("Mantequilla salada"). Starts with a capital. The
    // bracketed remarks of every part with `withRemarks`, else of the parts in `remarksOf`.
    QString Join(const std::vector<bool>& keep, bool withRemarks,
                 const std::set<size_t>& remarksOf = {}) const {
        QString out;
        bool first = true;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!keep[i]) continue;
            QString text = parts[i].text;
            if ((withRemarks || remarksOf.count(i)) && !parts[i].remarks.isEmpty()) {
                text += QStringLiteral(" (") + parts[i].remarks + QLatin1Char(')');
            }
            if (text.isEmpty()) continue;
            if (!first) {
                const bool glue = i == 1 && keep[0] && parts[i].joins;
                out += glue ? QStringLiteral(" ") : QStringLiteral(", ");
            }
            out += text;
            first = false;
        }
        out = out.simplified();
        if (!out.isEmpty()) out[0] = out[0].toUpper();
        return out;
    }
    QString Full() const { return Join(std::vector<bool>(parts.size(), true), true); }
};

}  // namespace catalogue
