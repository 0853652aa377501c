#pragma once
// The preprocessor: directives are the token "#" followed directly by a
// name, carried out by whichever parser meets them where a declaration or
// statement may begin. There is no separate pass: a directive's arguments
// are simply the tokens that follow it, wherever the lines end.
#include "diagnostics/diagnostics.h"
#include "files/run_files.h"
#include "source/source_state.h"
#include "symbols/symbol_table.h"

namespace source {

// The compiler's answers to #if, #warning and #define (PreprocessorHooks),
// handed over at start-up.
void set_preprocessor_hooks(SourceState& source, PreprocessorHooks hooks);

// Called with "#" as the current token; returns with the first token after
// the directive's last argument current. An unknown name is a note, and the
// name stays current for the caller to compile. An #include opens its file
// (files), #ifexist looks for one, and a name in "[" and "]" is in the main
// source's folder; "#ifdef" and "#ifndef" look their name up in the symbol
// table.
void compile_directive(SourceState& source, const files::RunFiles& files, symbols::SymbolTableState& symbol_table);

// The one way a list of items takes the directives that stand between its
// items (top-level declarations, local declarations, key lines, menu options
// and items, help lines, configuration lines): every directive at the
// current token is carried out, and the first token that begins none is
// current, the next item's. A body's statement list is the exception: there
// a directive is a statement of its own, with a line record of its own.
void compile_directives_between_items(SourceState& source, const files::RunFiles& files,
                                      symbols::SymbolTableState& symbol_table);

// Passes over the tokens of a false branch, nested conditionals included, up
// to its "#endif", or with stop_at_else to a "#else" of the same depth
// (whose branch is then compiled and whose block stays open). The branch
// belongs to the directive at that position.
void skip_branch(Tokens tokens, bool stop_at_else, diagnostics::SourcePosition directive);

// At the end of the source: 323 "Unmatched #if/#endif directives" at the
// current token while a conditional block is still open.
void check_conditional_blocks_closed(const SourceState& source);

}  // namespace source
