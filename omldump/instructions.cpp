/*
 * Decodes one byte-code instruction at a given code offset into an Instruction with its length,
 * operands and a decode status. decode_instruction first sorts the opcode byte into one of two
 * groups. Built-in command bytes go to decode_command, which yields a one- or two-byte command
 * number. Every other byte is looked up in the instruction table, whose operand layout decides how
 * many bytes follow and how first_operand reads and signs them. A string-literal operand also
 * takes as many text bytes as its first operand counts.
 */
#include "omldump/instructions.h"

#include "codegen/instructions.h"

namespace omldump {
namespace {

using codegen::Operands;

// Reinterpret the raw byte or word as two's complement, so 0xFF gives -1 and 0xFFFE gives -2.
std::int32_t signed_byte(std::uint8_t value) { return static_cast<std::int8_t>(value); }
std::int32_t signed_word(std::uint16_t value) { return static_cast<std::int16_t>(value); }

// Layouts whose first operand is a signed value. All others read as unsigned, so a procedure or
// global operand of 0xFFFF stays 65535.
bool is_signed(Operands operands) {
  switch (operands) {
    case Operands::literal_byte:
    case Operands::literal_word:
    case Operands::local_byte:
    case Operands::local_word:
    case Operands::jump_byte:
    case Operands::jump_word:
    case Operands::temporary: return true;
    default: return false;
  }
}

std::int32_t first_operand(ByteView code, std::uint32_t at, Operands operands) {
  // A temporary's operand is a word followed by a separate capacity byte, so only its first two
  // bytes are read here. Any width other than 1, 2 or 4 gives operand 0.
  const std::size_t width = operands == Operands::temporary ? 2 : codegen::fixed_operand_bytes(operands);
  switch (width) {
    case 1: return is_signed(operands) ? signed_byte(*code.byte(at)) : *code.byte(at);
    case 2: return is_signed(operands) ? signed_word(*code.word(at)) : *code.word(at);
    // Four-byte operands are taken as they are, without sign extension.
    case 4: return static_cast<std::int32_t>(*code.long_word(at));
    default: return 0;
  }
}

Decoded decode_command(ByteView code, std::uint32_t offset, int opcode) {
  Decoded decoded;
  Instruction& instruction = decoded.instruction;
  instruction.offset = offset;
  instruction.opcode = opcode;
  // Bytes below the first prefix are complete one-byte commands whose command number is the byte
  // itself.
  if (opcode < codegen::first_command_prefix) {
    instruction.length = 1;
    instruction.command = opcode;
    return decoded;
  }
  const std::optional<std::uint8_t> low = code.byte(offset + 1);
  // A prefix at the last code byte has no low byte, so the result keeps length 0 and is reported
  // as cut short.
  if (!low) {
    decoded.status = DecodeStatus::cut_short;
    return decoded;
  }
  instruction.length = 2;
  // Each prefix selects a page of 256 commands. The first prefix gives 256 plus the low byte, the
  // next gives 512 plus it, and so on.
  instruction.command = (opcode - (codegen::first_command_prefix - 1)) * 256 + *low;
  return decoded;
}

}  // namespace

Decoded decode_instruction(ByteView code, std::uint32_t offset) {
  Decoded decoded;
  const std::optional<std::uint8_t> opcode = code.byte(offset);
  if (!opcode) {
    decoded.status = DecodeStatus::cut_short;
    return decoded;
  }
  const codegen::InstructionRow* row = codegen::instruction_row(*opcode);
  // Commands bypass the table row even when one exists, so is_command stays true for them.
  const bool command_byte = *opcode < codegen::op::PUSHZERO || *opcode >= codegen::first_command_prefix;
  if (command_byte) return decode_command(code, offset, *opcode);
  Instruction& instruction = decoded.instruction;
  instruction.offset = offset;
  instruction.opcode = *opcode;
  // An unknown byte is reported with length 1 so a caller can step over it.
  if (!row) {
    decoded.status = DecodeStatus::unknown_opcode;
    instruction.length = 1;
    return decoded;
  }
  instruction.row = row;
  const std::uint32_t operand_at = offset + 1;
  std::size_t length = 1 + codegen::fixed_operand_bytes(row->operands);
  // The fixed operand bytes must all lie in the code before any of them is read. On failure the
  // length stays 0.
  if (!code.has(offset, length)) {
    decoded.status = DecodeStatus::cut_short;
    return decoded;
  }
  instruction.operand = first_operand(code, operand_at, row->operands);
  if (row->operands == Operands::temporary) instruction.second_operand = *code.byte(operand_at + 2);
  if (row->operands == Operands::string_literal) {
    // A string literal's first operand is its character count, read as unsigned 16 bits. The
    // characters follow the fixed operand bytes and count toward the length.
    const std::size_t characters = static_cast<std::uint16_t>(instruction.operand);
    if (!code.has(offset + length, characters)) {
      decoded.status = DecodeStatus::cut_short;
      return decoded;
    }
    instruction.text = code.text(offset + length, characters);
    length += characters;
  }
  instruction.length = static_cast<std::uint32_t>(length);
  return decoded;
}

}  // namespace omldump
