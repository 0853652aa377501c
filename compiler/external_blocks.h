#pragma once
// External library procedures: "dll" blocks name procedures exported by a
// library of the operating system, "binary" blocks hold machine code from a
// file or written as byte values. Each procedure of a block is a head
// without a body; the block's data lies in the code buffer, where the
// editor finds it, and calls go through EXTARGS and CALLEXT.
#include "compiler/context.h"

namespace compiler {

// At "dll": the library name, then procedure heads, each optionally with
// ":" and the name of its entry point, until "end".
void compile_dll_declaration(Context& cx);
// At "binary": an optional file whose bytes make the block, then procedure
// heads with their offsets; or, without a file, heads, byte values and
// global variables in any order, until "end".
void compile_binary_declaration(Context& cx);

}  // namespace compiler
