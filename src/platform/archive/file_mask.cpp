/*
 * Matches file names against masks in a single pass, without recursion, and tries a list of masks
 * until one fits.
 */
#include "platform/archive/file_mask.h"

namespace archive {
namespace {

bool SameLetter(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

}  // namespace

bool MatchesMask(const QString& name, const QString& mask) {
    // Greedy matching with one backtrack point for the last "*": linear for masks like ours.
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == u'?' || SameLetter(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (starMask >= 0) {
            // The last star takes one more character and the rest of the mask is tried again:
            // "a*bc" on "abbc" fails at the second "b", then fits with the star holding the first.
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    // Mask left over means no match: "abc?" refuses "abc".
    return m == mask.size();
}

bool MatchesAnyMask(const QString& name, const QStringList& masks) {
    for (const QString& mask : masks) {
        if (MatchesMask(name, mask)) return true;
    }
    return false;
}

}  // namespace archive
