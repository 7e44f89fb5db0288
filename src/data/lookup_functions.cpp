/*
 * Registers a wrapper that turns an expression's first argument into a number and answers with the
 * matching category description.
 */
#include "data/lookup_lists.h"
#include "platform/xbase/expression.h"

void RegisterLookupFunctions() {
    xbase::RegisterFunction(QStringLiteral("GETCATEGORIA"), 1, 1,
                            [](std::span<const xbase::Value> args) -> core::Result<xbase::Value> {
                                return xbase::Value(GETCATEGORIA(args[0].number()));
                            });
}
