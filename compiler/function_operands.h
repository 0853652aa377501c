#pragma once
// The operands written like function calls of the language itself: each
// starts at its keyword and ends after its closing parenthesis.
#include "compiler/expression_descriptor.h"

namespace compiler {

void keyname_operand(ExpressionDescriptor& d);
void iif_operand(ExpressionDescriptor& d);
void color_operand(ExpressionDescriptor& d);
void abs_operand(ExpressionDescriptor& d);
void defined_operand(ExpressionDescriptor& d);
void chr_operand(ExpressionDescriptor& d);
void asc_operand(ExpressionDescriptor& d);
void length_operand(ExpressionDescriptor& d);
void sizeof_operand(ExpressionDescriptor& d);
void str_operand(ExpressionDescriptor& d);
void min_max_operand(ExpressionDescriptor& d);

}  // namespace compiler
