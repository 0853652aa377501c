/*
 * Compiles key assignment lines and key definitions into key trees, and later writes those trees
 * out as key tables. A key assignment opens a body, reads one or two key literals, and compiles
 * either a help-line text or a statement list. It then closes the body and binds what remains of
 * it into the current tree: the tree of the definition being compiled while in_definition is set,
 * else the unnamed tree. compile_key_definition starts a fresh tree, compiles its key lines, then
 * moves the tree into the definitions map under its symbol. write_key_tables runs after the source
 * has ended: the unnamed table first, then one table per key definition.
 */
#include "compiler/key_bindings.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/key_literals.h"
#include "compiler/map_entries.h"
#include "compiler/statements.h"
#include "compiler/string_values.h"
#include "diagnostics/console.h"
#include "interface/body_bindings.h"
#include "interface/key_tables.h"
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

// The tree of a key definition without bindings, built at its first use.
const interface::KeyTree& empty_tree() {
  // A function-local static, built once at the first call; a definition that was only declared
  // forward has no entry in the map and gets this tree.
  static const interface::KeyTree tree;
  return tree;
}

interface::KeyTree& current_tree(Context& cx) {
  // Assignments go into the definition's tree only between compile_key_definition setting
  // in_definition and clearing it; any other assignment goes into the unnamed tree.
  return cx.key_bindings.in_definition ? cx.key_bindings.definition : cx.key_bindings.unnamed;
}

// When valid is false the body is compiled but never bound, and all of its bytes stay counted.
struct KeySequenceRead {
  KeyCode first = 0;
  KeyCode second = 0;  // 0 for a single key
  bool valid = true;
};

// Reads the literal that is the current token and the token after it.
KeyCode read_one_key(Context& cx, KeySequenceRead& keys) {
  source::read_key_name(cx.tokens());
  const compiler::BoundKey key = compiler::key_of_bound_literal(cx, source::current_token(cx.tokens()).text);
  // An unreadable literal still returns a code, no_key from the default BoundKey, but it marks the
  // whole sequence invalid.
  if (!key.readable) keys.valid = false;
  source::next_token(cx.tokens());
  return key.code;
}

// A further key counts only while the current token is '<' or '<=' on the same file and line as
// the line's first key, so a key literal on the next line starts a new assignment.
bool another_key_on_line(Context& cx, const diagnostics::SourcePosition& line) {
  const source::Token& token = source::current_token(cx.tokens());
  return (token.code == code::less || token.code == code::less_equal) && token.file == line.file &&
         token.line == line.line;
}

// One or two key literals; a third one on the line makes the sequence
// invalid (216), and every further one is read past.
KeySequenceRead read_key_sequence(Context& cx, const diagnostics::SourcePosition& line) {
  KeySequenceRead keys;
  keys.first = read_one_key(cx, keys);
  if (!another_key_on_line(cx, line)) return keys;
  keys.second = read_one_key(cx, keys);
  // For "<a> <b> <c> <d>", 216 is reported once, and <c> and <d> are read past without being
  // bound.
  if (another_key_on_line(cx, line)) {
    diagnostics::report(216, "Too many keys in definition");
    keys.valid = false;
    while (another_key_on_line(cx, line)) {
      source::read_key_name(cx.tokens());
      source::next_token(cx.tokens());
    }
  }
  return keys;
}

// The help line shows a text: a constant one when a string literal
// follows, else any string expression.
void compile_help_line_text(Context& cx) {
  if (source::current_token(cx.tokens()).code == code::string_literal)
    compiler::constant_string_length(cx);
  else
    compiler::string_value(cx);
}

void compile_key_body(Context& cx, KeySequenceRead& keys) {
  // A help-line first key drops the second key, so the body is a text bound to the single key.
  if (keys.valid && vocabulary::is_help_line_key(keys.first)) {
    keys.second = 0;
    compile_help_line_text(cx);
  } else if (keys.valid && keys.second != 0 && vocabulary::is_help_line_key(keys.second)) {
    compile_help_line_text(cx);
  } else {
    // Statements are compiled for invalid sequences as well, so their tokens are still consumed.
    compiler::compile_statement_list(cx);
  }
}

// Binds the body that has just been closed; returns the bytes of it that
// stay in the code.
std::int32_t bind_body(Context& cx, const KeySequenceRead& keys, const diagnostics::SourcePosition& at) {
  const std::int32_t start = cx.body.start;
  const std::int32_t size = codegen::write_position(cx.code_buffer) - start;
  // A size of 1 is only the RET that end_body wrote; that byte stays and is counted by the caller.
  if (size <= 1) return size;  // a lone RET binds nothing
  const interface::BodyBinding binding = interface::reduce_body(cx.code_buffer, cx.fixups, cx.lines, start);
  // Any outcome other than refused counts as bound, and the reduced size is what stays.
  if (interface::bind_key(current_tree(cx), keys.first, keys.second, binding.value, binding.body_size) !=
      interface::BindOutcome::refused)
    return binding.body_size;
  // On refusal, the duplicate is reported at the line's first key and the body is removed, so 0
  // bytes count to the map total.
  diagnostics::report_duplicate_key(at);
  if (binding.body_size != 0) interface::remove_body(cx.code_buffer, cx.fixups, cx.lines, start);
  return 0;
}

// Key definitions hold key literal lines; directives may stand between
// them.
void compile_key_lines(Context& cx) {
  // Stops at the first token after the directives that is not a key literal; the caller then reads
  // the end and the name.
  for (;;) {
    source::compile_directives_between_items(cx.sources, cx.run_files(), cx.symbols);
    if (source::current_token(cx.tokens()).code != code::key_literal) return;
    compile_key_assignment(cx);
  }
}

void write_key_definition_table(Context& cx, symbols::Symbol& definition) {
  auto found = cx.key_bindings.definitions.find(&definition);
  auto& area = cx.key_area;
  const std::size_t before = area.bytes.size();
  const std::int32_t offset =
      interface::write_key_table(area, found == cx.key_bindings.definitions.end() ? empty_tree() : found->second, true);
  // An address below new_label is taken as the label of earlier references and is defined at the
  // table offset before the address is overwritten, so these two steps keep their order.
  if (definition.address < codegen::new_label)
    codegen::define_label(cx.fixups, cx.fixups.reference, offset, definition.address);
  definition.address = offset;
  definition.flags |= symbols::flag::defined;
  // The table offset of PromptKeys is kept, and the symbol is marked used even when nothing refers
  // to it.
  if (vocabulary::same_name(definition.name, "PromptKeys")) {
    cx.key_bindings.prompt_keys_offset = offset;
    definition.flags |= symbols::flag::used;
  }
  // The map entry's size is the number of bytes this table added to the key area.
  compiler::add_map_entry(cx, static_cast<std::int32_t>(area.bytes.size() - before), 0, definition.name,
                          compiler::MapRow::key_definition);
}

}  // namespace


void compile_key_assignment(Context& cx) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  compiler::Block block(cx.compiling.block);
  cx.compiling.block.context = compiler::DeclarationContext::key_definition;
  cx.compiling.key_assignment_seen = true;
  compiler::start_body(cx, 0);
  KeySequenceRead keys = read_key_sequence(cx, at);
  compile_key_body(cx, keys);
  compiler::end_body(cx, 0, {});
  // An invalid sequence binds nothing, and the whole body length counts to the procedure total.
  const std::int32_t stayed = keys.valid ? bind_body(cx, keys, at) : cx.body.length;
  compiler::add_to_map_total(cx, compiler::MapRow::procedure, stayed);
}

void compile_key_definition(Context& cx) {
  const bool forward = cx.compiling.block.modes.forward;
  if (!forward) diagnostics::progress_dot();
  source::next_token(cx.tokens());
  const std::string name = source::current_token(cx.tokens()).text;
  compiler::Block block(cx.compiling.block);
  cx.compiling.block.context = compiler::DeclarationContext::key_definition;
  symbols::Symbol* definition =
      compiler::declare_or_complete_global(cx, symbols::Kind::key_definition, symbols::type::none).symbol;
  // A forward declaration returns here, before body_begun is set or any tree is touched.
  if (forward) return;
  cx.compiling.body_begun = true;
  cx.key_bindings.in_definition = true;
  // Each definition starts from an empty tree; a second body for the same symbol replaces the map
  // entry at the move below.
  cx.key_bindings.definition = interface::KeyTree{};
  compile_key_lines(cx);
  cx.key_bindings.definitions[definition] = std::move(cx.key_bindings.definition);
  cx.key_bindings.in_definition = false;
  definition->flags |= symbols::flag::assigned;
  // The closing name is checked against the name read before the declaration.
  compiler::read_end_and_name(cx, name);
}

void write_key_tables(Context& cx) {
  auto& area = cx.key_area;
  const std::size_t before = area.bytes.size();
  // The unnamed table is written even when it is empty, and always ahead of the definitions'
  // tables.
  interface::write_key_table(area, cx.key_bindings.unnamed, false);
  compiler::add_map_entry(cx, static_cast<std::int32_t>(area.bytes.size() - before), 0, "unnamed",
                          compiler::MapRow::key_definition);
  for (const auto& symbol : cx.symbols.global.in_declaration_order())
    if (symbol->kind == symbols::Kind::key_definition) write_key_definition_table(cx, *symbol);
}

const interface::KeyTree& key_tree_of(Context& cx, const symbols::Symbol* key_definition) {
  if (!key_definition) return cx.key_bindings.unnamed;
  auto found = cx.key_bindings.definitions.find(key_definition);
  return found == cx.key_bindings.definitions.end() ? empty_tree() : found->second;
}

}  // namespace compiler
