#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include <QString>
#include <QStringView>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

// The one expression language of the program, used by index keys, filters and reports:
// field names and alias->field / alias.field, literals, operators, IIF and the standard
// functions, plus functions the program registers (VALOR, REDONDO...). Expressions only read
// data. Parse once with Compile, evaluate many times.
namespace xbase {

// A field reference resolved when the expression is compiled: which table (an index into
// the caller's list of bound tables) and which field (0-based position).
struct FieldRef {
    int table = 0;
    int field = -1;
};

// Resolves names while compiling. An empty alias means the current (first) table.
class Binder {
public:
    virtual ~Binder() = default;
    // The field named `field` of the table called `alias`, or nullopt when there is none.
    virtual std::optional<FieldRef> Resolve(QStringView alias, QStringView field) const = 0;
};

// Supplies values while evaluating.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual Value FieldValue(FieldRef ref) = 0;
    // RecNo() and Deleted() of the current table (`table` 0) or a bound one.
    virtual int64_t RecNo(int table) = 0;
    virtual bool Deleted(int table) = 0;
};

class Expression {
public:
    // Parses `text`. Names that `binder` resolves become field reads; other bare names are an
    // error ("unknown field"). A malformed text gives InvalidArgument with the position.
    static core::Result<Expression> Compile(const QString& text, const Binder* binder);

    Expression() = default;

    core::Result<Value> Evaluate(EvalContext& ctx) const;

    // The text as given (kept verbatim: index tags store it so).
    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_root == nullptr; }

    struct Node;  // the parsed tree; defined in expression_node.h
    // The parsed tree, for code that compiles common shapes further (index keys); null when
    // empty.
    const Node* root() const { return m_root.get(); }

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
};

// A function callable from expressions: receives its evaluated arguments.
using Function = std::function<core::Result<Value>(std::span<const Value> args)>;

// Registers (or replaces) the function `name` (case-insensitive) taking between `minArgs`
// and `maxArgs` arguments. The standard functions are registered on first use; the program
// adds its own at start.
void RegisterFunction(const QString& name, int minArgs, int maxArgs, Function fn);
bool HasFunction(const QString& name);

}  // namespace xbase
