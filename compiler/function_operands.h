#pragma once
// The operands written like function calls of the language itself: each
// starts at its keyword and ends after its closing parenthesis.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

namespace compiler {

void keyname_operand(Context& cx, ExpressionDescriptor& d);
void iif_operand(Context& cx, ExpressionDescriptor& d);
void color_operand(Context& cx, ExpressionDescriptor& d);
void abs_operand(Context& cx, ExpressionDescriptor& d);
void defined_operand(Context& cx, ExpressionDescriptor& d);
void chr_operand(Context& cx, ExpressionDescriptor& d);
void asc_operand(Context& cx, ExpressionDescriptor& d);
void length_operand(Context& cx, ExpressionDescriptor& d);
void sizeof_operand(Context& cx, ExpressionDescriptor& d);
void str_operand(Context& cx, ExpressionDescriptor& d);
void min_max_operand(Context& cx, ExpressionDescriptor& d);

}  // namespace compiler
