#pragma once

// Spanish names for SR descriptions. SR names a food by comma-separated parts, the food
// first and its details after ("Chicken, broilers or fryers, breast, meat only, cooked,
// roasted"). Each part is translated on its own: the whole part when the dictionary has it,
// otherwise its longest known phrases and then word by word. Within a word group the
// Spanish order puts the noun first and its modifiers after it in reverse ("whole wheat
// flour" -> "harina de trigo integral"); adjectives agree with their noun, and adjectives
// standing alone agree with the food, named by the first part. A second part that reads
// on from the food's name joins the first without a comma ("Butter, salted" ->
// "Mantequilla salada"). Words the dictionary lacks stay as SR writes them: brand names
// (capitals) on purpose, anything else is counted in Missing(). Header-only.

#include <map>
#include <vector>

#include <QString>
#include <QStringList>

#include "tools/catalogue/spanish_terms.h"
#include "tools/catalogue/translated_name.h"

namespace catalogue {

class SpanishNamer {
public:
    explicit SpanishNamer(const TermDictionary& terms) : m_terms(terms) {}

    // The Spanish parts of `longDesc`, one per comma-separated English part.
    TranslatedName Translate(const QString& longDesc) {
        return TranslatedName{TranslateParts(longDesc)};
    }

    // English words kept in a name because the dictionary has no entry, with their counts.
    const std::map<QString, int>& Missing() const { return m_missing; }

private:
    struct Item {
        QString text;
        TermKind kind = TermKind::kText;
        bool feminine = false;
        bool plural = false;
        QString modifier;
        bool literal = false;  // brand, number or unknown word: kept as written
    };
    struct Agreement {
        bool feminine = false;
        bool plural = false;
    };

    // Splits at commas outside brackets.
    static QStringList SplitParts(const QString& desc) {
        QStringList out;
        QString cur;
        int depth = 0;
        for (const QChar c : desc) {
            if (c == QLatin1Char('(')) ++depth;
            if (c == QLatin1Char(')') && depth > 0) --depth;
            if (c == QLatin1Char(',') && depth == 0) {
                out.push_back(cur.trimmed());
                cur.clear();
            } else {
                cur += c;
            }
        }
        out.push_back(cur.trimmed());
        out.removeAll(QString());
        return out;
    }

    // Takes the bracketed remarks out of `text`; returns them.
    static QStringList TakeRemarks(QString& text) {
        QStringList remarks;
        for (;;) {
            const qsizetype open = text.indexOf(QLatin1Char('('));
            if (open < 0) break;
            qsizetype close = text.indexOf(QLatin1Char(')'), open);
            if (close < 0) close = text.size() - 1;
            remarks.push_back(text.mid(open + 1, close - open - 1).trimmed());
            text = (text.left(open) + QLatin1Char(' ') + text.mid(close + 1)).simplified();
        }
        return remarks;
    }

    // SR names some foods over two to four parts ("Beans, snap" is a green bean); the
    // dictionary holds those with their commas, and they become one part.
    QStringList JoinNamedParts(QStringList parts) const {
        for (qsizetype k = std::min<qsizetype>(4, parts.size()); k >= 2; --k) {
            const QString key = parts.mid(0, k).join(QStringLiteral(", "));
            if (key.contains(QLatin1Char('(')) || !m_terms.Find(key)) continue;
            parts = QStringList{key} + parts.mid(k);
            break;
        }
        return parts;
    }

    std::vector<NamePart> TranslateParts(const QString& desc) {
        const QStringList english = JoinNamedParts(SplitParts(desc));
        // The food's gender and number: the first part that names a thing, headings aside.
        Agreement food;
        for (const QString& e : english) {
            QString text = e;
            TakeRemarks(text);
            const NamePart p = TranslatePart(text, food, false);
            if (!p.describes && !p.heading) {
                food = {p.feminine, p.plural};
                break;
            }
        }
        std::vector<NamePart> parts;
        for (const QString& e : english) {
            QString text = e;
            const QStringList remarks = TakeRemarks(text);
            // A part that describes a heading agrees with it ("Bebida gaseosa").
            const bool afterHeading = parts.size() == 1 && parts[0].heading;
            const Agreement agree =
                afterHeading ? Agreement{parts[0].feminine, parts[0].plural} : food;
            NamePart p = TranslatePart(text, agree, true);
            QStringList done;
            for (const QString& r : remarks) {
                for (const QString& sub : SplitParts(r)) {
                    // "Yambean (jicama)": a remark that says the name again is left out.
                    const QString said = TranslatePart(sub, food, true).text;
                    if (said.compare(p.text, Qt::CaseInsensitive) != 0) done.push_back(said);
                }
            }
            p.remarks = done.join(QStringLiteral(", "));
            parts.push_back(p);
        }
        const bool named = parts.size() >= 2 && !parts[1].describes && !parts[1].brand &&
                           !parts[1].heading && parts[0].remarks.isEmpty();
        if (parts[0].yields && named) parts.erase(parts.begin());
        return parts;
    }

    static bool BrandLike(const QString& w) {
        int upper = 0;
        int lower = 0;
        for (const QChar c : w) {
            if (c.isUpper()) ++upper;
            if (c.isLower()) ++lower;
        }
        return upper >= 2 && upper >= lower;
    }
    static bool HasLetter(const QString& w) {
        for (const QChar c : w) {
            if (c.isLetter()) return true;
        }
        return false;
    }

    static Item FromTerm(const Term& t) {
        Item it;
        it.text = t.spanish;
        it.kind = t.kind;
        it.feminine = t.feminine;
        it.plural = t.plural;
        it.modifier = t.modifier;
        return it;
    }

    // A word SR writes in the plural that the dictionary has in the singular.
    std::optional<Item> PluralOf(const QString& word) const {
        const QString w = word.toLower();
        QStringList stems;
        if (w.endsWith(QStringLiteral("ies"))) stems << w.left(w.size() - 3) + QLatin1Char('y');
        if (w.endsWith(QStringLiteral("es"))) stems << w.left(w.size() - 2);
        if (w.endsWith(QLatin1Char('s'))) stems << w.left(w.size() - 1);
        for (const QString& s : stems) {
            const auto t = m_terms.Find(s);
            if (!t || t->kind != TermKind::kNoun) continue;
            Item it = FromTerm(*t);
            if (!it.plural) {
                it.text = SpanishGrammar::Agree(it.text, false, true);
                it.plural = true;
            }
            return it;
        }
        return std::nullopt;
    }

    static bool TitleCase(const QString& w) {
        return w.size() > 1 && w[0].isUpper() && !BrandLike(w);
    }

    // The items of one part: longest known phrases first, then single words. In a part that
    // names a brand, capitalised words after the first belong to the brand's product name
    // ("SILK Vanilla"), and so does a connector between two of them ("Red and White").
    std::vector<Item> Items(const QStringList& words) {
        bool brand = false;
        for (const QString& w : words) brand = brand || BrandLike(w);
        std::vector<bool> kept(size_t(words.size()), false);
        for (qsizetype i = 0; brand && i < words.size(); ++i) {
            kept[size_t(i)] = BrandLike(words[i]) || (i > 0 && TitleCase(words[i]));
        }
        for (qsizetype i = 1; brand && i + 1 < words.size(); ++i) {
            const bool joins = !kept[size_t(i)] && kept[size_t(i - 1)] && kept[size_t(i + 1)] &&
                               m_terms.Find(words[i]).value_or(Term{}).kind == TermKind::kConnector;
            if (joins) kept[size_t(i)] = true;
        }
        std::vector<Item> items;
        for (qsizetype i = 0; i < words.size();) {
            if (kept[size_t(i)] && !m_terms.Find(words[i], true)) {
                Item it;
                it.text = words[i];
                it.literal = true;
                items.push_back(it);
                ++i;
                continue;
            }
            bool matched = false;
            for (qsizetype len = std::min<qsizetype>(6, words.size() - i); len >= 2; --len) {
                const QStringList span = words.mid(i, len);
                bool exact = false;
                for (qsizetype k = i; k < i + len; ++k) {
                    exact = exact || BrandLike(words[k]) || kept[size_t(k)];
                }
                const auto t = m_terms.Find(span.join(QLatin1Char(' ')), exact);
                if (!t) continue;
                items.push_back(FromTerm(*t));
                i += len;
                matched = true;
                break;
            }
            if (matched) continue;
            items.push_back(Word(words[i]));
            ++i;
        }
        return items;
    }

    Item Word(const QString& w) {
        const bool brand = BrandLike(w);
        if (const auto t = m_terms.Find(w, brand)) return FromTerm(*t);
        if (!brand && HasLetter(w)) {
            if (auto p = PluralOf(w)) return *p;
            ++m_missing[w.toLower()];
        }
        Item it;
        it.text = brand || !HasLetter(w) ? w : w.toLower();
        it.literal = true;
        return it;
    }

    static QString Agreed(const Item& it, bool feminine, bool plural) {
        return it.kind == TermKind::kAdjective ? SpanishGrammar::Agree(it.text, feminine, plural)
                                               : it.text;
    }

    // One word group without connectors, in Spanish order; sets `head` when it has a noun.
    static QString Group(const std::vector<Item>& items, Agreement context, const Item** head) {
        qsizetype h = -1;
        for (qsizetype i = qsizetype(items.size()); i-- > 0;) {
            if (!items[size_t(i)].literal && items[size_t(i)].kind == TermKind::kNoun) {
                h = i;
                break;
            }
        }
        QStringList out;
        const Agreement a = h < 0 ? context
                                  : Agreement{items[size_t(h)].feminine, items[size_t(h)].plural};
        if (h >= 0) {
            *head = &items[size_t(h)];
            out.push_back(items[size_t(h)].text);
            for (size_t i = size_t(h) + 1; i < items.size(); ++i) {
                out.push_back(Agreed(items[i], a.feminine, a.plural));
            }
        }
        // Modifiers in front of the noun follow it in reverse; runs of kept words (brands,
        // numbers) stay in their own order.
        const qsizetype end = h < 0 ? qsizetype(items.size()) : h;
        QStringList before;
        for (qsizetype i = end; i-- > 0;) {
            const Item& it = items[size_t(i)];
            if (it.literal) {
                qsizetype j = i;
                while (j > 0 && items[size_t(j - 1)].literal) --j;
                QStringList run;
                for (qsizetype k = j; k <= i; ++k) run.push_back(items[size_t(k)].text);
                before.push_back(run.join(QLatin1Char(' ')));
                i = j;
                continue;
            }
            if (it.kind == TermKind::kNoun && h >= 0) {
                before.push_back(it.modifier.isEmpty() ? QStringLiteral("de ") + it.text
                                                       : it.modifier);
            } else {
                before.push_back(Agreed(it, a.feminine, a.plural));
            }
        }
        out += before;
        return out.join(QLatin1Char(' '));
    }

    NamePart TranslatePart(const QString& english, Agreement food, bool count) {
        NamePart part;
        part.describes = true;
        part.feminine = food.feminine;
        part.plural = food.plural;
        if (const auto whole = m_terms.Find(english.simplified(), BrandLike(english))) {
            part.heading = whole->heading;
            part.droppable = whole->droppable;
            part.yields = whole->yields;
            if (whole->kind == TermKind::kNoun) {
                part.describes = false;
                part.text = whole->spanish;
                part.feminine = whole->feminine;
                part.plural = whole->plural;
            } else {
                part.text = whole->kind == TermKind::kAdjective
                                ? SpanishGrammar::Agree(whole->spanish, food.feminine, food.plural)
                                : whole->spanish;
                part.joins = whole->kind == TermKind::kAdjective || StartsWithLink(part.text);
            }
            return part;
        }
        const std::map<QString, int> missingBefore = m_missing;
        const std::vector<Item> items = Items(english.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (!count) m_missing = missingBefore;
        QStringList out;
        std::vector<Item> group;
        bool firstGroup = true;
        auto flush = [&]() {
            if (group.empty()) return;
            const Item* head = nullptr;
            out.push_back(Group(group, food, &head));
            if (firstGroup && head != nullptr) {
                part.describes = false;
                part.feminine = head->feminine;
                part.plural = head->plural;
            }
            if (firstGroup && head == nullptr) {
                bool onlyLiteral = true;
                for (const Item& it : group) onlyLiteral = onlyLiteral && it.literal;
                if (onlyLiteral) {
                    part.describes = false;
                    part.brand = true;
                }
            }
            firstGroup = false;
            group.clear();
        };
        for (const Item& it : items) {
            if (!it.literal && it.kind == TermKind::kConnector) {
                flush();
                firstGroup = false;
                out.push_back(it.text);
            } else {
                group.push_back(it);
            }
        }
        flush();
        part.text = out.join(QLatin1Char(' ')).simplified();
        if (part.describes && !items.empty()) {
            const Item& first = items.front();
            part.joins = (!first.literal && (first.kind == TermKind::kConnector ||
                                             first.kind == TermKind::kAdjective)) ||
                         StartsWithLink(part.text);
        }
        return part;
    }

    // A text that starts with a preposition reads on from the word before it.
    static bool StartsWithLink(const QString& text) {
        static const QStringList kLinks{QStringLiteral("con"),  QStringLiteral("sin"),
                                        QStringLiteral("de"),   QStringLiteral("del"),
                                        QStringLiteral("en"),   QStringLiteral("para"),
                                        QStringLiteral("a"),    QStringLiteral("al")};
        return kLinks.contains(text.section(QLatin1Char(' '), 0, 0));
    }

    const TermDictionary& m_terms;
    std::map<QString, int> m_missing;
};

}  // namespace catalogue
