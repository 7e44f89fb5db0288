/*
 * Builds the expression tree by recursive descent, with one method per level of precedence from
 * ParseOr, the loosest, down to ParsePrimary. m_token holds the one token of lookahead: a level
 * starts with its first token there and, on success, leaves the first token it did not use. A null
 * node or false means failure, with the reason in m_error. Fields and functions are looked up
 * while parsing, so unknown names fail here and not during evaluation. Both the parser's recursion
 * and the height of the tree are limited.
 */
#include "platform/xbase/expression_parser.h"

#include <algorithm>

namespace xbase {
namespace {

using Kind = Expression::Node::Kind;

// Sets `op` only when it returns true.
bool RelationalOp(TokenKind kind, BinaryOp& op) {
    switch (kind) {
        case TokenKind::kEqual: op = BinaryOp::kEqual; return true;
        case TokenKind::kExactEqual: op = BinaryOp::kExactEqual; return true;
        case TokenKind::kNotEqual: op = BinaryOp::kNotEqual; return true;
        case TokenKind::kLess: op = BinaryOp::kLess; return true;
        case TokenKind::kLessEqual: op = BinaryOp::kLessEqual; return true;
        case TokenKind::kGreater: op = BinaryOp::kGreater; return true;
        case TokenKind::kGreaterEqual: op = BinaryOp::kGreaterEqual; return true;
        case TokenKind::kContains: op = BinaryOp::kContains; return true;
        default: return false;
    }
}

bool Is(const QString& name, const char* word) {
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Guards one level of recursion of the parser.
class NestingGuard {
public:
    // Counts up here and down in the destructor, so each early return of a parse method restores
    // the count.
    explicit NestingGuard(int& nesting) : m_nesting(++nesting) {}
    ~NestingGuard() { --m_nesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    bool tooDeep() const { return m_nesting > ExpressionParser::kMaxNesting; }

private:
    int& m_nesting;
};

}  // namespace

// The lexer keeps a view of `text`, so the caller's string must outlive the parser.
ExpressionParser::ExpressionParser(const QString& text, const Binder* binder)
    : m_text(text), m_binder(binder), m_lexer(text) {}

// Loads the first token, parses one expression and requires the text to end there. Call it once
// per parser, because the lexer does not rewind.
core::Result<std::unique_ptr<Expression::Node>> ExpressionParser::Parse() {
    if (!Advance()) return m_error;
    if (m_token.kind == TokenKind::kEnd) {
        return core::Status::InvalidArgument(QStringLiteral("Empty expression"))
            .With({.fault = core::Fault::kBadExpression});
    }
    NodePtr root = ParseOr();
    if (!root) return m_error;
    // Something is left after a complete expression, as the second name in "A B" or the bracket in
    // "A)".
    if (m_token.kind != TokenKind::kEnd) {
        Fail(m_token.pos, QStringLiteral("Unexpected text"));
        return m_error;
    }
    return root;
}

// On failure m_token still holds the previous token, so callers must stop instead of looking at
// it.
bool ExpressionParser::Advance() {
    auto next = m_lexer.Next();
    if (!next.ok()) {
        m_error = next.status();
        return false;
    }
    m_token = std::move(next).value();
    return true;
}

ExpressionParser::NodePtr ExpressionParser::Fail(int pos, const QString& what) {
    // The first error wins: a precise message from the lexer or a deeper level is not replaced by
    // a vaguer one on the way out. The null result lets parse methods return this call directly.
    if (m_error.ok()) {
        m_error =
            core::Status::InvalidArgument(
                QStringLiteral("%1 at position %2 of \"%3\"").arg(what).arg(pos + 1).arg(m_text))
                .With({.fault = core::Fault::kBadExpression, .offset = pos + 1, .other = m_text});
    }
    return nullptr;
}

// Checks the current token and also steps past it.
bool ExpressionParser::Expect(TokenKind kind, const char* what) {
    if (m_token.kind != kind) {
        Fail(m_token.pos, QStringLiteral("Expected %1").arg(QLatin1String(what)));
        return false;
    }
    return Advance();
}

// Call it once the arguments are in place, as it takes the greatest of their depths plus 1: leaves
// have 1, A + B has 2, A + B + C has 3. Long flat chains grow the tree to the left without nesting
// the parser, so NestingGuard does not see them, yet the evaluator recurses through each level.
// This limit covers them.
bool ExpressionParser::SetDepth(Expression::Node& node) {
    int depth = 0;
    for (const auto& arg : node.args) depth = std::max(depth, arg->depth);
    node.depth = depth + 1;
    if (node.depth > kMaxDepth) {
        Fail(node.pos, QStringLiteral("Expression too complex"));
        return false;
    }
    return true;
}

ExpressionParser::NodePtr ExpressionParser::MakeBinary(Kind kind, BinaryOp op, int pos,
                                                       NodePtr left, NodePtr right) {
    // Accepting null operands lets callers pass parse results straight in; the error is already
    // recorded.
    if (!left || !right) return nullptr;
    auto node = std::make_unique<Expression::Node>();
    node->kind = kind;
    node->op = op;
    node->pos = pos;
    node->args.push_back(std::move(left));
    node->args.push_back(std::move(right));
    return SetDepth(*node) ? std::move(node) : nullptr;
}

ExpressionParser::NodePtr ExpressionParser::MakeUnary(Kind kind, int pos, NodePtr operand) {
    if (!operand) return nullptr;
    // A negative number literal is a constant.
    if (kind == Kind::kNegate && operand->kind == Kind::kConstant && operand->constant.isNumber()) {
        // Folds the sign into the constant, so "-5" is a single leaf placed at the sign. In "- -5"
        // the inner call gives -5 and the outer one turns it back to 5.
        operand->constant = Value(-operand->constant.number());
        operand->pos = pos;
        return operand;
    }
    auto node = std::make_unique<Expression::Node>();
    node->kind = kind;
    node->pos = pos;
    node->args.push_back(std::move(operand));
    return SetDepth(*node) ? std::move(node) : nullptr;
}

// .AND. binds tighter, so A .OR. B .AND. C groups as A .OR. (B .AND. C). The loop makes equal
// operators group to the left.
ExpressionParser::NodePtr ExpressionParser::ParseOr() {
    NodePtr left = ParseAnd();
    while (left && m_token.kind == TokenKind::kOr) {
        const int pos = m_token.pos;
        if (!Advance()) return nullptr;
        // kAdd only fills the parameter; the evaluator does not read `op` for .OR. and .AND.
        // nodes.
        left = MakeBinary(Kind::kOr, BinaryOp::kAdd, pos, std::move(left), ParseAnd());
    }
    return left;
}

ExpressionParser::NodePtr ExpressionParser::ParseAnd() {
    NodePtr left = ParseNot();
    while (left && m_token.kind == TokenKind::kAnd) {
        const int pos = m_token.pos;
        if (!Advance()) return nullptr;
        left = MakeBinary(Kind::kAnd, BinaryOp::kAdd, pos, std::move(left), ParseNot());
    }
    return left;
}

// Binds looser than comparisons, so .NOT. A = B means .NOT. (A = B).
ExpressionParser::NodePtr ExpressionParser::ParseNot() {
    if (m_token.kind != TokenKind::kNot) return ParseRelational();
    // Repeated .NOT. recurses without passing through ParsePrimary first, so it needs its own
    // guard.
    NestingGuard guard(m_nesting);
    if (guard.tooDeep()) return Fail(m_token.pos, QStringLiteral("Expression too complex"));
    const int pos = m_token.pos;
    if (!Advance()) return nullptr;
    return MakeUnary(Kind::kNot, pos, ParseNot());
}

// Comparisons can be chained and group to the left: A = B = C compares the result of A = B with C.
ExpressionParser::NodePtr ExpressionParser::ParseRelational() {
    NodePtr left = ParseAdditive();
    BinaryOp op;
    while (left && RelationalOp(m_token.kind, op)) {
        const int pos = m_token.pos;
        if (!Advance()) return nullptr;
        left = MakeBinary(Kind::kBinary, op, pos, std::move(left), ParseAdditive());
    }
    return left;
}

ExpressionParser::NodePtr ExpressionParser::ParseAdditive() {
    NodePtr left = ParseMultiplicative();
    // Looping instead of recursing on the right gives left grouping: 10 - 3 - 2 is (10 - 3) - 2 =
    // 5, not 9.
    while (left && (m_token.kind == TokenKind::kPlus || m_token.kind == TokenKind::kMinus)) {
        const BinaryOp op = m_token.kind == TokenKind::kPlus ? BinaryOp::kAdd : BinaryOp::kSubtract;
        const int pos = m_token.pos;
        if (!Advance()) return nullptr;
        left = MakeBinary(Kind::kBinary, op, pos, std::move(left), ParseMultiplicative());
    }
    return left;
}

// The three operators share one level, so 7 * 5 % 3 groups as (7 * 5) % 3.
ExpressionParser::NodePtr ExpressionParser::ParseMultiplicative() {
    NodePtr left = ParsePower();
    while (left) {
        BinaryOp op;
        if (m_token.kind == TokenKind::kStar) op = BinaryOp::kMultiply;
        else if (m_token.kind == TokenKind::kSlash) op = BinaryOp::kDivide;
        else if (m_token.kind == TokenKind::kPercent) op = BinaryOp::kModulo;
        else break;
        const int pos = m_token.pos;
        if (!Advance()) return nullptr;
        left = MakeBinary(Kind::kBinary, op, pos, std::move(left), ParsePower());
    }
    return left;
}

// Powers group to the left, so 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2. Operands come from ParseUnary, so a sign
// binds tighter than the power: -2 ^ 2 is (-2) ^ 2, and 2 ^ -1 needs no parentheses.
ExpressionParser::NodePtr ExpressionParser::ParsePower() {
    NodePtr left = ParseUnary();
    while (left && m_token.kind == TokenKind::kPower) {
        const int pos = m_token.pos;
        if (!Advance()) return nullptr;
        left = MakeBinary(Kind::kBinary, BinaryOp::kPower, pos, std::move(left), ParseUnary());
    }
    return left;
}

ExpressionParser::NodePtr ExpressionParser::ParseUnary() {
    if (m_token.kind != TokenKind::kMinus && m_token.kind != TokenKind::kPlus) {
        return ParsePrimary();
    }
    // A run of signs recurses here before reaching ParsePrimary, so it is counted as well.
    NestingGuard guard(m_nesting);
    if (guard.tooDeep()) return Fail(m_token.pos, QStringLiteral("Expression too complex"));
    const Kind kind = m_token.kind == TokenKind::kMinus ? Kind::kNegate : Kind::kPlus;
    const int pos = m_token.pos;
    if (!Advance()) return nullptr;
    return MakeUnary(kind, pos, ParseUnary());
}

ExpressionParser::NodePtr ExpressionParser::ParsePrimary() {
    // Parentheses and call arguments lead back to ParseOr and from there to this method, so
    // guarding it bounds both kinds of nesting.
    NestingGuard guard(m_nesting);
    if (guard.tooDeep()) return Fail(m_token.pos, QStringLiteral("Expression too complex"));
    auto constant = [&](Value v) -> NodePtr {
        auto node = std::make_unique<Expression::Node>();
        // Take the position before Advance replaces m_token. The node's kind is already kConstant
        // by default.
        node->pos = m_token.pos;
        node->constant = std::move(v);
        return Advance() ? std::move(node) : nullptr;
    };
    switch (m_token.kind) {
        case TokenKind::kNumber: return constant(Value(m_token.number));
        case TokenKind::kString: return constant(Value(m_token.text));
        case TokenKind::kDate: return constant(Value(m_token.date));
        case TokenKind::kLogic: return constant(Value(m_token.logic));
        case TokenKind::kName: return ParseName();
        case TokenKind::kLParen: {
            if (!Advance()) return nullptr;
            NodePtr inner = ParseOr();
            if (!inner || !Expect(TokenKind::kRParen, "')'")) return nullptr;
            // Parentheses leave no node of their own; the shape of the tree carries the grouping.
            return inner;
        }
        case TokenKind::kEnd: return Fail(m_token.pos, QStringLiteral("Unexpected end"));
        default: return Fail(m_token.pos, QStringLiteral("Unexpected operator"));
    }
}

ExpressionParser::NodePtr ExpressionParser::ParseName() {
    // A copy, because Advance overwrites m_token. The token after the name then decides between a
    // call, a qualified field and a bare field.
    const Token name = m_token;
    if (!Advance()) return nullptr;
    if (m_token.kind == TokenKind::kLParen) return ParseCall(name);
    if (m_token.kind == TokenKind::kArrow || m_token.kind == TokenKind::kDot) {
        if (!Advance()) return nullptr;
        if (m_token.kind != TokenKind::kName) return Fail(m_token.pos, QStringLiteral("Expected a field name"));
        const Token field = m_token;
        if (!Advance()) return nullptr;
        // FIELD->NAME names a field of the current table.
        const bool current = Is(name.text, "FIELD") || Is(name.text, "_FIELD");
        return ParseField(current ? QString() : name.text, field);
    }
    return ParseField(QString(), name);
}

// Without a binder no field resolves, so only expressions free of field names compile. Errors
// point at the field's name, not at its alias.
ExpressionParser::NodePtr ExpressionParser::ParseField(const QString& alias, const Token& field) {
    const std::optional<FieldRef> ref = m_binder ? m_binder->Resolve(alias, field.text)
                                                 : std::nullopt;
    if (!ref) {
        const QString shown = alias.isEmpty() ? field.text : alias + QStringLiteral("->") + field.text;
        return Fail(field.pos, QStringLiteral("Unknown field %1").arg(shown));
    }
    auto node = std::make_unique<Expression::Node>();
    node->kind = Kind::kField;
    node->pos = field.pos;
    node->field = *ref;
    return node;
}

// Starts with '(' as the current token and ends past the matching ')'. An empty list is accepted,
// but F(A,) is not: after a comma ParseOr must find an expression.
bool ExpressionParser::ParseArguments(std::vector<NodePtr>& args) {
    if (!Advance()) return false;  // the '('
    if (m_token.kind == TokenKind::kRParen) return Advance();
    while (true) {
        NodePtr arg = ParseOr();
        if (!arg) return false;
        args.push_back(std::move(arg));
        if (m_token.kind == TokenKind::kComma) {
            if (!Advance()) return false;
            continue;
        }
        return Expect(TokenKind::kRParen, "',' or ')'");
    }
}

ExpressionParser::NodePtr ExpressionParser::ParseCall(const Token& name) {
    auto node = std::make_unique<Expression::Node>();
    node->pos = name.pos;
    // The arguments are parsed before the name is looked up, so an error inside them is reported
    // ahead of an unknown function.
    if (!ParseArguments(node->args)) return nullptr;
    const int count = int(node->args.size());
    auto arity = [&](int minArgs, int maxArgs) -> bool {
        if (count >= minArgs && count <= maxArgs) return true;
        Fail(name.pos, QStringLiteral("Wrong number of arguments for %1").arg(name.text));
        return false;
    };
    // These names are matched before the function table, so a registered function of the same name
    // is not reached from here. They cannot be ordinary functions: IIF must leave one branch
    // unevaluated, and RECNO and DELETED need the context, while a function receives only its
    // argument values.
    if (Is(name.text, "IIF") || Is(name.text, "IF")) {
        if (!arity(3, 3)) return nullptr;
        node->kind = Kind::kIif;
    } else if (Is(name.text, "RECNO") || Is(name.text, "DELETED")) {
        if (!arity(0, 0)) return nullptr;
        node->kind = Is(name.text, "RECNO") ? Kind::kRecNo : Kind::kDeleted;
        // Table 0 is the current table; neither function takes an argument to choose another.
        node->field.table = 0;
    } else {
        // The node shares ownership of the entry, which therefore lives at least as long as the
        // tree.
        node->function = FindFunction(name.text);
        if (!node->function) return Fail(name.pos, QStringLiteral("Unknown function %1").arg(name.text));
        if (!arity(node->function->minArgs, node->function->maxArgs)) return nullptr;
        node->kind = Kind::kCall;
    }
    return SetDepth(*node) ? std::move(node) : nullptr;
}

}  // namespace xbase
