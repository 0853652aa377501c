#pragma once
// What the compiler is in the middle of, in the manner of the function and
// block records of a one-pass compiler: the kind of declaration being
// compiled, the modes of the declaration being read, whether a value is
// being compiled, and where break and continue lead. A construct that
// changes any of it for its own extent does so inside a Block, which puts
// the whole record back when the construct ends.
#include "codegen/fixups.h"
#include "compiler/context.h"

#include <cstdint>
#include <string_view>

namespace compiler {

enum class DeclarationContext {
  top_level = 0,
  help_or_data = 1,
  configuration = 2,
  procedure = 3,
  key_definition = 4,
  menu = 5,
  command_map = 6,
};

struct DeclarationModes {
  bool public_ = false;   // a public or protected procedure is being read
  bool forward = false;   // a forward declaration is being read
  bool external = false;  // an external procedure block is being read
};

struct BlockState {
  DeclarationContext context = DeclarationContext::top_level;
  DeclarationModes modes;
  // While the value of an assignment, a return or an iif branch is
  // compiled, jumps are emitted as requested: no not-folding, no threading.
  bool value_context = false;
  std::int32_t break_label = 0;     // pending label of the enclosing loop's exit; 0 outside loops
  std::int32_t continue_label = 0;  // where continue leads in the enclosing loop
  // While an argument list is compiled; a query of a string setting copies
  // its value into a temporary then.
  bool argument_list_open = false;
};

struct CompilingState {
  BlockState block;
  // Facts about the whole source that decide whether the publics table
  // gets its main entry record.
  bool body_begun = false;           // a procedure, key definition, menu or command map
  bool key_assignment_seen = false;  // at top level or inside a key definition
};

// Procedure, key definition, menu and command map bodies hold instructions;
// the other contexts place data.
inline bool in_code_body(Context& cx) {
  switch (cx.compiling.block.context) {
    case DeclarationContext::procedure:
    case DeclarationContext::key_definition:
    case DeclarationContext::menu:
    case DeclarationContext::command_map: return true;
    default: return false;
  }
}

// Saves the block record and restores it when the scope ends.
class Block {
 public:
  explicit Block(BlockState& block) : block_(block), saved_(block) {}
  ~Block() { block_ = saved_; }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;

 private:
  BlockState& block_;
  BlockState saved_;
};

// Jumps go to the reference table at top level and to the body's block
// table everywhere else.
inline codegen::FixupTable& jump_table(Context& cx) {
  codegen::FixupState& tables = cx.fixups;
  return cx.compiling.block.context == DeclarationContext::top_level ? tables.reference : tables.block;
}

// A jump in the current block: as requested in a value, else threaded, and
// a statement-level test (condition) may drop a NOT before it.
inline std::int32_t emit_jump(Context& cx, bool condition, std::int32_t destination, int opcode) {
  const codegen::JumpForm form = cx.compiling.block.value_context ? codegen::JumpForm::as_requested
                                 : condition                      ? codegen::JumpForm::condition
                                                                  : codegen::JumpForm::threaded;
  return codegen::emit_jump(cx.fixups, cx.code_buffer, jump_table(cx), form, destination, opcode);
}

// Every jump waiting for the label now leads to the write position.
inline void place_label_here(Context& cx, std::int32_t label) {
  codegen::place_label_here(cx.fixups, cx.code_buffer, jump_table(cx), label);
}

// A string literal: loaded with LDSTR inside code bodies, placed as data
// elsewhere.
void emit_string_literal(Context& cx, std::string_view text);
void reemit_string_constant(Context& cx, std::int32_t start, std::string_view text);

}  // namespace compiler
