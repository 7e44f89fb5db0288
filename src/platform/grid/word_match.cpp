/*
 * Finds the items whose words begin with the words typed, whatever their case or accents. Items
 * are folded and split once, when the matcher is made, and Matches treats the typed text the same
 * way, so both sides compare alike.
 */
#include "platform/grid/word_match.h"

#include <algorithm>

namespace grid {

namespace {

// Anything but a letter or digit ends a word, and runs of separators add no empty words: "o'brien,
// 2nd" gives "o", "brien" and "2nd".
QStringList Words(const QString& folded) {
    QStringList words;
    QString word;
    for (QChar c : folded) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.isEmpty()) words.push_back(word);
    return words;
}

}  // namespace

QString FoldForMatch(const QString& text) {
    // Decomposing splits "ñ" into "n" and a combining tilde; the loop drops the mark and keeps the
    // letter.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) folded += c;
    }
    return folded.toCaseFolded();
}

WordMatcher::WordMatcher(const QStringList& items) : m_items(items) {
    m_words.reserve(size_t(items.size()));
    for (const QString& item : items) m_words.push_back(Words(FoldForMatch(item)));
}

QList<int> WordMatcher::Matches(const QString& typed) const {
    const QStringList wanted = Words(FoldForMatch(typed));
    QList<int> leading;
    QList<int> inner;
    // Without this, a text with no words would match every item, since a test over nothing holds.
    if (wanted.isEmpty()) return leading;
    for (int i = 0; i < int(m_words.size()); ++i) {
        const QStringList& words = m_words[size_t(i)];
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&words](const QString& w) {
            return std::any_of(words.begin(), words.end(),
                               [&w](const QString& word) { return word.startsWith(w); });
        });
        if (!all) continue;
        // Items whose first word fits the first typed word come first. For "per", "Juan Perez" (0)
        // and "Perez Ana" (1) give 1, 0.
        if (words.front().startsWith(wanted.front())) {
            leading.push_back(i);
        } else {
            inner.push_back(i);
        }
    }
    return leading + inner;
}

}  // namespace grid
