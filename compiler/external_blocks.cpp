#include "compiler/external_blocks.h"

#include "codegen/code_buffer.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/global_declarations.h"
#include "compiler/map_entries.h"
#include "compiler/procedures.h"
#include "compiler/string_values.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "files/file_table.h"
#include "source/expect.h"
#include "source/include_name.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace compiler {
namespace {

namespace code = source::token_code;
using symbols::Symbol;

// Used, defined, assigned and external: the editor supplies the body.
constexpr std::uint32_t external_procedure_flags =
    symbols::flag::used | symbols::flag::defined | symbols::flag::assigned | symbols::flag::external;

constexpr std::uint8_t dll_header = 0x80;
constexpr std::uint8_t dll_name_in_angle_brackets = 0x40;
constexpr std::uint8_t dll_entry_not_pascal = 0x20;
constexpr std::int32_t dll_field_size = 5;  // a byte and a 32-bit position

constexpr std::int32_t binary_alignment = 16;
constexpr std::uint8_t binary_padding = 0x90;

bool current_is(Context& cx, int token) { return source::current_token(cx.tokens()).code == token; }

// External mode lasts for the block.
class ExternalMode : Block {
 public:
  explicit ExternalMode(BlockState& block) : Block(block) { block.modes.external = true; }
};

// A procedure head whose code is removed again; the procedure it declared.
Symbol* read_external_head(Context& cx) {
  const std::int32_t start = codegen::write_position(cx.code_buffer);
  cx.body.procedure = nullptr;
  compile_procedure_head(cx);
  codegen::truncate(cx.code_buffer, start);
  return cx.body.procedure;
}

void emit_zero_terminated(Context& cx, const std::string& text) {
  codegen::emit_raw(cx.code_buffer, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  codegen::emit_byte(cx.code_buffer, 0);
}

// --- dll ---

struct DllEntry {
  Symbol* procedure = nullptr;
  std::int32_t position = 0;  // of its flag byte and name field
  std::string entry_name;     // after ":", else the procedure's own name
};

// The library name as written; angle brackets around it are dropped and
// mark the header.
std::uint8_t read_library_name(Context& cx, std::string& name) {
  name = constant_string_text(cx);
  if (name.empty() || name.front() != '<') return dll_header;
  name.erase(0, 1);
  if (!name.empty() && name.back() == '>') name.pop_back();
  return dll_header | dll_name_in_angle_brackets;
}

DllEntry read_dll_entry(Context& cx) {
  DllEntry entry;
  entry.procedure = read_external_head(cx);
  if (current_is(cx, code::colon)) {
    source::next_token(cx.tokens());
    entry.entry_name = constant_string_text(cx);
  } else if (entry.procedure) {
    entry.entry_name = entry.procedure->name;
  }
  entry.position = codegen::write_position(cx.code_buffer);
  if (entry.procedure) {
    entry.procedure->flags |= external_procedure_flags;
    entry.procedure->address = entry.position;
  }
  codegen::emit_byte(cx.code_buffer, 0);
  codegen::emit_long(cx.code_buffer, 0);
  return entry;
}

// The names follow the entries; each 32-bit field learns where its name
// begins.
void place_dll_names(Context& cx, std::int32_t header, const std::string& library,
                     const std::vector<DllEntry>& entries) {
  codegen::patch_long(cx.code_buffer, header + 1, codegen::write_position(cx.code_buffer));
  emit_zero_terminated(cx, library);
  for (const DllEntry& entry : entries) {
    codegen::patch_long(cx.code_buffer, entry.position + 1, codegen::write_position(cx.code_buffer));
    if (entry.procedure && entry.procedure->has(symbols::flag::not_pascal))
      codegen::patch_byte(cx.code_buffer, entry.position, dll_entry_not_pascal);
    emit_zero_terminated(cx, entry.entry_name);
  }
}

// --- binary ---

// The block starts on a multiple of 16; the gap is filled with NOPs.
std::int32_t pad_to_block_start(Context& cx) {
  codegen::CodeBufferState& buffer = cx.code_buffer;
  while (codegen::write_position(buffer) % binary_alignment != 0) codegen::emit_byte(buffer, binary_padding);
  return codegen::write_position(buffer);
}

void make_binary_procedure(Symbol* procedure, std::int32_t block_start, std::int32_t address) {
  if (!procedure) return;
  procedure->external_start = block_start;
  procedure->address = address;
  procedure->flags |= external_procedure_flags;
}

// ":" and an offset from the block start, as an unsigned 16-bit number.
std::int32_t read_offset(Context& cx) {
  source::next_token(cx.tokens());
  return constant_expression(cx) & 0xFFFF;
}

// As many bytes of the file as the code buffer has room for; a file that
// fills it is too long.
void read_binary_file(Context& cx, const std::string& name, diagnostics::SourcePosition position) {
  files::FileTableState& table = cx.file_table;
  const int record = files::open_file_at(table, cx.source_provider, files::OpenMode::read, name, position);
  if (record == files::no_record) return;
  codegen::CodeBufferState& buffer = cx.code_buffer;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(codegen::code_capacity(buffer) - codegen::write_position(buffer)));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    std::size_t got = files::read(table, record, bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  files::close(table, record);
  // The record is given back, as a source file gives back its own.
  --table.open_count;
  codegen::emit_raw(buffer, {bytes.data(), filled});
  if (codegen::write_position(buffer) >= codegen::code_capacity(buffer)) diagnostics::report_macro_too_long();
}

// Heads with their offsets into the file's bytes; their code is removed.
void read_heads_into_file(Context& cx, std::int32_t block_start) {
  const std::int32_t data_end = codegen::write_position(cx.code_buffer);
  do {
    Symbol* procedure = read_external_head(cx);
    source::expect_punctuation(cx.tokens(), code::colon);
    make_binary_procedure(procedure, block_start, block_start + (constant_expression(cx) & 0xFFFF));
  } while (!current_is(cx, code::keyword_end) && !current_is(cx, code::end_of_input));
  source::expect_keyword(cx.tokens(), code::keyword_end);
  codegen::truncate(cx.code_buffer, data_end);
}

// Byte values, global variables and heads; a head without an offset names
// the bytes that follow it.
void read_written_block(Context& cx, std::int32_t block_start) {
  do {
    const std::int32_t start = codegen::write_position(cx.code_buffer);
    cx.body.procedure = nullptr;
    switch (source::current_token(cx.tokens()).code) {
      case code::keyword_proc: compile_procedure_head(cx); break;
      case code::keyword_integer:
      case code::keyword_string: compile_typed_global_declaration(cx); break;
      case code::number:
        codegen::emit_byte(cx.code_buffer, source::current_token(cx.tokens()).value & 0xFF);
        source::next_token(cx.tokens());
        break;
      default: source::report_unexpected_token(cx.tokens()); return;
    }
    if (Symbol* procedure = cx.body.procedure) {
      codegen::truncate(cx.code_buffer, start);
      std::int32_t address =
          current_is(cx, code::colon) ? block_start + read_offset(cx) : codegen::write_position(cx.code_buffer);
      make_binary_procedure(procedure, block_start, address);
    }
  } while (!current_is(cx, code::keyword_end));
  source::next_token(cx.tokens());
}

}  // namespace

void compile_dll_declaration(Context& cx) {
  ExternalMode external(cx.compiling.block);
  source::next_token(cx.tokens());
  std::string library;
  const std::uint8_t header_byte = read_library_name(cx, library);
  const std::int32_t header = codegen::write_position(cx.code_buffer);
  codegen::emit_byte(cx.code_buffer, header_byte);
  codegen::emit_long(cx.code_buffer, 0);
  std::vector<DllEntry> entries;
  do {
    entries.push_back(read_dll_entry(cx));
  } while (!current_is(cx, code::keyword_end) && !current_is(cx, code::end_of_input));
  source::expect_keyword(cx.tokens(), code::keyword_end);
  place_dll_names(cx, header, library, entries);
}

void compile_binary_declaration(Context& cx) {
  diagnostics::report(227, diagnostics::format_message("'%s' not supported in the Win32 version. %s", {"Binary", ""}));
  source::next_token(cx.tokens());
  const diagnostics::SourcePosition name_position = source::current_token_position(cx.tokens());
  ExternalMode external(cx.compiling.block);
  const std::int32_t first = codegen::write_position(cx.code_buffer);
  const std::int32_t block_start = pad_to_block_start(cx);
  const std::optional<std::string> file = source::read_optional_file_name(cx.tokens(), cx.file_names);
  if (file) {
    source::next_token(cx.tokens());
    read_binary_file(cx, *file, name_position);
    read_heads_into_file(cx, block_start);
  } else {
    read_written_block(cx, block_start);
  }
  add_map_entry(cx, codegen::write_position(cx.code_buffer) - first, cx.body.frame_size, file.value_or(""),
                MapRow::binary);
}

}  // namespace compiler
