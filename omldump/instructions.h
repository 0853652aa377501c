#pragma once
// One instruction of the byte code, decoded at a code offset with the
// compiler's instruction table: built-in commands (bytes 0 to 143, and the
// prefixes 248 to 255 with a low byte), and the instructions 144 to 247 with
// their operands.
#include "codegen/instruction_table.h"
#include "omldump/byte_view.h"

#include <cstdint>
#include <string_view>

namespace omldump {

enum class DecodeStatus {
  ok,
  unknown_opcode,  // a byte that no instruction has
  cut_short,       // the operands run past the end of the code
};

struct Instruction {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  int opcode = 0;
  const codegen::InstructionRow* row = nullptr;  // nullptr for a command
  int command = -1;                               // the command code of a command
  std::int32_t operand = 0;                       // the first operand, signed as its layout says
  std::int32_t second_operand = 0;                // the capacity byte of PUSHTEMP and PUSHTEMPMAX
  std::string_view text;                          // the characters of LDSTR

  bool is_command() const { return row == nullptr; }
  codegen::Operands operands() const { return row ? row->operands : codegen::Operands::none; }
  bool is_jump() const {
    return operands() == codegen::Operands::jump_byte || operands() == codegen::Operands::jump_word;
  }
  // A jump's target: displacements count from the operand's position.
  std::int64_t jump_target() const { return static_cast<std::int64_t>(offset) + 1 + operand; }
  std::uint32_t end() const { return offset + length; }
};

struct Decoded {
  DecodeStatus status = DecodeStatus::ok;
  Instruction instruction;
};

Decoded decode_instruction(ByteView code, std::uint32_t offset);

}  // namespace omldump
