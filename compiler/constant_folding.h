#pragma once
// The value of a binary operator applied to two constants, computed the way
// the editor's interpreter computes it at run time: 32-bit two's complement.
#include <cstdint>

namespace compiler {

// Division by zero warns at the current token and gives 0; an operator
// that cannot be folded is an internal error.
std::int32_t fold_constants(int token, std::int32_t left, std::int32_t right);

}  // namespace compiler
