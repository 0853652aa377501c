#pragma once
// The arguments of a call, read against the callee's parameter list: each
// one checked for the kind its parameter's type code asks, evaluated, and
// handed over by its parameter's passing code.
#include "symbols/symbol.h"

#include <span>
#include <string_view>

namespace compiler {

struct ArgumentList {
  std::string_view callee_name;  // an omitted SubStr length is 255
  int omissible = 0;             // trailing parameters that may be left out
  std::span<const symbols::Parameter> parameters;
};

// Compiles the arguments up to, not including, the closing parenthesis.
void compile_argument_list(const ArgumentList& list);

}  // namespace compiler
