#pragma once
// Information for the editor's macro debugger (-v): the source files read,
// the code each procedure occupies, the variables each procedure has, and
// the code each source line produced, written after the code of the
// compiled macro file.
#include "compiler/context.h"
#include "output/compiled_image.h"

#include <cstdint>
#include <vector>

namespace output {

// The bytes that follow the code: a 50-byte header of kind 4, then records
// of a length byte and hexadecimal text; nothing without -v.
std::vector<std::uint8_t> debugger_information_bytes(const DebuggerRecords& records);

// The debugger information alone, in a file under the output name (which
// is completed first), unless an error has been counted: what the built-in
// macro source leaves out.
void write_debugger_information_file(compiler::Context& cx, const DebuggerRecords& records);

}  // namespace output
