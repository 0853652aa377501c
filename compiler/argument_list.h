#pragma once
// The arguments of a call, read against the callee's parameter list: each
// one checked for the kind its parameter's type code asks, evaluated, and
// handed over by its parameter's passing code.
#include "compiler/context.h"
#include "symbols/symbol.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace compiler {

struct ArgumentList {
  std::string_view callee_name;  // an omitted SubStr length is 255
  int omissible = 0;             // trailing parameters that may be left out
  std::span<const symbols::Parameter> parameters;
};

// Compiles the arguments up to, not including, the closing parenthesis.
void compile_argument_list(Context& cx, const ArgumentList& list);

// What a call passes for a trailing argument it leaves out, by the
// parameter's type code: -1 where a procedure is asked for, 0 for a number
// (SubStr's length: 255) or a string variable, the empty string otherwise.
struct OmittedArgument {
  bool empty_string = false;
  std::int32_t value = 0;  // when it is no string
};
OmittedArgument omitted_argument(std::string_view callee_name, std::uint32_t type_code);

}  // namespace compiler
