/*
 * Holds the one write policy shared by the table-bound grids of the process; it is null until one
 * is installed.
 */
#include "platform/grid/table_write_policy.h"

#include <utility>

namespace grid {

namespace {

TableWritePolicy* g_policy = nullptr;

}  // namespace

TableWritePolicy::~TableWritePolicy() = default;

TableWritePolicy* SetTableWritePolicy(TableWritePolicy* policy) {
    return std::exchange(g_policy, policy);
}

TableWritePolicy* CurrentTableWritePolicy() { return g_policy; }

}  // namespace grid
