#pragma once
// The start and the end of every code body (procedures, key assignments,
// command maps): the entry instructions, the frame size, the final return,
// the end of the local scope and the resolution of the body's jumps.
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "symbols/symbol.h"

#include <cstdint>
#include <string>

namespace compiler {

struct BodyState {
  std::int32_t start = 0;             // code position of the body's first byte
  std::int32_t parameter_bytes = 0;
  std::int32_t local_data_size = 0;   // declared locals
  std::int32_t length = 0;
  std::int32_t frame_size = 0;        // what ENTER reserves
  symbols::Symbol* procedure = nullptr;
  int start_token = 0;                // the token that began the latest body
};

// PARMS (when there are parameters) and ENTER with a frame size to be
// patched at the end.
void start_body(Context& cx, std::int32_t parameter_bytes);

// "end", then the declaration's name again when it follows on the same line
// (fatal 336 "identifier '%s' expected" for another name); returns where
// "end" stood. Procedures, key definitions, command maps, menus, help and
// data definitions all close this way.
diagnostics::SourcePosition read_end_and_name(Context& cx, const std::string& name);

// Closes the body; in a procedure body "end" and an optional repeat of the
// name on the same line are read first.
void end_body(Context& cx, std::uint32_t result_type, const std::string& name);

}  // namespace compiler
