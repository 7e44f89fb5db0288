/*
 * Compiles a text, checks its calls and evaluates it over named values. VariableBinder turns each
 * name into its position in ExpressionVariables, and VariableContext later reads the value at that
 * position, so both must work on the same unchanged set. Between the two steps ForbiddenCall walks
 * the compiled tree, and a refused call ends the work before Evaluate is reached.
 */
#include "data/read_only_expression.h"

#include <optional>

#include "platform/xbase/expression.h"
#include "platform/xbase/expression_node.h"

namespace {

// The program's own functions that only compute from their arguments and lists kept in memory.
const char* const kProgramFunctions[] = {"GETCATEGORIA", "VALOR",     "VALORF",
                                         "REDONDO",      "FCANTIDAD", "FCANTCARACTER"};

// A standard function is recognised by identity, not by name: the entry must be the very object
// FindStandardFunction returns. Another entry registered under a standard name is therefore
// refused, unless kProgramFunctions lists that name; those are matched by name alone.
bool IsAllowed(const xbase::FunctionEntry& entry) {
    if (xbase::FindStandardFunction(entry.name).get() == &entry) return true;
    for (const char* name : kProgramFunctions) {
        if (entry.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The first call in the tree to a function outside the allowed ones, or null.
const xbase::FunctionEntry* ForbiddenCall(const xbase::Expression::Node& node) {
    using Kind = xbase::Expression::Node::Kind;
    // The node is tested before its arguments, so of two nested forbidden calls the outer one is
    // reported. The pointer returned belongs to the tree and is valid only while the expression
    // lives.
    if (node.kind == Kind::kCall && node.function && !IsAllowed(*node.function)) {
        return node.function.get();
    }
    for (const auto& arg : node.args) {
        if (const xbase::FunctionEntry* found = ForbiddenCall(*arg)) return found;
    }
    return nullptr;
}

class VariableBinder : public xbase::Binder {
public:
    explicit VariableBinder(const ExpressionVariables& variables) : m_variables(variables) {}

    std::optional<xbase::FieldRef> Resolve(QStringView alias, QStringView name) const override {
        // Any alias makes the name unknown, even when a variable has that name. Only the first
        // unknown name is kept for the message.
        const int index = alias.isEmpty() ? m_variables.IndexOf(name) : -1;
        if (index < 0) {
            if (m_unknown.isEmpty()) {
                m_unknown = alias.isEmpty() ? name.toString()
                                            : alias.toString() + QStringLiteral("->") +
                                                  name.toString();
            }
            return std::nullopt;
        }
        return xbase::FieldRef{0, index};
    }

    const QString& unknown() const { return m_unknown; }

private:
    const ExpressionVariables& m_variables;
    // Mutable because Resolve is const in the interface, yet has to leave the name for
    // EvaluateReadOnly.
    mutable QString m_unknown;
};

class VariableContext : public xbase::EvalContext {
public:
    explicit VariableContext(const ExpressionVariables& variables) : m_variables(variables) {}
    // `ref.field` is the position Resolve stored. With no table behind the values, the record
    // number and deleted mark below are constants.
    xbase::Value FieldValue(xbase::FieldRef ref) override { return m_variables.At(ref.field); }
    int64_t RecNo(int) override { return 0; }
    bool Deleted(int) override { return false; }

private:
    const ExpressionVariables& m_variables;
};

}  // namespace

// Names and values are parallel lists, so they grow together. Replacing keeps the position and
// first spelling: Set("Total", 1), then Set("TOTAL", 2), leaves one entry "Total" with value 2.
void ExpressionVariables::Set(const QString& name, const xbase::Value& value) {
    const int index = IndexOf(name);
    if (index >= 0) {
        m_values[size_t(index)] = value;
        return;
    }
    m_names.append(name);
    m_values.push_back(value);
}

int ExpressionVariables::IndexOf(QStringView name) const {
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (QStringView(m_names[i]).compare(name, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

core::Result<xbase::Value> EvaluateReadOnly(const QString& text,
                                            const ExpressionVariables& variables) {
    VariableBinder binder(variables);
    core::Result<xbase::Expression> compiled = xbase::Expression::Compile(text, &binder);
    if (!compiled.ok()) {
        // Tested before the general status, so that the message names the unknown variable.
        if (!binder.unknown().isEmpty()) {
            return core::Status::InvalidArgument(
                       QStringLiteral("Unknown name %1").arg(binder.unknown()))
                .With({.fault = core::Fault::kBadExpression, .other = text});
        }
        return compiled.status();
    }
    if (compiled->root()) {
        if (const xbase::FunctionEntry* call = ForbiddenCall(*compiled->root())) {
            return core::Status::InvalidArgument(
                       QStringLiteral("Function %1 is not allowed here").arg(call->name))
                .With({.fault = core::Fault::kBadExpression, .other = text});
        }
    }
    VariableContext context(variables);
    return compiled->Evaluate(context);
}
