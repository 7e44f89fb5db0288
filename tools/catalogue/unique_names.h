#pragma once

// Choosing one name per food that fits the name field and that no other food has: recipes
// and menus find a food by its exact name, so a repeated name would hide the second food.
// Header-only.

#include <map>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

#include "tools/catalogue/translated_name.h"

namespace catalogue {

class UniqueNames {
public:
    explicit UniqueNames(int maxLength) : m_max(maxLength) {}

    // One name per food, in the order of `names`. A name that does not fit loses its
    // bracketed remarks, then the parts marked droppable, then other parts from the end,
    // always keeping the first; foods whose names then clash keep the parts that tell them
    // apart and lose the others; names that still clash get a number after them (" (2)"),
    // the first keeping the plain name. Names compare without regard to case, as the name
    // tag orders them.
    QStringList Choose(const std::vector<TranslatedName>& names) {
        QStringList out;
        for (const TranslatedName& n : names) {
            out.push_back(Fit(n, {}));
            if (n.Full().size() > m_max) ++m_shortened;
        }
        // A clash is settled among every food that took part in an earlier clash with any of
        // its foods, so that two groups settled apart do not meet again on one name.
        std::vector<std::set<size_t>> alike(names.size());
        for (size_t i = 0; i < names.size(); ++i) alike[i] = {i};
        for (int round = 0; round < 6; ++round) {
            const std::vector<std::vector<size_t>> clashes = Clashes(out);
            if (clashes.empty()) break;
            for (const std::vector<size_t>& group : clashes) {
                std::set<size_t> all;
                for (const size_t i : group) all.insert(alike[i].begin(), alike[i].end());
                const std::vector<size_t> members(all.begin(), all.end());
                for (const size_t i : members) {
                    alike[i] = all;
                    out[qsizetype(i)] = Fit(names[i], Telling(names, members, i));
                }
            }
        }
        std::set<QString> used;
        for (const std::vector<size_t>& group : Clashes(out)) {
            for (size_t k = 1; k < group.size(); ++k) m_pending.insert(group[k]);
        }
        for (qsizetype i = 0; i < out.size(); ++i) {
            if (!m_pending.count(size_t(i))) used.insert(out[i].toLower());
        }
        for (const size_t i : m_pending) {
            const QString base = out[qsizetype(i)];
            QString name = base;
            for (int n = 2; used.count(name.toLower()); ++n) {
                const QString suffix = QStringLiteral(" (%1)").arg(n);
                name = base.left(m_max - suffix.size()).trimmed() + suffix;
            }
            used.insert(name.toLower());
            out[qsizetype(i)] = name;
            ++m_numbered;
        }
        return out;
    }

    int shortened() const { return m_shortened; }
    int numbered() const { return m_numbered; }

private:
    // The name of `n` within the width, keeping the parts in `keepParts`.
    QString Fit(const TranslatedName& n, const std::set<size_t>& keepParts) {
        std::vector<bool> keep(n.parts.size(), true);
        QString s = n.Join(keep, true);
        if (s.size() <= m_max) return s;
        s = n.Join(keep, false, keepParts);
        // Droppable parts first, then parts that only describe the food, then the other
        // parts, each from the end; the parts that tell this food from another go only when
        // there are none (a cut name keeps them in part).
        const int passes = keepParts.empty() ? 4 : 3;
        // A heading or a brand alone does not name a food: the part after it stays.
        const size_t first = n.parts[0].heading || n.parts[0].brand ? 2 : 1;
        for (int pass = 0; pass < passes && s.size() > m_max; ++pass) {
            for (size_t i = n.parts.size(); i-- > first && s.size() > m_max;) {
                const NamePart& p = n.parts[i];
                const bool spared = pass < 3 && keepParts.count(i) > 0;
                if (spared || (pass == 0 && !p.droppable) || (pass == 1 && !p.describes)) {
                    continue;
                }
                keep[i] = false;
                s = n.Join(keep, false, keepParts);
            }
        }
        if (s.size() > m_max) {
            s = s.left(m_max);
            const qsizetype space = s.lastIndexOf(QLatin1Char(' '));
            if (space > m_max / 2) s = s.left(space);
            s = s.trimmed();
            while (s.endsWith(QLatin1Char(',')) || s.endsWith(QLatin1Char('('))) s.chop(1);
        }
        return s;
    }

    // Groups of foods (indexes) that share a name.
    static std::vector<std::vector<size_t>> Clashes(const QStringList& names) {
        std::map<QString, std::vector<size_t>> byName;
        for (qsizetype i = 0; i < names.size(); ++i) {
            byName[names[i].toLower()].push_back(size_t(i));
        }
        std::vector<std::vector<size_t>> out;
        for (auto& [name, group] : byName) {
            if (group.size() > 1) out.push_back(group);
        }
        return out;
    }

    // Few parts of food `i` that together tell it from every other food of `group`: each
    // step takes the part that the most of the foods still alike lack (on a tie the earlier
    // part, unless it is a droppable one and a later one is not).
    static std::set<size_t> Telling(const std::vector<TranslatedName>& names,
                                    const std::vector<size_t>& group, size_t i) {
        // Parts compare with their remarks: "(loin and shoulder blade)" tells two apart.
        auto key = [](const NamePart& p) { return p.text + QLatin1Char('(') + p.remarks; };
        auto has = [&names, &key](size_t food, const QString& text) {
            for (const NamePart& q : names[food].parts) {
                if (key(q) == text) return true;
            }
            return false;
        };
        std::vector<size_t> alike;
        for (const size_t other : group) {
            if (other != i) alike.push_back(other);
        }
        std::set<size_t> out;
        const std::vector<NamePart>& parts = names[i].parts;
        while (!alike.empty()) {
            size_t best = 0;
            size_t bestCount = 0;
            for (size_t p = 1; p < parts.size(); ++p) {
                size_t count = 0;
                for (const size_t other : alike) count += has(other, key(parts[p])) ? 0 : 1;
                const bool better = count > bestCount ||
                                    (count == bestCount && count > 0 && parts[best].droppable &&
                                     !parts[p].droppable);
                if (better) {
                    best = p;
                    bestCount = count;
                }
            }
            if (bestCount == 0) break;
            out.insert(best);
            std::vector<size_t> still;
            for (const size_t other : alike) {
                if (has(other, key(parts[best]))) still.push_back(other);
            }
            alike = still;
        }
        return out;
    }

    int m_max;
    int m_shortened = 0;
    int m_numbered = 0;
    std::set<size_t> m_pending;
};

}  // namespace catalogue
