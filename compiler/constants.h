#pragma once
// Named integer constants: constant a, b = 10, c numbers the names without
// a value on from the last one given.
#include "compiler/context.h"

#include <cstdint>

namespace compiler {

// Starts after "constant" and reads every name of the declaration. The
// names are global at top level and in key definitions, the body's own
// elsewhere.
void compile_constant_declaration(Context& cx);

// Constants, like #define names, are global at top level and in key
// definitions; inside the other bodies they are the body's own.
bool constants_declared_globally(Context& cx);

// The value after "=": a string literal of one character gives its code,
// anything else must be a constant expression.
std::int32_t constant_declaration_value(Context& cx);

// #define with the name as the current token: the name and its value
// declare an integer constant, global where constants are.
void compile_define_directive(Context& cx);

// Hands the preprocessor the constant expressions of #if and #warning and
// the declaration of #define; every compilation does it at its start.
void connect_preprocessor(Context& cx);

}  // namespace compiler
