#pragma once
// The one code buffer of a compilation: instructions, global data, strings
// and every named block are written into it and addressed by their position.
// The emit operations choose the shortest instruction forms and keep the
// last-opcode marker that the peephole rewrites look at.
#include "symbols/symbol.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace codegen {

inline constexpr std::int32_t code_buffer_request = 0xFFE0;  // 65504 bytes
inline constexpr std::int32_t no_opcode = -1;

struct CodeBufferState {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::int32_t capacity = 0;
  std::int32_t write_position = 0;
  // Position of the latest opcode that may still be looked at or rewritten;
  // -1 once anything but its operands could have followed it.
  std::int32_t last_opcode_marker = no_opcode;
};

// Returns a zero-filled block of the size, or null when there is no memory.
using BufferAllocator = std::function<std::unique_ptr<std::uint8_t[]>(std::size_t size)>;

// Asks for 65504 bytes and halves the request while the allocation fails;
// a request of 16 bytes or less is "Out of Memory".
void initialise_code_buffer(CodeBufferState& buffer);
void initialise_code_buffer(CodeBufferState& buffer, const BufferAllocator& allocate);

inline std::int32_t write_position(const CodeBufferState& buffer) { return buffer.write_position; }
std::int32_t code_capacity(const CodeBufferState& buffer);
// True when count more bytes fit; callers that write data blocks directly
// test with it and report "Macro too long" themselves.
inline bool has_room(const CodeBufferState& buffer, std::int32_t count) {
  return count >= 0 && static_cast<std::int64_t>(buffer.write_position) + count <= buffer.capacity;
}
// "Macro too long", for an appender whose bytes do not fit.
void report_code_full();

// Appends the low byte_count bytes of the value, least significant first.
inline void append_bytes(CodeBufferState& buffer, std::uint32_t value, int byte_count) {
  if (static_cast<std::int64_t>(buffer.write_position) + byte_count > buffer.capacity) {
    report_code_full();
    return;
  }
  for (int i = 0; i < byte_count; ++i)
    buffer.bytes[static_cast<std::size_t>(buffer.write_position + i)] = static_cast<std::uint8_t>(value >> (8 * i));
  buffer.write_position += byte_count;
}

// Appenders. Each reports "Macro too long" and writes nothing when the
// bytes do not fit.
inline void emit_byte(CodeBufferState& buffer, std::int32_t value) {
  append_bytes(buffer, static_cast<std::uint32_t>(value), 1);
}
inline void emit_word(CodeBufferState& buffer, std::int32_t value) {
  append_bytes(buffer, static_cast<std::uint32_t>(value), 2);
}
// Above 65535 is "Macro too long"; negative values (frame offsets) are
// written in two's complement.
void emit_range_tested_word(CodeBufferState& buffer, std::int64_t value);
void emit_long(CodeBufferState& buffer, std::int32_t value);
void emit_raw(CodeBufferState& buffer, std::span<const std::uint8_t> data);
// Tests its one byte's room itself rather than through append_bytes: an
// opcode is the most frequent append, and the shorter body keeps the
// emitters that call it inline.
inline void emit_opcode(CodeBufferState& buffer, int opcode) {
  if (buffer.write_position >= buffer.capacity) {
    report_code_full();
    return;
  }
  buffer.last_opcode_marker = buffer.write_position;
  buffer.bytes[static_cast<std::size_t>(buffer.write_position++)] = static_cast<std::uint8_t>(opcode);
}

// The byte at the last-opcode marker, or -1.
int last_opcode(const CodeBufferState& buffer);
// Deletes the last instruction with its operands.
void unemit(CodeBufferState& buffer);
// Sets the write position back; a position outside 0..write position is an
// internal error.
void truncate(CodeBufferState& buffer, std::int32_t position);
// Block starts and join points: nothing before them may be rewritten.
void clear_last_opcode(CodeBufferState& buffer);

// Shortest forms and rewrites.
void push(CodeBufferState& buffer);
// Pushes the value just pushed once more. A push that took the place of a
// literal 0 or 1 left nothing in the accumulator, so that literal is pushed
// again instead.
void push_again(CodeBufferState& buffer);
void load_literal(CodeBufferState& buffer, std::int32_t value);
void load_integer_variable(CodeBufferState& buffer, std::int32_t offset, bool global);
void store_integer_variable(CodeBufferState& buffer, std::int32_t offset, bool global);
// Variables by their symbol: its address, global flag and type code.
struct VariablePlace {
  std::int32_t address = 0;
  bool global = false;
  std::uint32_t type = 0;
};
inline VariablePlace place_of(const symbols::Symbol& symbol) { return {symbol.address, symbol.global, symbol.type}; }
void load_variable_address(CodeBufferState& buffer, const VariablePlace& variable);
// Through LDIND when the slot holds the data's address.
void load_variable_value(CodeBufferState& buffer, const VariablePlace& variable);
// A variable with the caller-variable bit stores through the address its
// caller pushed before the value (STIND).
void store_into_variable(CodeBufferState& buffer, const VariablePlace& variable);
inline void load_variable_address(CodeBufferState& buffer, const symbols::Symbol& symbol) {
  load_variable_address(buffer, place_of(symbol));
}
inline void load_variable_value(CodeBufferState& buffer, const symbols::Symbol& symbol) {
  load_variable_value(buffer, place_of(symbol));
}
inline void store_into_variable(CodeBufferState& buffer, const symbols::Symbol& symbol) {
  store_into_variable(buffer, place_of(symbol));
}
void emit_command(CodeBufferState& buffer, int code);
// The length word and the characters; with load, LDSTR before them (inside
// code bodies), else they are data.
void emit_string_literal(CodeBufferState& buffer, std::string_view text, bool load);
// Replaces the code emitted since start by the constant's literal.
void reemit_integer_constant(CodeBufferState& buffer, std::int32_t start, std::int32_t value);
void reemit_string_constant(CodeBufferState& buffer, std::int32_t start, std::string_view text, bool load);

int inverse_jump(int opcode);

// The code as written so far, positions 0 .. write position - 1.
std::span<const std::uint8_t> code_bytes(const CodeBufferState& buffer);
// The same code for rewriting in place, where a whole body is moved
// together byte by byte and a call per byte would cost more than the move.
std::span<std::uint8_t> writable_code_bytes(CodeBufferState& buffer);
// Patching and moving code already written; positions outside the written
// code are an internal error.
int code_byte(const CodeBufferState& buffer, std::int32_t position);
void patch_byte(CodeBufferState& buffer, std::int32_t position, std::int32_t value);
void patch_word(CodeBufferState& buffer, std::int32_t position, std::int32_t value);
void patch_long(CodeBufferState& buffer, std::int32_t position, std::int32_t value);
void move_code(CodeBufferState& buffer, std::int32_t to, std::int32_t from, std::int32_t count);

}  // namespace codegen
