#pragma once
#include "compiler/context.h"

namespace driver {

// One compilation of the source named in the options; the caller
// terminates the run after it.
void run_compilation(compiler::Context& cx);

// The steps that a compilation and a check share: the main source opened
// and named, and the steps after the last token, in their order.
void open_main_source(compiler::Context& cx);
void finish_top_level(compiler::Context& cx);

}  // namespace driver
