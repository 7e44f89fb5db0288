#include "platform/rows/word_match.h"

#include <algorithm>

namespace grid {

namespace {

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

namespace {

// The Latin-1 letters folded as the decomposition folds them (a list of thousands of names is
// folded letter by letter without it): 0xC0 to 0xFF, 0 where the letter has no plain form.
constexpr char16_t kLatin1Folded[64] = {
    u'a', u'a', u'a', u'a', u'a', u'a', 0,    u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0,    u'n', u'o', u'o', u'o', u'o', u'o', 0,    0,    u'u', u'u', u'u', u'u', u'y', 0,    0,
    u'a', u'a', u'a', u'a', u'a', u'a', 0,    u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i',
    0,    u'n', u'o', u'o', u'o', u'o', u'o', 0,    0,    u'u', u'u', u'u', u'u', u'y', 0,    u'y',
};

// The fold of a text of ASCII and Latin-1 letters without the decomposition; false when the
// text holds anything else.
bool FoldLatin1(const QString& text, QString& folded) {
    folded.resize(text.size());
    QChar* out = folded.data();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *out++ = (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
        } else if (u >= 0xC0 && u <= 0xFF && kLatin1Folded[u - 0xC0] != 0) {
            *out++ = QChar(kLatin1Folded[u - 0xC0]);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

QString FoldForMatch(const QString& text) {
    QString quick;
    if (FoldLatin1(text, quick)) return quick;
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
    if (wanted.isEmpty()) return leading;
    for (int i = 0; i < int(m_words.size()); ++i) {
        const QStringList& words = m_words[size_t(i)];
        const bool all = std::all_of(wanted.begin(), wanted.end(), [&words](const QString& w) {
            return std::any_of(words.begin(), words.end(),
                               [&w](const QString& word) { return word.startsWith(w); });
        });
        if (!all) continue;
        if (words.front().startsWith(wanted.front())) {
            leading.push_back(i);
        } else {
            inner.push_back(i);
        }
    }
    return leading + inner;
}

}  // namespace grid
