#pragma once

// A food's Spanish name as its translated parts, so that a name too long for its field or
// shared with another food can be put together again from fewer parts. Header-only.

#include <vector>

#include <QString>

namespace catalogue {

struct NamePart {
    QString text;
    QString remarks;         // translated bracketed text, without the brackets
    bool describes = false;  // no noun: it only describes the food
    bool heading = false;    // a heading such as "Bebida", not the food's gender
    bool droppable = false;  // left out first when the name does not fit
    bool feminine = false;
    bool plural = false;
};

struct TranslatedName {
    std::vector<NamePart> parts;

    // The parts marked in `keep`, joined with commas; a second part that only describes the
    // food joins the first with a blank ("Mantequilla salada"). Starts with a capital.
    QString Join(const std::vector<bool>& keep, bool withRemarks) const {
        QString out;
        bool first = true;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!keep[i]) continue;
            QString text = parts[i].text;
            if (withRemarks && !parts[i].remarks.isEmpty()) {
                text += QStringLiteral(" (") + parts[i].remarks + QLatin1Char(')');
            }
            if (text.isEmpty()) continue;
            if (!first) {
                const bool glue = i == 1 && keep[0] && parts[i].describes && !parts[0].heading;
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
