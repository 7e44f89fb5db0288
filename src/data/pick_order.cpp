/*
 * Sorts names in Spanish collation and remembers the last answer. PickOrder calls SortSpanish only
 * for a list it does not hold; that sorts positions by collation key, then copies the untrimmed
 * names in that order.
 */
#include "data/pick_order.h"

#include "platform/core/trailing_blanks.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

namespace {

QStringList SortSpanish(const QStringList& names) {
    QCollator collator{QLocale(QLocale::Spanish, QLocale::Spain)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& n : names) {
        keys.push_back(
            collator.sortKey(core::WithoutTrailingBlanks(n, core::Padding::kWhiteSpace)));
    }
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[size_t(a)].compare(keys[size_t(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (int i : order) sorted.push_back(names[i]);
    return sorted;
}

}  // namespace

QStringList PickOrder(const QStringList& names) {
    static QStringList lastNames;
    static QStringList lastSorted;
    if (names.isEmpty()) return names;
    // Sharing a buffer stands for equality, without comparing the names. lastNames holds its own
    // reference, so a caller that edits its list detaches from that buffer and the next call sorts
    // again.
    if (!names.isSharedWith(lastNames) || names.size() != lastNames.size()) {
        lastNames = names;
        lastSorted = SortSpanish(names);
    }
    return lastSorted;
}
