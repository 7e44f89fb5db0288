#pragma once

// The term dictionary of the catalogue's Spanish names: English words and phrases of SR's
// descriptions with their Spanish form, word class, gender and number. Header-only.
//
// terms.tsv, one entry a line: english <TAB> spanish <TAB> kind [<TAB> modifier form]
//   kind: m, f, mp, fp  a noun (masculine/feminine, singular/plural);
//         a             an adjective, given masculine singular ("cocido"), made to agree;
//         x             text that never changes ("sin sal", "light");
//         p             a connector between word groups ("con", "sin", "y");
//   flags after the kind: * a heading ("Beverages") that does not set the name's gender;
//                         ~ left out first when the name does not fit;
//                         ^ a first part that gives way to the food the next part names
//                           ("Fish, tilapia" is "Tilapia").
//   The modifier form is what a noun becomes in front of another ("beef" in "beef broth":
//   "de res"); without one it is "de" and the noun.
// An English key with capitals matches only that spelling (brand-like words such as "NFS");
// other keys match without regard to case.

#include <map>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/core/status.h"
#include "tools/catalogue/sr28_source.h"

namespace catalogue {

enum class TermKind { kNoun, kAdjective, kText, kConnector };

struct Term {
    QString spanish;
    TermKind kind = TermKind::kText;
    bool feminine = false;
    bool plural = false;
    QString modifier;
    bool heading = false;
    bool droppable = false;
    bool yields = false;
};

// Spanish number and gender changes for the dictionary's words.
class SpanishGrammar {
public:
    static bool IsVowel(QChar c) {
        return QStringLiteral("aeiouáéíóú").contains(c.toLower());
    }
    // The plural of one word ("pan" -> "panes", "nuez" -> "nueces", "limón" -> "limones").
    static QString PluralWord(const QString& w) {
        if (w.endsWith(QStringLiteral("és"))) return w.left(w.size() - 2) + QStringLiteral("eses");
        if (w.isEmpty() || w.endsWith(QLatin1Char('s'))) return w;
        const QChar last = w.back();
        if (IsVowel(last)) return w + QLatin1Char('s');
        if (last == QLatin1Char('z')) return w.left(w.size() - 1) + QStringLiteral("ces");
        QString base = w;
        static const QString kAccented = QStringLiteral("áéíóú");
        static const QString kPlain = QStringLiteral("aeiou");
        const qsizetype n = base.size();
        if (n >= 2 && kAccented.contains(base[n - 2])) {
            base[n - 2] = kPlain[kAccented.indexOf(base[n - 2])];
        }
        return base + QStringLiteral("es");
    }
    // The feminine of an adjective given masculine ("cocido" -> "cocida", "francés" ->
    // "francesa"); adjectives with one form ("integral", "verde") stay as they are.
    static QString FeminineWord(const QString& w) {
        if (w.endsWith(QLatin1Char('o'))) return w.left(w.size() - 1) + QLatin1Char('a');
        if (w.endsWith(QStringLiteral("és"))) return w.left(w.size() - 2) + QStringLiteral("esa");
        if (w.endsWith(QStringLiteral("án"))) return w.left(w.size() - 2) + QStringLiteral("ana");
        return w;
    }
    // Changes the adjectives that lead `phrase`, up to its first preposition ("bajo en
    // grasa" -> "bajas en grasa", "condensado azucarado" -> "condensada azucarada"),
    // passing over adverbs ("ligeramente salado", "extra magro").
    static QString Agree(const QString& phrase, bool feminine, bool plural) {
        static const QStringList kLinks{
            QStringLiteral("en"),   QStringLiteral("con"), QStringLiteral("de"),
            QStringLiteral("del"),  QStringLiteral("al"),  QStringLiteral("a"),
            QStringLiteral("para"), QStringLiteral("y"),   QStringLiteral("o"),
            QStringLiteral("sin"),  QStringLiteral("por")};
        QStringList words = phrase.split(QLatin1Char(' '));
        for (QString& w : words) {
            if (kLinks.contains(w)) break;
            if (IsAdverb(w)) continue;
            if (feminine) w = FeminineWord(w);
            if (plural) w = PluralWord(w);
        }
        return words.join(QLatin1Char(' '));
    }
    static bool IsAdverb(const QString& w) {
        static const QStringList kAdverbs{
            QStringLiteral("extra"),  QStringLiteral("muy"),  QStringLiteral("más"),
            QStringLiteral("menos"),  QStringLiteral("recién"), QStringLiteral("semi"),
            QStringLiteral("no")};
        return w.endsWith(QStringLiteral("mente")) || kAdverbs.contains(w);
    }
};

class TermDictionary {
public:
    // Adds one entry; `kind` as in terms.tsv. InvalidArgument for an unknown kind.
    core::Status Add(const QString& english, const QString& spanish, const QString& kind,
                     const QString& modifier = {}) {
        Term t;
        t.spanish = spanish;
        t.modifier = modifier;
        QString k = kind;
        t.heading = k.contains(QLatin1Char('*'));
        t.droppable = k.contains(QLatin1Char('~'));
        t.yields = k.contains(QLatin1Char('^'));
        k.remove(QLatin1Char('*')).remove(QLatin1Char('~')).remove(QLatin1Char('^'));
        if (k == QLatin1String("m") || k == QLatin1String("f") || k == QLatin1String("mp") ||
            k == QLatin1String("fp")) {
            t.kind = TermKind::kNoun;
            t.feminine = k.startsWith(QLatin1Char('f'));
            t.plural = k.endsWith(QLatin1Char('p'));
        } else if (k == QLatin1String("a")) {
            t.kind = TermKind::kAdjective;
        } else if (k == QLatin1String("x")) {
            t.kind = TermKind::kText;
        } else if (k == QLatin1String("p")) {
            t.kind = TermKind::kConnector;
        } else {
            return core::Status::InvalidArgument(
                QStringLiteral("term \"%1\": unknown kind \"%2\"").arg(english, kind));
        }
        const QString key = english.simplified();
        if (key != key.toLower()) {
            m_exact[key] = t;
        } else {
            m_terms[key] = t;
        }
        return core::Status::Ok();
    }

    // Loads terms.tsv; a malformed line is an error naming file and entry.
    core::Status Load(const QString& path) {
        auto rows = ReadTable(path);
        if (!rows.ok()) return rows.status();
        for (const QStringList& row : *rows) {
            if (row.size() < 3) {
                return core::Status::Corruption(
                    QStringLiteral("%1: entry \"%2\" needs english, spanish and kind")
                        .arg(path, row.join(QLatin1Char('|'))));
            }
            const core::Status st = Add(row[0], row[1], row[2], row.value(3));
            if (!st.ok()) return st.WithContext(path);
        }
        return core::Status::Ok();
    }

    // The entry for a word or phrase: exact spelling first, then without regard to case
    // unless `exactOnly`.
    std::optional<Term> Find(const QString& english, bool exactOnly = false) const {
        const auto e = m_exact.find(english);
        if (e != m_exact.end()) return e->second;
        if (exactOnly) return std::nullopt;
        const auto t = m_terms.find(english.toLower());
        if (t != m_terms.end()) return t->second;
        return std::nullopt;
    }

    size_t size() const { return m_terms.size() + m_exact.size(); }

private:
    std::map<QString, Term> m_terms;  // lower-case keys
    std::map<QString, Term> m_exact;  // keys with capitals
};

}  // namespace catalogue
