#pragma once
// Binary operators whose left side is a string or a character:
// concatenation chains and comparisons, folded when both sides are
// constant.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"
#include "compiler/operators.h"

#include <string_view>

namespace compiler {

// The left side's code has been emitted; the operator is the current token.
void apply_string_operator(Context& cx, const OperatorRow& row, ExpressionDescriptor& left);

// The comparison operator applied to two texts at compile time: 1 or 0.
std::int32_t compare_texts(int token, std::string_view left, std::string_view right);

}  // namespace compiler
