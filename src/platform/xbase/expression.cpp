/*
 * Compiles expression text into a tree and evaluates that tree against a context. Compile leaves
 * the work to ExpressionParser and keeps the root in a shared pointer to const, so copies of an
 * Expression share one tree. Evaluate creates a short-lived Evaluator that walks the tree
 * recursively, each step writing its result to `out` and returning false on failure. The first
 * failure ends the walk, and its status travels back through m_error.
 */
#include "platform/xbase/expression.h"

#include <array>
#include <vector>

#include "platform/xbase/expression_node.h"
#include "platform/xbase/expression_parser.h"

namespace xbase {
namespace {

using Node = Expression::Node;
using Kind = Node::Kind;

// Arguments of most calls fit here, so a call allocates nothing for them.
constexpr size_t kInlineArgs = 8;

// Serves one evaluation. It holds references to the text and the context, so it must not outlive
// the call that created it.
class Evaluator {
public:
    Evaluator(const QString& text, EvalContext& ctx) : m_text(text), m_ctx(ctx) {}

    // When this returns false, `out` is not a result and error() holds the reason.
    bool Eval(const Node& node, Value& out);
    const core::Status& error() const { return m_error; }

private:
    bool Fail(const Node& node, const QString& what);
    bool EvalLogic(const Node& node, bool& out, const char* what);
    bool EvalCall(const Node& node, Value& out);
    bool CallWith(const Node& node, std::span<Value> args, Value& out);

    const QString& m_text;
    EvalContext& m_ctx;
    core::Status m_error;
};

// Returns false so that callers can report and leave in one statement. Node positions count from
// 0, the reported ones from 1.
bool Evaluator::Fail(const Node& node, const QString& what) {
    m_error =
        core::Status::InvalidArgument(
            QStringLiteral("%1 at position %2 of \"%3\"").arg(what).arg(node.pos + 1).arg(m_text))
            .With({.fault = core::Fault::kBadExpression, .offset = node.pos + 1, .other = m_text});
    return false;
}

// Numbers and strings are not converted to logical values; they are an error. `what` names the
// operator for the message.
bool Evaluator::EvalLogic(const Node& node, bool& out, const char* what) {
    Value v;
    if (!Eval(node, v)) return false;
    if (!v.isLogic()) {
        return Fail(node, QStringLiteral("%1 needs a logical value, not %2")
                              .arg(QLatin1String(what), QChar::fromLatin1(v.typeLetter())));
    }
    out = v.logic();
    return true;
}

// Evaluates the arguments from left to right into `args`, which must be as long as node.args. The
// function is not called if one of them fails, and its own error is reported again with its name
// and the position of the call.
bool Evaluator::CallWith(const Node& node, std::span<Value> args, Value& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (!Eval(*node.args[i], args[i])) return false;
    }
    core::Result<Value> r = node.function->fn(std::span<const Value>(args.data(), args.size()));
    if (!r.ok()) return Fail(node, node.function->name + QStringLiteral(": ") + r.status().message());
    out = std::move(r).value();
    return true;
}

bool Evaluator::EvalCall(const Node& node, Value& out) {
    // The parser has already checked the argument count, so only the storage is chosen here: the
    // stack for up to 8 values, the heap for more.
    if (node.args.size() <= kInlineArgs) {
        std::array<Value, kInlineArgs> args;
        return CallWith(node, std::span<Value>(args.data(), node.args.size()), out);
    }
    std::vector<Value> args(node.args.size());
    return CallWith(node, args, out);
}

bool Evaluator::Eval(const Node& node, Value& out) {
    switch (node.kind) {
        case Kind::kConstant: out = node.constant; return true;
        case Kind::kField: out = m_ctx.FieldValue(node.field); return true;
        case Kind::kNegate:
        case Kind::kPlus: {
            Value v;
            if (!Eval(*node.args[0], v)) return false;
            if (!v.isNumber()) {
                return Fail(node, QStringLiteral("Type mismatch for unary '%1' (%2)")
                                      .arg(QLatin1Char(node.kind == Kind::kNegate ? '-' : '+'))
                                      .arg(QChar::fromLatin1(v.typeLetter())));
            }
            out = node.kind == Kind::kNegate ? Value(-v.number()) : v;
            return true;
        }
        case Kind::kNot: {
            bool b = false;
            if (!EvalLogic(*node.args[0], b, ".NOT.")) return false;
            out = Value(!b);
            return true;
        }
        case Kind::kAnd:
        case Kind::kOr: {
            const bool isAnd = node.kind == Kind::kAnd;
            const char* what = isAnd ? ".AND." : ".OR.";
            bool b = false;
            if (!EvalLogic(*node.args[0], b, what)) return false;
            // The right side matters only if the left has not settled the result: true for .AND.,
            // false for .OR. Otherwise `b` is already the answer, and a type error on the right
            // goes unnoticed.
            if (b == isAnd && !EvalLogic(*node.args[1], b, what)) return false;
            out = Value(b);
            return true;
        }
        case Kind::kBinary: {
            Value left;
            Value right;
            // Unlike .AND. and .OR., these operators need both sides, evaluated left first.
            if (!Eval(*node.args[0], left) || !Eval(*node.args[1], right)) return false;
            QString message;
            if (!ApplyBinary(node.op, left, right, out, message)) return Fail(node, message);
            return true;
        }
        case Kind::kIif: {
            bool b = false;
            if (!EvalLogic(*node.args[0], b, "IIF")) return false;
            // The other branch is not evaluated, so an error in it does not surface.
            return Eval(*node.args[b ? 1 : 2], out);
        }
        case Kind::kCall: return EvalCall(node, out);
        case Kind::kRecNo: out = Value(qint64(m_ctx.RecNo(node.field.table))); return true;
        case Kind::kDeleted: out = Value(m_ctx.Deleted(node.field.table)); return true;
    }
    // Every case above returns, so this is reached only by a kind outside the list.
    return Fail(node, QStringLiteral("Unknown node"));
}

}  // namespace

// Names are bound to table and field numbers here, so a context passed to Evaluate must number
// them as `binder` did. The binder itself is not kept in the Expression.
core::Result<Expression> Expression::Compile(const QString& text, const Binder* binder) {
    ExpressionParser parser(text, binder);
    auto root = parser.Parse();
    if (!root.ok()) return root.status();
    Expression e;
    e.m_text = text;
    e.m_root = std::shared_ptr<const Node>(std::move(root).value());
    return e;
}

core::Result<Value> Expression::Evaluate(EvalContext& ctx) const {
    // A default-constructed Expression has no tree.
    if (!m_root) {
        return core::Status::InvalidArgument(QStringLiteral("Empty expression"))
            .With({.fault = core::Fault::kBadExpression});
    }
    Evaluator evaluator(m_text, ctx);
    Value out;
    if (!evaluator.Eval(*m_root, out)) return evaluator.error();
    return out;
}

}  // namespace xbase
