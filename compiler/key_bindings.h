#pragma once
// Key bindings: top-level key assignments (a line that begins with one or
// two key literals, then the code to run), key definitions (named groups of
// them), and the key tables written from them once the source has ended.
#include "compiler/context.h"
#include "interface/key_trees.h"
#include "symbols/symbol.h"

#include <cstdint>
#include <unordered_map>

namespace compiler {

struct KeyBindingState {
  interface::KeyTree unnamed;  // the top-level key assignments
  bool in_definition = false;
  interface::KeyTree definition;  // the key definition being compiled
  std::unordered_map<const symbols::Symbol*, interface::KeyTree> definitions;
  // Offset of the table of the key definition PromptKeys; -1 without one.
  std::int32_t prompt_keys_offset = -1;
};

// The current token is the key literal that begins the line.
void compile_key_assignment(Context& cx);
// The current token is "keydef"; after "forward" only the name is declared.
void compile_key_definition(Context& cx);

// After the last token: the table of the top-level key assignments, then
// one per key definition in declaration order, each with its map line; a
// key definition's address becomes its table's offset.
void write_key_tables(Context& cx);

// The keys of a key definition, or of the top-level assignments for null.
const interface::KeyTree& key_tree_of(Context& cx, const symbols::Symbol* key_definition);

}  // namespace compiler
