#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include "platform/core/status.h"

// Splits expression text into tokens. Knows the xBase spellings: strings in "", '' or [],
// numbers, date literals 0dYYYYMMDD and {^YYYY-MM-DD}, .T./.F./.Y./.N., the dotted words
// .AND. .OR. .NOT., and the operators.
namespace xbase {

enum class TokenKind {
    kEnd, kName, kNumber, kString, kDate, kLogic,
    kLParen, kRParen, kComma, kDot, kArrow,
    kPlus, kMinus, kStar, kSlash, kPercent, kPower,
    kEqual, kExactEqual, kNotEqual, kLess, kLessEqual, kGreater, kGreaterEqual, kContains,
    kAnd, kOr, kNot,
};

struct Token {
    TokenKind kind = TokenKind::kEnd;
    int pos = 0;          // 0-based offset in the text
    QString text;         // names and strings
    double number = 0.0;
    QDate date;
    bool logic = false;
};

class ExpressionLexer {
public:
    explicit ExpressionLexer(QStringView text) : m_text(text) {}

    // The next token; InvalidArgument naming the position on a character or literal that
    // cannot start a token (an unclosed string, a bad date literal, "&"...).
    core::Result<Token> Next();

private:
    QChar Peek(qsizetype offset = 0) const;
    core::Result<Token> LexNumber(int start);
    core::Result<Token> LexString(int start, QChar close);
    core::Result<Token> LexBraceDate(int start);
    core::Result<Token> LexDotWord(int start);
    Token LexName(int start);
    core::Status ErrorAt(int pos, const QString& what) const;

    QStringView m_text;
    qsizetype m_pos = 0;
};

}  // namespace xbase
