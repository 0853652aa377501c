#include "compiler/key_bindings.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/declarations.h"
#include "compiler/key_literals.h"
#include "compiler/map_entries.h"
#include "compiler/module_records.h"
#include "compiler/statements.h"
#include "compiler/string_values.h"
#include "diagnostics/console.h"
#include "interface/body_bindings.h"
#include "interface/key_tables.h"
#include "platform/thread_binding.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/token.h"
#include "symbols/symbol_table.h"
#include "vocabulary/name_order.h"

#include <string>

namespace compiler {
namespace {

namespace code = source::token_code;
using vocabulary::KeyCode;

KeyBindingState& state() { return key_binding_state(); }

// The tree of a key definition without bindings, built at its first use.
const interface::KeyTree& empty_tree() {
  static const interface::KeyTree tree;
  return tree;
}

interface::KeyTree& current_tree() { return state().in_definition ? state().definition : state().unnamed; }

struct KeySequenceRead {
  KeyCode first = 0;
  KeyCode second = 0;  // 0 for a single key
  bool valid = true;
};

// Reads the literal that is the current token and the token after it.
KeyCode read_one_key(KeySequenceRead& keys) {
  source::read_key_name(tokens());
  const compiler::BoundKey key = compiler::key_of_bound_literal(source::current_token(tokens()).text);
  if (!key.readable) keys.valid = false;
  source::next_token(tokens());
  return key.code;
}

bool another_key_on_line(const diagnostics::SourcePosition& line) {
  const source::Token& token = source::current_token(tokens());
  return (token.code == code::less || token.code == code::less_equal) && token.file == line.file &&
         token.line == line.line;
}

// One or two key literals; a third one on the line makes the sequence
// invalid (216), and every further one is read past.
KeySequenceRead read_key_sequence(const diagnostics::SourcePosition& line) {
  KeySequenceRead keys;
  keys.first = read_one_key(keys);
  if (!another_key_on_line(line)) return keys;
  keys.second = read_one_key(keys);
  if (another_key_on_line(line)) {
    diagnostics::report(216, "Too many keys in definition");
    keys.valid = false;
    while (another_key_on_line(line)) {
      source::read_key_name(tokens());
      source::next_token(tokens());
    }
  }
  return keys;
}

// The help line shows a text: a constant one when a string literal
// follows, else any string expression.
void compile_help_line_text() {
  if (source::current_token(tokens()).code == code::string_literal)
    compiler::constant_string_length();
  else
    compiler::string_value();
}

void compile_key_body(KeySequenceRead& keys) {
  if (keys.valid && vocabulary::is_help_line_key(keys.first)) {
    keys.second = 0;
    compile_help_line_text();
  } else if (keys.valid && keys.second != 0 && vocabulary::is_help_line_key(keys.second)) {
    compile_help_line_text();
  } else {
    compiler::compile_statement_list();
  }
}

// Binds the body that has just been closed; returns the bytes of it that
// stay in the code.
std::int32_t bind_body(const KeySequenceRead& keys, const diagnostics::SourcePosition& at) {
  const std::int32_t start = compiler::body_state().start;
  const std::int32_t size = codegen::write_position(code_buffer()) - start;
  if (size <= 1) return size;  // a lone RET binds nothing
  const interface::BodyBinding binding = interface::reduce_body(code_buffer(), fixups(), line_table(), start);
  if (interface::bind_key(current_tree(), keys.first, keys.second, binding.value, binding.body_size) !=
      interface::BindOutcome::refused)
    return binding.body_size;
  diagnostics::report_duplicate_key(at);
  if (binding.body_size != 0) interface::remove_body(code_buffer(), fixups(), line_table(), start);
  return 0;
}

// Key definitions hold key literal lines; directives may stand between
// them.
void compile_key_lines() {
  for (;;) {
    source::compile_directives_between_items(sources(), run_files(), symbol_table());
    if (source::current_token(tokens()).code != code::key_literal) return;
    compile_key_assignment();
  }
}

void write_key_definition_table(symbols::Symbol& definition) {
  auto found = state().definitions.find(&definition);
  auto& area = key_table_area();
  const std::size_t before = area.bytes.size();
  const std::int32_t offset =
      interface::write_key_table(area, found == state().definitions.end() ? empty_tree() : found->second, true);
  if (definition.address < codegen::new_label)
    codegen::define_label(fixups(), fixups().reference, offset, definition.address);
  definition.address = offset;
  definition.flags |= symbols::flag::defined;
  if (vocabulary::same_name(definition.name, "PromptKeys")) {
    state().prompt_keys_offset = offset;
    definition.flags |= symbols::flag::used;
  }
  compiler::add_map_entry(static_cast<std::int32_t>(area.bytes.size() - before), 0, definition.name,
                          compiler::MapRow::key_definition);
}

}  // namespace


void compile_key_assignment() {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  compiler::Block block;
  compiler::block_state().context = compiler::DeclarationContext::key_definition;
  compiler::compiling_state().key_assignment_seen = true;
  compiler::start_body(0);
  KeySequenceRead keys = read_key_sequence(at);
  compile_key_body(keys);
  compiler::end_body(0, {});
  const std::int32_t stayed = keys.valid ? bind_body(keys, at) : compiler::body_state().length;
  compiler::add_to_map_total(compiler::MapRow::procedure, stayed);
}

void compile_key_definition() {
  const bool forward = compiler::declaration_modes().forward;
  if (!forward) diagnostics::progress_dot();
  source::next_token(tokens());
  const std::string name = source::current_token(tokens()).text;
  compiler::Block block;
  compiler::block_state().context = compiler::DeclarationContext::key_definition;
  symbols::Symbol* definition =
      compiler::declare_or_complete_global(symbols::Kind::key_definition, symbols::type::none).symbol;
  if (forward) return;
  compiler::compiling_state().body_begun = true;
  state().in_definition = true;
  state().definition = interface::KeyTree{};
  compile_key_lines();
  state().definitions[definition] = std::move(state().definition);
  state().in_definition = false;
  definition->flags |= symbols::flag::assigned;
  compiler::read_end_and_name(name);
}

void write_key_tables() {
  auto& area = key_table_area();
  const std::size_t before = area.bytes.size();
  interface::write_key_table(area, state().unnamed, false);
  compiler::add_map_entry(static_cast<std::int32_t>(area.bytes.size() - before), 0, "unnamed",
                          compiler::MapRow::key_definition);
  for (const auto& symbol : symbol_table().global.in_declaration_order())
    if (symbol->kind == symbols::Kind::key_definition) write_key_definition_table(*symbol);
}

const interface::KeyTree& key_tree_of(const symbols::Symbol* key_definition) {
  if (!key_definition) return state().unnamed;
  auto found = state().definitions.find(key_definition);
  return found == state().definitions.end() ? empty_tree() : found->second;
}

}  // namespace compiler
