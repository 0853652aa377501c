#pragma once
// A body compiled for a key, a command-map entry or a menu item, reduced to
// what the editor runs for it: a body that is exactly one built-in command
// without arguments becomes that command's number, one that is exactly a
// call of a procedure whose place is known becomes 256 plus that place;
// either way its code goes again. Any other body stays and is run at its
// own place.
#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"

#include <cstdint>

namespace interface {

struct BodyBinding {
  std::uint32_t value = 0;
  std::int32_t body_size = 0;  // bytes that stayed in the code; 0 when the body went
};

// The body runs from start to the write position and has been closed.
BodyBinding reduce_body(codegen::CodeBufferState& buffer, codegen::FixupState& fixups, codegen::LineTableState& lines,
                        std::int32_t start);

// Sets the code back to start, with the references and debugger lines of
// what is thrown away.
void remove_body(codegen::CodeBufferState& buffer, codegen::FixupState& fixups, codegen::LineTableState& lines,
                 std::int32_t start);

}  // namespace interface
