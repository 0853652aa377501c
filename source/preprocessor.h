#pragma once
// The preprocessor: directives are the token "#" followed directly by a
// name, carried out by whichever parser meets them where a declaration or
// statement may begin. There is no separate pass: a directive's arguments
// are simply the tokens that follow it, wherever the lines end.
#include "diagnostics/diagnostics.h"
#include "platform/thread_binding.h"
#include "symbols/symbol_table.h"

#include <cstdint>
#include <functional>

namespace source {

struct PreprocessorState {
  // Conditional blocks whose "#endif" has not been reached. A block may
  // begin in one file and end in another, so the count lives for the run.
  int open_blocks = 0;
};

inline PreprocessorState& preprocessor_state() { return platform::bound<PreprocessorState>(); }

// What the preprocessor asks of the compiler above it, handed over at
// start-up: the value of the constant expression that begins at the
// current token (#if, #warning), and the declaration of a constant whose
// name is the current token (#define name value).
struct PreprocessorHooks {
  std::function<std::int32_t()> constant_expression;
  std::function<void()> define_constant;
};
void set_preprocessor_hooks(PreprocessorHooks hooks);

// Called with "#" as the current token; returns with the first token after
// the directive's last argument current. An unknown name is a note, and the
// name stays current for the caller to compile. "#ifdef" and "#ifndef" look
// their name up in the symbol table.
void compile_directive(symbols::SymbolTableState& symbol_table);

// The one way a list of items takes the directives that stand between its
// items (top-level declarations, local declarations, key lines, menu options
// and items, help lines, configuration lines): every directive at the
// current token is carried out, and the first token that begins none is
// current, the next item's. A body's statement list is the exception: there
// a directive is a statement of its own, with a line record of its own.
void compile_directives_between_items(symbols::SymbolTableState& symbol_table);

// Passes over the tokens of a false branch, nested conditionals included, up
// to its "#endif", or with stop_at_else to a "#else" of the same depth
// (whose branch is then compiled and whose block stays open). The branch
// belongs to the directive at that position.
void skip_branch(bool stop_at_else, diagnostics::SourcePosition directive);

// At the end of the source: 323 "Unmatched #if/#endif directives" at the
// current token while a conditional block is still open.
void check_conditional_blocks_closed();

}  // namespace source
