/*
 * Cuts expression text into tokens, one for each call of Next. Next skips white space, then
 * decides by the current character and the one after it whether to emit an operator or to hand
 * over to the method for that kind of literal or word. Those methods start at m_pos and move it
 * past what they consumed, and each token records where it began. The lexer holds only a view, so
 * the text must outlive it.
 */
#include "platform/xbase/expression_lexer.h"

#include <array>

#include "platform/xbase/number_text.h"

namespace xbase {
namespace {

// ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
// Names are limited to ASCII letters, digits and underscore, so an accented letter outside a
// string is an unexpected character.
bool IsNameStart(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}
bool IsNameChar(QChar c) { return IsNameStart(c) || IsDigit(c); }

// `logic` carries the value of the kLogic words and means nothing for the operators.
struct DotWord {
    const char* word;
    TokenKind kind;
    bool logic;
};

constexpr std::array<DotWord, 7> kDotWords = {{
    {"AND", TokenKind::kAnd, false},
    {"OR", TokenKind::kOr, false},
    {"NOT", TokenKind::kNot, false},
    {"T", TokenKind::kLogic, true},
    {"Y", TokenKind::kLogic, true},
    {"F", TokenKind::kLogic, false},
    {"N", TokenKind::kLogic, false},
}};

// The dotted word that starts at `pos` (".AND." ...), or nullptr.
const DotWord* DotWordAt(QStringView text, qsizetype pos) {
    // The closing point must directly follow the word, so "N" cannot match the start of ".NOT."
    // and the table's order does not matter. For ".OR." at 3, the word has length 2, the closing
    // point is at 6 and the text needs at least 7 characters. The size is tested first, which
    // keeps the index in range.
    for (const DotWord& w : kDotWords) {
        const auto len = qsizetype(std::char_traits<char>::length(w.word));
        if (pos + len + 2 > text.size() || text[pos + len + 1] != QLatin1Char('.')) continue;
        if (text.mid(pos + 1, len).compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0) {
            return &w;
        }
    }
    return nullptr;
}

Token Simple(TokenKind kind, int pos) {
    Token t;
    t.kind = kind;
    t.pos = pos;
    return t;
}

}  // namespace

// Past the end this gives a null character, which is no digit, name character or operator, so
// scanning loops stop there without a check of their own.
QChar ExpressionLexer::Peek(qsizetype offset) const {
    const qsizetype at = m_pos + offset;
    return at < m_text.size() ? m_text[at] : QChar();
}

core::Status ExpressionLexer::ErrorAt(int pos, const QString& what) const {
    return core::Status::InvalidArgument(QStringLiteral("%1 at position %2 of \"%3\"")
                                             .arg(what)
                                             .arg(pos + 1)
                                             .arg(m_text.toString()))
        .With(
            {.fault = core::Fault::kBadExpression, .offset = pos + 1, .other = m_text.toString()});
}

// At the end of the text it returns kEnd, and does so again on further calls.
core::Result<Token> ExpressionLexer::Next() {
    while (m_pos < m_text.size() && m_text[m_pos].isSpace()) ++m_pos;
    const int start = int(m_pos);
    if (m_pos >= m_text.size()) return Simple(TokenKind::kEnd, start);
    const QChar c = m_text[m_pos];
    const QChar next = Peek(1);
    // Must come before the test for dotted words, so that ".5" is read as a number.
    if (IsDigit(c) || (c == QLatin1Char('.') && IsDigit(next))) return LexNumber(start);
    if (IsNameStart(c)) return LexName(start);
    if (c == QLatin1Char('.')) return LexDotWord(start);
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) return LexString(start, c);
    // A bracketed string ends at the first ']', so brackets do not nest.
    if (c == QLatin1Char('[')) return LexString(start, QLatin1Char(']'));
    if (c == QLatin1Char('{')) return LexBraceDate(start);

    auto two = [&](TokenKind kind) {
        m_pos += 2;
        return Simple(kind, start);
    };
    auto one = [&](TokenKind kind) {
        m_pos += 1;
        return Simple(kind, start);
    };
    switch (c.unicode()) {
        case u'(': return one(TokenKind::kLParen);
        case u')': return one(TokenKind::kRParen);
        case u',': return one(TokenKind::kComma);
        case u'+': return one(TokenKind::kPlus);
        // "->" is taken as one token, so a minus directly followed by '>' is never a subtraction.
        case u'-': return next == QLatin1Char('>') ? two(TokenKind::kArrow)
                                                   : one(TokenKind::kMinus);
        case u'*': return next == QLatin1Char('*') ? two(TokenKind::kPower)
                                                   : one(TokenKind::kStar);
        case u'/': return one(TokenKind::kSlash);
        case u'%': return one(TokenKind::kPercent);
        case u'^': return one(TokenKind::kPower);
        case u'$': return one(TokenKind::kContains);
        case u'#': return one(TokenKind::kNotEqual);
        case u'=': return next == QLatin1Char('=') ? two(TokenKind::kExactEqual)
                                                   : one(TokenKind::kEqual);
        case u'!': return next == QLatin1Char('=') ? two(TokenKind::kNotEqual)
                                                   : one(TokenKind::kNot);
        // The two-character operators are tried first, or "<=" would come out as "<" and "=".
        // "<>", "#" and "!=" all give the same token.
        case u'<':
            if (next == QLatin1Char('=')) return two(TokenKind::kLessEqual);
            if (next == QLatin1Char('>')) return two(TokenKind::kNotEqual);
            return one(TokenKind::kLess);
        case u'>': return next == QLatin1Char('=') ? two(TokenKind::kGreaterEqual)
                                                   : one(TokenKind::kGreater);
        case u'&': return ErrorAt(start, QStringLiteral("Macros (&) are not allowed"));
        case u':':
            if (next == QLatin1Char('=')) {
                return ErrorAt(start, QStringLiteral("Assignment (:=) is not allowed"));
            }
            break;
        default: break;
    }
    return ErrorAt(start, QStringLiteral("Unexpected character '%1'").arg(c));
}

// Reads forms such as 12, 12.5, 12. and .5. A sign is left to the parser, and there is no
// exponent: "1e5" gives the number 1 and then the name e5.
core::Result<Token> ExpressionLexer::LexNumber(int start) {
    // 0dYYYYMMDD is a date literal.
    if (Peek() == QLatin1Char('0') && (Peek(1) == QLatin1Char('d') || Peek(1) == QLatin1Char('D'))) {
        // mid() stops at the end of the text, so a literal cut short shows up as fewer than 8
        // characters.
        const QStringView digits = m_text.mid(m_pos + 2, 8);
        bool allDigits = digits.size() == 8;
        for (QChar d : digits) allDigits = allDigits && IsDigit(d);
        m_pos += 2 + digits.size();
        const QDate date = QDate::fromString(digits.toString(), QStringLiteral("yyyyMMdd"));
        // The last test rejects a literal that runs on, such as 0d202401155, instead of splitting
        // off the extra digit.
        if (!allDigits || !date.isValid() || (m_pos < m_text.size() && IsNameChar(Peek()))) {
            return ErrorAt(start, QStringLiteral("Invalid date literal"));
        }
        Token t = Simple(TokenKind::kDate, start);
        t.date = date;
        return t;
    }
    while (IsDigit(Peek())) ++m_pos;
    // A point belongs to the number unless it opens a dotted word: "1.AND." is 1 .AND.
    if (Peek() == QLatin1Char('.') && (IsDigit(Peek(1)) || !DotWordAt(m_text, m_pos))) {
        ++m_pos;
        while (IsDigit(Peek())) ++m_pos;
    }
    Token t = Simple(TokenKind::kNumber, start);
    t.number = ReadNumber(m_text.mid(start, m_pos - start));
    return t;
}

// There are no escapes: the string ends at the first closing character. Text containing one kind
// of quote has to use another delimiter, as in "it's".
core::Result<Token> ExpressionLexer::LexString(int start, QChar close) {
    const qsizetype end = m_text.indexOf(close, m_pos + 1);
    if (end < 0) return ErrorAt(start, QStringLiteral("Unclosed string"));
    Token t = Simple(TokenKind::kString, start);
    t.text = m_text.mid(m_pos + 1, end - m_pos - 1).toString();
    m_pos = end + 1;
    return t;
}

core::Result<Token> ExpressionLexer::LexBraceDate(int start) {
    // {^YYYY-MM-DD} (or with '/'); {} or {^} is the empty date.
    const qsizetype end = m_text.indexOf(QLatin1Char('}'), m_pos);
    if (end < 0) return ErrorAt(start, QStringLiteral("Unclosed date literal"));
    QString inner = m_text.mid(m_pos + 1, end - m_pos - 1).toString().trimmed();
    m_pos = end + 1;
    Token t = Simple(TokenKind::kDate, start);
    // The token's date is still the default, null QDate, which stands for the empty date.
    if (inner.isEmpty() || inner == QLatin1String("^")) return t;
    // Only the year-first form with '^' is read, so {01/02/2024} is an error.
    if (!inner.startsWith(QLatin1Char('^'))) {
        return ErrorAt(start, QStringLiteral("Invalid date literal"));
    }
    // {^2024/1/5} becomes 2024-1-5, and the format accepts months and days without a leading zero.
    inner = inner.mid(1).trimmed().replace(QLatin1Char('/'), QLatin1Char('-'));
    t.date = QDate::fromString(inner, QStringLiteral("yyyy-M-d"));
    if (!t.date.isValid()) return ErrorAt(start, QStringLiteral("Invalid date literal"));
    return t;
}

// A point that opens no dotted word becomes kDot, which the parser uses between alias and field.
core::Result<Token> ExpressionLexer::LexDotWord(int start) {
    const DotWord* w = DotWordAt(m_text, m_pos);
    if (!w) {
        ++m_pos;
        return Simple(TokenKind::kDot, start);
    }
    // Skips the word and both its points: 5 characters for ".AND.".
    m_pos += qsizetype(std::char_traits<char>::length(w->word)) + 2;
    Token t = Simple(w->kind, start);
    t.logic = w->logic;
    return t;
}

// Keeps the spelling as typed and knows no keywords; the parser picks out IIF, RECNO and the like,
// ignoring case.
Token ExpressionLexer::LexName(int start) {
    while (IsNameChar(Peek())) ++m_pos;
    Token t = Simple(TokenKind::kName, start);
    t.text = m_text.mid(start, m_pos - start).toString();
    return t;
}

}  // namespace xbase
