// Numbers keyed from the right: each key of a numeric edit becomes a new formatted text and
// caret, the way a pocket calculator shows them.
#include <QKeyEvent>

#include "controls/right_sle.h"
#include "controls/right_sle_formatted_string.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/user_locale.h"

namespace {

enum class NumKey { kChar, kBackspace, kDelete, kHome, kEnd, kLeft, kRight, kOther };

NumKey Classify(const QKeyEvent* k) {
    switch (k->key()) {
        case Qt::Key_Backspace: return NumKey::kBackspace;
        case Qt::Key_Delete: return NumKey::kDelete;
        case Qt::Key_Home: return NumKey::kHome;
        case Qt::Key_End: return NumKey::kEnd;
        case Qt::Key_Left: return NumKey::kLeft;
        case Qt::Key_Right: return NumKey::kRight;
        default: break;
    }
    return !k->text().isEmpty() && k->text()[0].isPrint() ? NumKey::kChar : NumKey::kOther;
}

bool IsEditingKey(NumKey k) {
    return k == NumKey::kHome || k == NumKey::kEnd || k == NumKey::kLeft || k == NumKey::kRight;
}

double Num(const QString& s) { return xbase::ReadLocaleNumber(s); }

QString TrimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

// Position (from 1) of `c` in `s`, 0 when absent.
int At(QChar c, const QString& s) { return int(s.indexOf(c)) + 1; }

}  // namespace

// Everything the keying works on while one key is processed.
struct NumState {
    QString t, t0;
    int s = 0, e = 0, p = 0;
    bool f = false;  // caret in the fraction
    bool x = false;  // a selection was removed
    int n = 0;       // leading characters skipped
    bool skipped = false;
    QString I, F;
    int r = 0;       // caret position within the fraction
    int q4 = 0;      // separator position found while removing a selection
};

void RIGHTSLE::PROCESSNUM(QKeyEvent* event) {
    const xbase::UserLocale& loc = xbase::CurrentLocale();
    const QChar d = loc.decimalPoint;
    const QChar h = loc.thousandsSeparator;
    const NumKey kind = Classify(event);
    const bool isChar = kind == NumKey::kChar;
    const QChar ch = isChar ? event->text()[0] : QChar();
    const bool bsOrDel = kind == NumKey::kBackspace || kind == NumKey::kDelete;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool pointKey = isChar && (ch == u'.' || ch == u',');
    const char type = Type();

    NumState st;
    const Selection sel = SELECTION();
    st.s = sel.start;
    st.e = sel.finish;
    st.t = st.t0 = text();
    st.p = st.s;
    const int L = Length();
    int m = 0;
    if (m_fieldSpec && !m_fieldSpec->isEmpty()) {
        m = m_fieldSpec->Decimals();
    } else if (m_picture.contains(u'.')) {
        m = int(m_picture.size() - m_picture.lastIndexOf(u'.') - 1);
    }

    // 1. A whole selection that no longer covers the text.
    if (LSELECTALL && !(st.s == 0 && st.e == st.t.size())) LSELECTALL = false;

    // 2. Is the caret in the fraction?
    if (m > 0) {
        if (!m_picture.isEmpty() && !m_picture.contains(u'.')) {
            m = 0;
        } else {
            const int q = At(d, st.t);
            if (q > 0 && q < st.s + 1) {
                st.f = true;
            } else if (q > 0 && q == st.s + 1 && st.e > st.s + 1) {
                st.f = true;
                st.s += 1;  // a selection that starts at the separator starts behind it
            }
        }
    }

    // 3. Overwriting: the next digit (with a separator in front of it) becomes the selection.
    if (INSERTTOGGLEOFF() && (m_overWrite == 1 || m_overWrite == 2) && st.s == st.e &&
        !IsEditingKey(kind) && !bsOrDel && !pointKey) {
        const int w = st.s < st.t.size() && st.t[st.s] == h ? 2 : 1;
        if (st.s + w <= st.t.size()) st.e += w;
    }

    // 4. Removing a selection.
    if (st.s != st.e && !LSELECTALL) {
        if (st.s == 0 && st.e == st.t.size()) {
            LSELECTALL = true;
            st.f = false;
        } else if (!IsEditingKey(kind)) {
            const int q = At(d, st.t);
            st.q4 = q;
            if (q > 0 && q <= st.e) {
                QString I = st.t.left(q - 1);
                QString F = st.t.mid(q);
                if (st.s < I.size()) I.remove(st.s, st.e - st.s);
                if (st.e != q) {
                    if (st.s >= q) F.remove(st.s - q, st.e - st.s);
                    else F.remove(0, st.e - q);
                }
                st.t = SETFIELD(I + d + F, 1);
                if (st.f) {
                    st.p = bsOrDel ? st.s : st.s + 1;
                } else {
                    st.s = st.p = st.e = At(d, st.t) - 1;
                }
            } else {
                st.t.remove(st.s, st.e - st.s);
                st.p = st.e;
            }
        }
        if (bsOrDel) {
            st.s += 1;
            st.x = true;
        } else {
            st.x = isChar;
        }
    }

    // 5. The currency symbol does not count as a character of the number.
    if (!CCURRENCY.isEmpty() && st.t.contains(CCURRENCY)) {
        st.t.replace(st.t.indexOf(CCURRENCY), CCURRENCY.size(), QStringLiteral(" "));
    }

    // 6. Moving over a selection collapses it; the plain edit then moves the caret.
    if (IsEditingKey(kind) && (LSELECTALL || st.s != st.e)) {
        const bool hadSelection = st.s != st.e;
        LSELECTALL = false;
        if (kind == NumKey::kLeft) {
            setCursorPosition(hadSelection ? st.s + 1 : st.s);
        } else if (kind == NumKey::kRight) {
            setCursorPosition(hadSelection ? st.e - 1 : st.e);
        }
        return;
    }

    // 7. Split at the separator.
    if (m > 0) {
        if (!st.t.contains(d) || st.t.isEmpty()) {
            st.I = QStringLiteral("0");
            st.F = QStringLiteral("0");
        } else {
            st.I = st.t.left(st.t.indexOf(d));
            st.F = st.t.mid(st.t.indexOf(d) + 1);
        }
        if (st.f) st.r = st.s - int(st.I.size());
    } else {
        st.I = st.t;
        st.F.clear();
    }
    const QString zeros(m, u'0');
    const int sign = LMINUSPENDING ? -1 : 1;

    // 8. The whole value is selected: the key replaces it.
    if (LSELECTALL) {
        bool change = true;
        if (pointKey) {
            if (st.f) {
                change = false;
                m_forceModified = true;
            } else {
                st.f = true;
                st.I = QStringLiteral("0");
                st.F = zeros;
                st.p += 1;
            }
        } else if (isChar && ch == u'-') {
            LMINUSPENDING = true;
            st.I = QStringLiteral("0");
            st.F = zeros;
        } else {
            // A digit becomes the whole value; anything else gives zero.
            st.I = isChar ? QString(ch) : QString();
            st.F = zeros;
        }
        if (change) {
            st.t = SETFIELD(st.I + d + st.F, 1);
            LSELECTALL = false;
            const int dp = At(d, st.t);
            st.p = st.f ? dp : (m > 0 ? dp - 1 : int(st.t.size()));
        }
    } else if (bsOrDel) {
        // 9. Backspace and Delete remove one digit.
        if (!st.x) {
            const bool back = kind == NumKey::kBackspace;
            if (st.f) {
                if (back) {
                    st.r -= 1;
                    // Right behind the separator Backspace steps over it and removes nothing.
                    if (st.r >= 1 && st.r <= st.F.size()) st.F.remove(st.r - 1, 1).append(u'0');
                    st.p -= 1;
                } else if (st.r >= 1 && st.r <= st.F.size()) {
                    st.F.remove(st.r - 1, 1).append(u'0');
                }
            } else if (back) {
                if (st.s >= 2 && st.s <= st.I.size()) {
                    if (st.I[st.s - 1] == h) st.I.remove(st.s - 2, 2);
                    else st.I.remove(st.s - 1, 1);
                } else if (st.s < 2) {
                    st.I = st.I.mid(st.s);
                }
            } else {
                if (st.s < st.I.size()) st.I.remove(st.s, 1);
                st.p += 1;
            }
            if (type == 'N') {
                st.t = SETFIELD(st.I + d + st.F.left(m), 1);
                QString plain = st.t.trimmed();
                if (plain.startsWith(u'$')) plain.remove(0, 1);
                if (Num(plain) == 0) {
                    st.s = st.p = m > 0 ? At(d, st.t) - 1 : int(st.t.size());
                }
            } else if (type == 'C') {
                st.t = SETFIELD(st.I, 1);
            }
        }
    } else {
        // 10. Every other key.
        if (kind == NumKey::kEnd) {
            if (m > 0) st.f = true;
        } else if (kind == NumKey::kHome) {
            if (!shift) st.f = false;
        } else if (isChar && ch == u'-') {
            if (!st.t.contains(u'-')) {
                if (Num(TrimLeft(st.I)) == 0 && Num(st.F) == 0) {
                    LMINUSPENDING = true;  // the next digits are keyed negative
                } else {
                    const QString cand = TrimLeft(st.I) + (m > 0 ? d + st.F.left(m) : QString());
                    if (cand.size() >= L) {
                        INVALIDACTION();
                        return;
                    }
                    st.t = m > 0 ? SETFIELD(st.I + d + st.F.left(m), -1) : SETFIELD(st.I, -1);
                }
            }
        } else if (isChar && ch == u'+') {
            if (st.t.contains(u'-')) st.t = SETFIELD(st.I + d + st.F.left(m), -1);
        } else if (pointKey) {
            if (!st.f && m > 0) {
                st.p = At(d, st.t);
                st.f = true;
            }
            m_forceModified = true;
        } else if (isChar && ch.isDigit()) {
            if (st.f) {
                QString F2 = st.F;
                F2.insert(qBound(0, st.r - 1, int(F2.size())), ch);
                st.t = SETFIELD(st.I + d + F2.left(m), sign);
                if (!st.x) st.p += 1;
            } else {
                int s = st.s;
                if (s >= 1 && s <= st.I.size() && st.I[s - 1] == u' ') {
                    // Digits typed into the blank left part land in front of the first digit.
                    while (s <= st.I.size() &&
                           (st.I[s - 1] == u' ' || st.I[s - 1] == u'-' || st.I[s - 1] == u':')) {
                        ++s;
                        ++st.n;
                    }
                    st.n -= 1;
                    s -= 1;
                    st.p = s;
                    st.skipped = true;
                }
                const int extra = st.skipped ? st.n : 0;
                const QString trimmed = TrimLeft(st.I);
                QString newText;
                if (m > 0) {
                    if ((trimmed + d + st.F.left(m)).size() >= L && Num(st.I) != 0) {
                        INVALIDACTION();
                        return;
                    }
                    if (Num(st.I) == 0 && (Num(st.t0) == 0 || st.e >= st.q4)) {
                        st.I = QString(ch);
                        st.p = 32767;
                        st.x = false;
                    } else {
                        st.I.insert(qMin(s, int(st.I.size())), ch);
                        st.p = st.e + extra;
                    }
                    newText = (st.I + d + st.F.left(m)).right(L);
                } else {
                    if (type == 'C' && trimmed.size() < L) {
                        st.I.insert(qMin(s, int(st.I.size())), ch);
                        st.p = st.e + extra;
                    } else if (trimmed.size() >= L && Num(st.I) != 0) {
                        INVALIDACTION();
                        return;
                    } else if (Num(st.I) == 0 && Num(st.t0) == 0) {
                        st.I = QString(ch);
                        st.p = L;
                    } else {
                        st.I.insert(qMin(s, int(st.I.size())), ch);
                        st.p = st.e + extra;
                    }
                    newText = st.I.right(L);
                }
                st.t = SETFIELD(newText, sign);
            }
        }
    }

    // 11. Finish: the caret stays in front of the separator while in the integer part, a
    // number that no longer fits is refused, and the text is formatted once more.
    if (!st.f && m > 0) {
        const int y = At(d, st.t) - 1;
        if (st.p >= y && !st.x) st.p = y;
    }
    if (!st.t.isEmpty() && st.t.count(u'*') == st.t.size()) {
        INVALIDACTION();
        return;
    }
    SetKeyedText(SETFIELD(st.t, 1), st.p);
}
