#pragma once

#include <optional>

#include <QString>
#include <gtest/gtest.h>

#include "platform/xbase/expression.h"

namespace testing_support {

// Compiles and evaluates an expression that reads no table (literals and functions only), as
// report files call the program's functions; a compile or evaluation error fails the test
// and gives nil.
inline xbase::Value EvaluateConstant(const QString& text) {
    struct NoFields : xbase::Binder {
        std::optional<xbase::FieldRef> Resolve(QStringView, QStringView) const override {
            return std::nullopt;
        }
    };
    struct NoTable : xbase::EvalContext {
        xbase::Value FieldValue(xbase::FieldRef) override { return {}; }
        int64_t RecNo(int) override { return 0; }
        bool Deleted(int) override { return false; }
    };
    const NoFields binder;
    NoTable ctx;
    auto expr = xbase::Expression::Compile(text, &binder);
    if (!expr.ok()) {
        ADD_FAILURE() << text.toStdString() << ": " << expr.status().message().toStdString();
        return {};
    }
    auto value = expr->Evaluate(ctx);
    if (!value.ok()) {
        ADD_FAILURE() << text.toStdString() << ": " << value.status().message().toStdString();
        return {};
    }
    return *value;
}

}  // namespace testing_support
