#pragma once

#include <memory>
#include <vector>

#include "platform/xbase/expression.h"
#include "platform/xbase/function_table.h"
#include "platform/xbase/value_ops.h"

namespace xbase {

// One node of a compiled expression. Names are resolved when compiling: a field node holds
// its FieldRef and a call node its function entry, so evaluating looks nothing up.
struct Expression::Node {
    enum class Kind : unsigned char {
        kConstant,  // `constant`
        kField,     // `field`
        kNegate,    // -args[0]
        kPlus,      // +args[0] (a number)
        kNot,       // .NOT. args[0]
        kBinary,    // args[0] `op` args[1]
        kAnd,       // args[0] .AND. args[1], the right side only when needed
        kOr,        // args[0] .OR. args[1], likewise
        kIif,       // IIF(args[0], args[1], args[2]), only the chosen branch evaluated
        kCall,      // function(args...)
        kRecNo,     // RecNo() of table `field.table`
        kDeleted,   // Deleted() of table `field.table`
    };

    Kind kind = Kind::kConstant;
    BinaryOp op = BinaryOp::kAdd;
    int pos = 0;    // 0-based offset in the text, for messages
    int depth = 1;  // height of the subtree; bounded so that evaluation cannot run deep
    Value constant;
    FieldRef field;
    std::shared_ptr<const FunctionEntry> function;
    std::vector<std::unique_ptr<Node>> args;
};

}  // namespace xbase
