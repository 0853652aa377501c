#include "interface/body_bindings.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "codegen/line_table.h"
#include "file_format/key_table_layout.h"
#include "interface/key_trees.h"

namespace interface {
namespace {

constexpr int one_byte_commands = 144;  // codes 0..143 are their own opcode

}  // namespace

BodyBinding reduce_body(codegen::CodeBufferState& buffer, codegen::FixupState& fixups, codegen::LineTableState& lines,
                        std::int32_t start) {
  const std::int32_t size = codegen::write_position(buffer) - start;
  // A command byte and RET.
  if (size == 2 && codegen::code_byte(buffer, start) < one_byte_commands) {
    const BodyBinding binding{static_cast<std::uint32_t>(codegen::code_byte(buffer, start)), 0};
    remove_body(buffer, fixups, lines, start);
    return binding;
  }
  // CALL, the procedure's place and RET; a place not yet known is a
  // pending label, negative as a word.
  if (size == 4 && codegen::code_byte(buffer, start) == codegen::op::CALL) {
    const std::uint32_t target = codegen::code_byte(buffer, start + 1) + 256u * codegen::code_byte(buffer, start + 2);
    if (target < 0x8000) {
      remove_body(buffer, fixups, lines, start);
      return {target + file_format::first_code_value, 0};
    }
  }
  return {static_cast<std::uint32_t>(start) + file_format::first_code_value, size};
}

void remove_body(codegen::CodeBufferState& buffer, codegen::FixupState& fixups, codegen::LineTableState& lines,
                 std::int32_t start) {
  codegen::discard_references(fixups, start, codegen::write_position(buffer));
  codegen::drop_line_items_from(lines, start);
  codegen::truncate(buffer, start);
}

}  // namespace interface
