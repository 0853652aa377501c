#include "codegen/code_buffer.h"

#include "codegen/instructions.h"
#include "diagnostics/diagnostics.h"

#include <cstring>
#include <new>

namespace codegen {
namespace {

CodeBufferState& state() { return code_buffer_state(); }

constexpr std::size_t smallest_usable_request = 16;

// The buffer is not cleared: no byte is read before it is written, and an
// untouched page costs nothing.
std::unique_ptr<std::uint8_t[]> allocate(std::size_t size) {
  return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[size]);
}

// Room is tested before anything is written, so a failed emit leaves the
// buffer unchanged.
bool make_room(std::int32_t count) {
  if (has_room(count)) return true;
  report_code_full();
  return false;
}

void put(std::int32_t position, std::uint32_t value, int byte_count) {
  for (int i = 0; i < byte_count; ++i)
    state().bytes[static_cast<std::size_t>(position + i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool within_written_code(std::int64_t position, std::int64_t count) {
  return position >= 0 && count >= 0 && position + count <= state().write_position;
}

bool check_written_code(std::int64_t position, std::int64_t count) {
  if (within_written_code(position, count)) return true;
  diagnostics::internal_error("Invalid code position");
  return false;
}

bool fits_signed_byte(std::int32_t value) { return value >= -128 && value <= 127; }

// Globals are code positions and take an unsigned byte; locals are frame
// offsets and take a signed one.
void access_integer_variable(std::int32_t offset, bool global, int global_short, int global_long, int local_short,
                             int local_long) {
  if (global ? offset <= 255 : fits_signed_byte(offset)) {
    emit_opcode(global ? global_short : local_short);
    emit_byte(offset);
  } else {
    emit_opcode(global ? global_long : local_long);
    emit_range_tested_word(offset);
  }
}

}  // namespace

void initialise_code_buffer() { initialise_code_buffer(allocate); }

void initialise_code_buffer(const BufferAllocator& allocate) {
  state() = CodeBufferState{};
  std::size_t request = static_cast<std::size_t>(code_buffer_request);
  std::unique_ptr<std::uint8_t[]> block = allocate(request);
  while (!block) {
    request /= 2;
    if (request <= smallest_usable_request) {
      diagnostics::report_out_of_memory();
      return;
    }
    block = allocate(request);
  }
  state().bytes = std::move(block);
  state().capacity = static_cast<std::int32_t>(request);
}

std::int32_t code_capacity() { return state().capacity; }

void report_code_full() { diagnostics::report_macro_too_long(); }

void emit_long(std::int32_t value) { append_bytes(static_cast<std::uint32_t>(value), 4); }

void emit_range_tested_word(std::int64_t value) {
  if (value > 0xFFFF) diagnostics::report_macro_too_long();
  emit_word(static_cast<std::int32_t>(value & 0xFFFF));
}

void emit_raw(std::span<const std::uint8_t> data) {
  if (data.empty() || !make_room(static_cast<std::int32_t>(data.size()))) return;
  std::memcpy(state().bytes.get() + state().write_position, data.data(), data.size());
  state().write_position += static_cast<std::int32_t>(data.size());
}

int last_opcode() {
  if (state().last_opcode_marker == no_opcode) return no_opcode;
  return state().bytes[static_cast<std::size_t>(state().last_opcode_marker)];
}

void unemit() {
  if (state().last_opcode_marker != no_opcode) state().write_position = state().last_opcode_marker;
  state().last_opcode_marker = no_opcode;
}

void truncate(std::int32_t position) {
  if (!check_written_code(position, 0)) return;
  state().write_position = position;
  state().last_opcode_marker = no_opcode;
}

void clear_last_opcode() { state().last_opcode_marker = no_opcode; }

// A 0 or 1 loaded just before the push is pushed directly, in one byte.
void push() {
  int last = last_opcode();
  if (last == op::LDZERO || last == op::LDONE) {
    unemit();
    emit_opcode(last == op::LDZERO ? op::PUSHZERO : op::PUSHONE);
    return;
  }
  emit_opcode(op::PUSH);
}

void push_again() {
  const int last = last_opcode();
  if (last == op::PUSHZERO || last == op::PUSHONE)
    emit_opcode(last);
  else
    push();
}

void load_literal(std::int32_t value) {
  if (value == 0) {
    emit_opcode(op::LDZERO);
  } else if (value == 1) {
    emit_opcode(op::LDONE);
  } else if (fits_signed_byte(value)) {
    emit_opcode(op::LDLITBYTE);
    emit_byte(value);
  } else if (value >= -32768 && value <= 32767) {
    emit_opcode(op::LDLITINT);
    emit_word(value);
  } else {
    emit_opcode(op::LDLITLONG);
    emit_long(value);
  }
}

void load_integer_variable(std::int32_t offset, bool global) {
  access_integer_variable(offset, global, op::LDGLBB, op::LDGLB, op::LDLOCB, op::LDLOC);
}

void store_integer_variable(std::int32_t offset, bool global) {
  access_integer_variable(offset, global, op::STGLBB, op::STGLB, op::STLOCB, op::STLOC);
}

VariablePlace place_of(const symbols::Symbol& symbol) { return {symbol.address, symbol.global, symbol.type}; }

void load_variable_address(const VariablePlace& variable) {
  emit_opcode(variable.global ? op::LDGLBADDR : op::LDLOCADDR);
  emit_range_tested_word(variable.address);
}

void load_variable_value(const VariablePlace& variable) {
  load_integer_variable(variable.address, variable.global);
  if (variable.type & symbols::type::address_in_slot) emit_opcode(op::LDIND);
}

void store_into_variable(const VariablePlace& variable) {
  if (variable.type & symbols::type::caller_variable)
    emit_opcode(op::STIND);
  else
    store_integer_variable(variable.address, variable.global);
}

void emit_command(int code) {
  if (code == -1) return;
  if (code < -1 || code > largest_command_code) {
    diagnostics::internal_error("Invalid command code");
    return;
  }
  if (code <= largest_one_byte_command) {
    emit_opcode(code);
    return;
  }
  emit_opcode(first_command_prefix - 1 + (code >> 8));
  emit_byte(code & 0xFF);
}

void emit_string_literal(std::string_view text, bool load) {
  if (load) emit_opcode(op::LDSTR);
  emit_word(static_cast<std::int32_t>(text.size()));
  emit_raw({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

void reemit_integer_constant(std::int32_t start, std::int32_t value) {
  truncate(start);
  load_literal(value);
}

void reemit_string_constant(std::int32_t start, std::string_view text, bool load) {
  truncate(start);
  emit_string_literal(text, load);
}

int inverse_jump(int opcode) { return opcode == op::JNZ ? op::JZ : op::JNZ; }

std::span<const std::uint8_t> code_bytes() {
  return {state().bytes.get(), static_cast<std::size_t>(state().write_position)};
}

std::span<std::uint8_t> writable_code_bytes() {
  return {state().bytes.get(), static_cast<std::size_t>(state().write_position)};
}

int code_byte(std::int32_t position) {
  if (!check_written_code(position, 1)) return 0;
  return state().bytes[static_cast<std::size_t>(position)];
}

void patch_byte(std::int32_t position, std::int32_t value) {
  if (check_written_code(position, 1)) put(position, static_cast<std::uint32_t>(value), 1);
}

void patch_word(std::int32_t position, std::int32_t value) {
  if (check_written_code(position, 2)) put(position, static_cast<std::uint32_t>(value), 2);
}

void patch_long(std::int32_t position, std::int32_t value) {
  if (check_written_code(position, 4)) put(position, static_cast<std::uint32_t>(value), 4);
}

void move_code(std::int32_t to, std::int32_t from, std::int32_t count) {
  if (count == 0) return;
  if (!check_written_code(to, count) || !check_written_code(from, count)) return;
  std::memmove(state().bytes.get() + to, state().bytes.get() + from, static_cast<std::size_t>(count));
}

}  // namespace codegen
