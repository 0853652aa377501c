/*
 * Holds the single growable-by-request byte buffer that code generation writes into, and the
 * emitters that append opcodes, operands, literals and strings in their shortest forms. Every
 * append goes through a room test against the capacity, so once the buffer is full later emits
 * report "Macro too long" and write nothing. emit_opcode records where each opcode starts; push,
 * unemit and the jump code rely on that marker to rewrite the last instruction. Patching, moving
 * and truncating work only on already written bytes and treat anything outside them as an internal
 * error.
 */
#include "codegen/code_buffer.h"

#include "codegen/instructions.h"
#include "diagnostics/diagnostics.h"

#include <cstring>
#include <new>

namespace codegen {
namespace {

// Once halving brings the request down to this size or below, allocation is given up.
constexpr std::size_t smallest_usable_request = 16;

// The buffer is not cleared: no byte is read before it is written, and an
// untouched page costs nothing.
std::unique_ptr<std::uint8_t[]> allocate(std::size_t size) {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
}

// Room is tested before anything is written, so a failed emit leaves the
// buffer unchanged.
bool make_room(const CodeBufferState& buffer, std::int32_t count) {
  if (has_room(buffer, count)) return true;
  report_code_full();
  return false;
}

// Writes little-endian in place without moving the write position; callers have already checked
// the range.
void put(CodeBufferState& buffer, std::int32_t position, std::uint32_t value, int byte_count) {
  for (int i = 0; i < byte_count; ++i)
    buffer.bytes[static_cast<std::size_t>(position + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Computed in 64 bits so position + count cannot overflow; a zero count at the write position
// itself is accepted.
bool within_written_code(const CodeBufferState& buffer, std::int64_t position, std::int64_t count) {
  return position >= 0 && count >= 0 && position + count <= buffer.write_position;
}

bool check_written_code(const CodeBufferState& buffer, std::int64_t position, std::int64_t count) {
  if (within_written_code(buffer, position, count)) return true;
  diagnostics::internal_error("Invalid code position");
  return false;
}

bool fits_signed_byte(std::int32_t value) { return value >= -128 && value <= 127; }

// Globals are code positions and take an unsigned byte; locals are frame
// offsets and take a signed one.
void access_integer_variable(CodeBufferState& buffer, std::int32_t offset, bool global, int global_short,
                             int global_long, int local_short, int local_long) {
  // For example a local at -4 or a global at 200 takes the short form, while a local at 200 needs
  // the long form with a two-byte operand.
  if (global ? offset <= 255 : fits_signed_byte(offset)) {
    emit_opcode(buffer, global ? global_short : local_short);
    emit_byte(buffer, offset);
  } else {
    emit_opcode(buffer, global ? global_long : local_long);
    emit_range_tested_word(buffer, offset);
  }
}

}  // namespace

void initialise_code_buffer(CodeBufferState& buffer) { initialise_code_buffer(buffer, allocate); }

void initialise_code_buffer(CodeBufferState& buffer, const BufferAllocator& allocate) {
  // Reset first so that, if every allocation fails, capacity stays 0 and each later emit reports
  // the buffer full instead of writing.
  buffer = CodeBufferState{};
  std::size_t request = static_cast<std::size_t>(code_buffer_request);
  std::unique_ptr<std::uint8_t[]> block = allocate(request);
  // With 65504 requested, failures halve it through 32752, 16376 and onward down to 31; the next
  // halving gives 15, which is out of memory.
  while (!block) {
    request /= 2;
    if (request <= smallest_usable_request) {
      diagnostics::report_out_of_memory();
      return;
    }
    block = allocate(request);
  }
  buffer.bytes = std::move(block);
  // Capacity is the size actually obtained, which can be smaller than requested.
  buffer.capacity = static_cast<std::int32_t>(request);
}

std::int32_t code_capacity(const CodeBufferState& buffer) { return buffer.capacity; }

void report_code_full() { diagnostics::report_macro_too_long(); }

void emit_long(CodeBufferState& buffer, std::int32_t value) {
  append_bytes(buffer, static_cast<std::uint32_t>(value), 4);
}

void emit_range_tested_word(CodeBufferState& buffer, std::int64_t value) {
  if (value > 0xFFFF) diagnostics::report_macro_too_long();
  emit_word(buffer, static_cast<std::int32_t>(value & 0xFFFF));
}

void emit_raw(CodeBufferState& buffer, std::span<const std::uint8_t> data) {
  // Raw data leaves the last-opcode marker alone, so it counts as operands of the preceding
  // opcode.
  if (data.empty() || !make_room(buffer, static_cast<std::int32_t>(data.size()))) return;
  std::memcpy(buffer.bytes.get() + buffer.write_position, data.data(), data.size());
  buffer.write_position += static_cast<std::int32_t>(data.size());
}

int last_opcode(const CodeBufferState& buffer) {
  if (buffer.last_opcode_marker == no_opcode) return no_opcode;
  return buffer.bytes[static_cast<std::size_t>(buffer.last_opcode_marker)];
}

void unemit(CodeBufferState& buffer) {
  // Drops the opcode and everything after it. Clearing the marker makes a second unemit do
  // nothing.
  if (buffer.last_opcode_marker != no_opcode) buffer.write_position = buffer.last_opcode_marker;
  buffer.last_opcode_marker = no_opcode;
}

void truncate(CodeBufferState& buffer, std::int32_t position) {
  // A count of 0 lets the position equal the write position, which is a no-op truncation.
  if (!check_written_code(buffer, position, 0)) return;
  buffer.write_position = position;
  // Code before the new end may not be rewritten, since the old marker could lie past it.
  buffer.last_opcode_marker = no_opcode;
}

void clear_last_opcode(CodeBufferState& buffer) { buffer.last_opcode_marker = no_opcode; }

// A 0 or 1 loaded just before the push is pushed directly, in one byte.
void push(CodeBufferState& buffer) {
  // The marker then points at PUSHZERO or PUSHONE, so a later push sees no loaded literal to fold.
  int last = last_opcode(buffer);
  if (last == op::LDZERO || last == op::LDONE) {
    unemit(buffer);
    emit_opcode(buffer, last == op::LDZERO ? op::PUSHZERO : op::PUSHONE);
    return;
  }
  emit_opcode(buffer, op::PUSH);
}

void push_again(CodeBufferState& buffer) {
  const int last = last_opcode(buffer);
  if (last == op::PUSHZERO || last == op::PUSHONE)
    emit_opcode(buffer, last);
  else
    push(buffer);
}

// Examples: -100 uses LDLITBYTE, 200 uses LDLITINT with a word, and 70000 uses LDLITLONG with four
// bytes.
void load_literal(CodeBufferState& buffer, std::int32_t value) {
  if (value == 0) {
    emit_opcode(buffer, op::LDZERO);
  } else if (value == 1) {
    emit_opcode(buffer, op::LDONE);
  } else if (fits_signed_byte(value)) {
    emit_opcode(buffer, op::LDLITBYTE);
    emit_byte(buffer, value);
  } else if (value >= -32768 && value <= 32767) {
    emit_opcode(buffer, op::LDLITINT);
    emit_word(buffer, value);
  } else {
    emit_opcode(buffer, op::LDLITLONG);
    emit_long(buffer, value);
  }
}

void load_integer_variable(CodeBufferState& buffer, std::int32_t offset, bool global) {
  access_integer_variable(buffer, offset, global, op::LDGLBB, op::LDGLB, op::LDLOCB, op::LDLOC);
}

void store_integer_variable(CodeBufferState& buffer, std::int32_t offset, bool global) {
  access_integer_variable(buffer, offset, global, op::STGLBB, op::STGLB, op::STLOCB, op::STLOC);
}

void load_variable_address(CodeBufferState& buffer, const VariablePlace& variable) {
  emit_opcode(buffer, variable.global ? op::LDGLBADDR : op::LDLOCADDR);
  emit_range_tested_word(buffer, variable.address);
}

void load_variable_value(CodeBufferState& buffer, const VariablePlace& variable) {
  load_integer_variable(buffer, variable.address, variable.global);
  if (variable.type & symbols::type::address_in_slot) emit_opcode(buffer, op::LDIND);
}

void store_into_variable(CodeBufferState& buffer, const VariablePlace& variable) {
  if (variable.type & symbols::type::caller_variable)
    emit_opcode(buffer, op::STIND);
  else
    store_integer_variable(buffer, variable.address, variable.global);
}

void emit_command(CodeBufferState& buffer, int code) {
  // -1 stands for no command and emits nothing.
  if (code == -1) return;
  if (code < -1 || code > largest_command_code) {
    diagnostics::internal_error("Invalid command code");
    return;
  }
  if (code <= largest_one_byte_command) {
    emit_opcode(buffer, code);
    return;
  }
  // Two-byte form: the prefix chooses the high byte. For code 0x123 the prefix is
  // first_command_prefix and the following byte is 0x23.
  emit_opcode(buffer, first_command_prefix - 1 + (code >> 8));
  emit_byte(buffer, code & 0xFF);
}

void emit_string_literal(CodeBufferState& buffer, std::string_view text, bool load) {
  if (load) emit_opcode(buffer, op::LDSTR);
  // Without load no opcode is written, so the marker still points at whatever opcode came before.
  emit_word(buffer, static_cast<std::int32_t>(text.size()));
  emit_raw(buffer, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void reemit_integer_constant(CodeBufferState& buffer, std::int32_t start, std::int32_t value) {
  // Truncating clears the marker, and load_literal sets a new one on the literal it writes.
  truncate(buffer, start);
  load_literal(buffer, value);
}

void reemit_string_constant(CodeBufferState& buffer, std::int32_t start, std::string_view text, bool load) {
  truncate(buffer, start);
  emit_string_literal(buffer, text, load);
}

// Only JNZ maps to JZ; every other opcode maps to JNZ.
int inverse_jump(int opcode) { return opcode == op::JNZ ? op::JZ : op::JNZ; }

std::span<const std::uint8_t> code_bytes(const CodeBufferState& buffer) {
  return {buffer.bytes.get(), static_cast<std::size_t>(buffer.write_position)};
}

std::span<std::uint8_t> writable_code_bytes(CodeBufferState& buffer) {
  return {buffer.bytes.get(), static_cast<std::size_t>(buffer.write_position)};
}

int code_byte(const CodeBufferState& buffer, std::int32_t position) {
  // Reports an internal error and returns 0 when the position lies outside the written code.
  if (!check_written_code(buffer, position, 1)) return 0;
  return buffer.bytes[static_cast<std::size_t>(position)];
}

void patch_byte(CodeBufferState& buffer, std::int32_t position, std::int32_t value) {
  if (check_written_code(buffer, position, 1)) put(buffer, position, static_cast<std::uint32_t>(value), 1);
}

void patch_word(CodeBufferState& buffer, std::int32_t position, std::int32_t value) {
  if (check_written_code(buffer, position, 2)) put(buffer, position, static_cast<std::uint32_t>(value), 2);
}

void patch_long(CodeBufferState& buffer, std::int32_t position, std::int32_t value) {
  if (check_written_code(buffer, position, 4)) put(buffer, position, static_cast<std::uint32_t>(value), 4);
}

void move_code(CodeBufferState& buffer, std::int32_t to, std::int32_t from, std::int32_t count) {
  // A zero count returns before the range checks, so any positions are accepted for it.
  if (count == 0) return;
  if (!check_written_code(buffer, to, count) || !check_written_code(buffer, from, count)) return;
  // memmove is used because source and destination may overlap when code is shifted down within a
  // body.
  std::memmove(buffer.bytes.get() + to, buffer.bytes.get() + from, static_cast<std::size_t>(count));
}

}  // namespace codegen
