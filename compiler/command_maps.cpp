/*
 * Compiles a command map. After the name, field assignments either compile their hooks as separate
 * bodies or read constants. Then each bracketed command entry compiles its statement list as a
 * body. The bodies come first in the code. The fields, command numbers and binding values are
 * gathered into a CommandMap and only then written out as one record, whose position becomes the
 * map's address. The whole span from the keyword to the end is recorded as a map entry.
 */
#include "compiler/command_maps.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/map_entries.h"
#include "compiler/statements.h"
#include "diagnostics/console.h"
#include "diagnostics/formatter.h"
#include "interface/body_bindings.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/token.h"
#include "vocabulary/command_table.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace compiler {
namespace {

namespace code = source::token_code;

// Marks a hook or key definition that the map does not give.
constexpr std::uint16_t not_given = 0xFFFF;
// Command numbers are stored in one byte of the record.
constexpr int largest_mapped_command = 255;

// The field words in the order of the record; flags and keydef are not
// bodies.
enum Field { default_ = 0, prologue, epilogue, startup, cleanup, flags, keydef, field_count };
constexpr std::array<std::string_view, field_count> field_words = {"default", "prologue", "epilogue", "startup",
                                                                  "cleanup", "flags",    "keydef"};

struct CommandMap {
  std::array<std::uint16_t, field_count> fields = {not_given, not_given, not_given, not_given,
                                                   not_given, 0,         not_given};
  std::vector<std::uint8_t> commands;
  std::vector<std::uint16_t> values;
};

// One command or call statement as a body of its own, ended by RET.
std::uint16_t compile_hook(Context& cx) {
  compiler::start_body(cx, 0);
  compiler::compile_command_or_call_statement(cx);
  compiler::end_body(cx, 0, {});
  // The body's start position, cut to 16 bits, is what the record holds for the hook.
  return static_cast<std::uint16_t>(cx.body.start);
}

// A cell in the code that the key definition's table offset fills once
// the tables are written.
std::uint16_t compile_key_definition_cell(Context& cx) {
  symbols::Symbol* definition = compiler::expect_type(cx, "KeyDef", symbols::Kind::key_definition);
  const std::int32_t cell = codegen::write_position(cx.code_buffer);
  if (definition) {
    // add_reference updates the definition's address with this cell, and the updated value is
    // written into the cell, range-tested to fit a word.
    definition->address = codegen::add_reference(cx.fixups, definition->address, cell);
    codegen::emit_range_tested_word(cx.code_buffer, definition->address);
  }
  source::next_token(cx.tokens());
  return static_cast<std::uint16_t>(cell);
}

void read_fields(Context& cx, CommandMap& map) {
  // Fields may come in any order and may repeat, a later one overwriting an earlier one; the list
  // ends at end or at the first entry's bracket.
  for (int token = source::current_token(cx.tokens()).code; token != code::keyword_end && token != code::left_bracket;
       token = source::current_token(cx.tokens()).code) {
    const int field = compiler::find_in_word_list_or_report(cx, field_words);
    source::expect_equal(cx.tokens());
    if (field == flags)
      map.fields[flags] = static_cast<std::uint16_t>(compiler::constant_expression(cx));
    else if (field == keydef)
      map.fields[keydef] = compile_key_definition_cell(cx);
    else
      map.fields[static_cast<std::size_t>(field)] = compile_hook(cx);
  }
}

// "[" a built-in command "]" and the statements it runs instead.
void compile_entry(Context& cx, CommandMap& map) {
  source::expect_left_bracket(cx.tokens());
  const std::string name = source::current_token(cx.tokens()).text;
  const vocabulary::CommandRow* row = vocabulary::find_command(name, source::internal_mode(cx.sources));
  // An unknown command, or one numbered above 255, is reported; the body is still compiled, and
  // the entry records command 0 when there is no row.
  if (!row || row->code > largest_mapped_command)
    diagnostics::report(334, diagnostics::format_message("Unknown command '%s'", {name}));
  source::next_token(cx.tokens());
  source::expect_right_bracket(cx.tokens());
  compiler::start_body(cx, 0);
  compiler::compile_statement_list(cx);
  compiler::end_body(cx, 0, {});
  map.commands.push_back(static_cast<std::uint8_t>(row ? row->code : 0));
  const interface::BodyBinding binding =
      interface::reduce_body(cx.code_buffer, cx.fixups, cx.lines, cx.body.start);
  map.values.push_back(static_cast<std::uint16_t>(binding.value));
}

std::vector<std::uint8_t> record_bytes(const CommandMap& map) {
  std::vector<std::uint8_t> bytes;
  // Words are written low byte first: a map with 2 entries starts 02 00, and its record takes 2 +
  // 14 + 2 + 4 = 22 bytes.
  auto word = [&bytes](std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  };
  word(static_cast<std::uint32_t>(map.commands.size()));
  for (std::uint16_t field : map.fields) word(field);
  bytes.insert(bytes.end(), map.commands.begin(), map.commands.end());
  for (std::uint16_t value : map.values) word(value);
  return bytes;
}

// The map's address is its record's place; references made to it from its
// own bodies wait for that place.
void place_record(Context& cx, symbols::Symbol& symbol, const CommandMap& map) {
  const std::int32_t address = codegen::write_position(cx.code_buffer);
  // An address below new_label means bodies of this map already referred to it; those references
  // are resolved to the record's position before the address is set.
  if (symbol.address < codegen::new_label)
    codegen::define_label(cx.fixups, cx.fixups.reference, address, symbol.address);
  symbol.address = address;
  codegen::emit_raw(cx.code_buffer, record_bytes(map));
  symbol.flags |= symbols::flag::definition;
}

}  // namespace

void compile_command_map(Context& cx) {
  const std::int32_t start = codegen::write_position(cx.code_buffer);
  diagnostics::progress_dot();
  // The block record is restored when the function returns, so the command_map context ends with
  // the map.
  compiler::Block block(cx.compiling.block);
  cx.compiling.block.context = compiler::DeclarationContext::command_map;
  // Marks that a body was begun, one of the facts that the publics table's main entry depends on.
  cx.compiling.body_begun = true;
  source::next_token(cx.tokens());
  const std::string name = source::current_token(cx.tokens()).text;
  symbols::Symbol* symbol =
      compiler::declare_or_complete_global(cx, symbols::Kind::command_map, symbols::type::none).symbol;
  CommandMap map;
  read_fields(cx, map);
  while (source::current_token(cx.tokens()).code != code::keyword_end) compile_entry(cx, map);
  place_record(cx, *symbol, map);
  compiler::read_end_and_name(cx, name);
  compiler::add_map_entry(cx, codegen::write_position(cx.code_buffer) - start, cx.body.frame_size, name,
                          compiler::MapRow::command_map);
}

}  // namespace compiler
