#pragma once
// Help and data definitions: named blocks of text lines stored compressed
// in the code. A help definition is shown in a window and begins with the
// menu header layout and its title; a data definition is its lines alone.
//   help:  10-byte header (byte 0 is 0; flags 0x0040 no x, 0x0080 no y;
//          byte 3 the height, byte 4 the width; x, y), title length and
//          title, then the compressed lines (none without lines)
//   data:  the compressed lines, or nothing without lines
// The help definition named KeyAssignments is the one an installed
// interface shows its key assignments with: the offset of its compressed
// lines goes into the configuration area.
#include "compiler/context.h"
#include <cstdint>

namespace compiler {

struct HelpDefinitionsState {
  // Code offset of KeyAssignments' compressed lines; -1 without one.
  std::int32_t key_assignments_offset = -1;
};

// At "helpdef" or "datadef".
void compile_help_or_data_definition(Context& cx);

}  // namespace compiler
