#pragma once

#include <memory>

#include <QString>

#include "platform/core/status.h"
#include "platform/xbase/expression_lexer.h"
#include "platform/xbase/expression_node.h"

namespace xbase {

// Recursive-descent parser from text to a tree of Expression::Node. Precedence, loosest
// first: .OR.; .AND.; .NOT.; the comparisons = == != <> # < <= > >= $; + -; * / %; ^ and **;
// unary + and -. Binary operators group from the left.
class ExpressionParser {
public:
    // Deepest tree and deepest nesting of parentheses, signs and .NOT. accepted; deeper texts
    // are an error instead of a deep recursion.
    static constexpr int kMaxDepth = 500;
    static constexpr int kMaxNesting = 100;

    ExpressionParser(const QString& text, const Binder* binder);

    // The whole text as one expression, or InvalidArgument naming the position.
    core::Result<std::unique_ptr<Expression::Node>> Parse();

private:
    using NodePtr = std::unique_ptr<Expression::Node>;

    NodePtr ParseOr();
    NodePtr ParseAnd();
    NodePtr ParseNot();
    NodePtr ParseRelational();
    NodePtr ParseAdditive();
    NodePtr ParseMultiplicative();
    NodePtr ParsePower();
    NodePtr ParseUnary();
    NodePtr ParsePrimary();
    NodePtr ParseName();
    NodePtr ParseCall(const Token& name);
    NodePtr ParseField(const QString& alias, const Token& field);
    bool ParseArguments(std::vector<NodePtr>& args);

    NodePtr MakeBinary(Expression::Node::Kind kind, BinaryOp op, int pos, NodePtr left,
                       NodePtr right);
    NodePtr MakeUnary(Expression::Node::Kind kind, int pos, NodePtr operand);
    bool SetDepth(Expression::Node& node);

    bool Advance();
    bool Expect(TokenKind kind, const char* what);
    NodePtr Fail(int pos, const QString& what);

    const QString& m_text;
    const Binder* m_binder;
    ExpressionLexer m_lexer;
    Token m_token;
    core::Status m_error;
    int m_nesting = 0;
};

}  // namespace xbase
