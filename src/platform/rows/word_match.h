#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

// Finding an entry of a pick list by what the user types, as a reader looks a name up: any
// word of the entry, without regard to accents or case. Widget-free.
namespace grid {

// `text` as matching compares it: accents taken off (é is e, ñ is n, ç is c) and case folded.
QString FoldForMatch(const QString& text);

// The entries of a list, each split once into its folded words (runs of letters and digits).
class WordMatcher {
public:
    explicit WordMatcher(const QStringList& items);

    // The positions of the entries in which every word of `typed` begins a word: first those
    // whose own first word begins with the first typed word, then the rest, each group in
    // the list's order. A text without words matches nothing.
    QList<int> Matches(const QString& typed) const;

    const QStringList& items() const { return m_items; }

private:
    QStringList m_items;
    std::vector<QStringList> m_words;
};

}  // namespace grid
