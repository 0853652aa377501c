#pragma once
// The loops: while, loop, repeat, for and do ... times. Each keeps the
// targets of break and continue for its body and gives back the enclosing
// loop's when it ends, so loops nest freely.
#include "compiler/context.h"

namespace compiler {

// Each starts at its keyword and ends after its closing keyword (repeat:
// after the condition of until).
void compile_while_statement(Context& cx);
void compile_loop_statement(Context& cx);
void compile_repeat_statement(Context& cx);
void compile_for_statement(Context& cx);
void compile_do_statement(Context& cx);

}  // namespace compiler
