#pragma once
// One row per instruction opcode (144 to 247): its name and the layout of
// the operand bytes that follow it. Whoever reads compiled code (the
// inspector, the tests' runner) decodes instructions with these rows, so
// that the emitting code and every reader agree on how long an instruction
// is. Bytes 0 to 143 are built-in commands and 248 to 255 command prefixes
// (instructions.h); the bytes between 144 and 247 without a row are never
// emitted.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace codegen {

// What the operand bytes of an instruction hold. Words and longs are
// little-endian; "signed" operands are two's complement.
enum class Operands : std::uint8_t {
  none,
  literal_byte,     // signed byte: a value
  literal_word,     // signed word: a value (also a block address)
  literal_long,     // long: a value
  local_byte,       // signed byte: a frame offset
  local_word,       // signed word: a frame offset
  global_byte,      // byte: a code position 0 to 255
  global_word,      // word: a code position
  parameter_bytes,  // word: size of the parameter area (PARMS)
  frame_size,       // word: size of the frame (ENTER)
  procedure,        // word: code position of a macro procedure
  external,         // word: code position of an external procedure's entry
  menu,             // word: code position of a menu record
  jump_byte,        // signed byte: displacement from the operand's position
  jump_word,        // signed word: displacement from the operand's position
  temporary,        // word: frame offset; byte: capacity
  string_literal,   // word: length n; then n characters
  capacity,         // byte: a string capacity
  setting,          // byte: an editor setting number
  bound,            // word: INDEX bound
};

struct InstructionRow {
  int opcode = 0;
  std::string_view name;
  Operands operands = Operands::none;
};

// The rows in opcode order.
std::span<const InstructionRow> instruction_rows();

// The row of the opcode, or nullptr for a command byte, a command prefix or
// a byte that is never emitted.
const InstructionRow* instruction_row(int opcode);

// Bytes after the opcode; for a string literal only its length word (the
// characters follow).
std::size_t fixed_operand_bytes(Operands operands);

}  // namespace codegen
