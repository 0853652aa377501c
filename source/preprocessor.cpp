#include "source/preprocessor.h"

#include "diagnostics/formatter.h"
#include "files/file_names.h"
#include "files/file_search.h"
#include "source/directive_table.h"
#include "source/include_name.h"
#include "source/keyword_table.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/source_reader.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

#include <string>
#include <utility>

namespace source {
namespace {

namespace code = token_code;

constexpr std::string_view unmatched_text = "Unmatched #if/#endif directives";
constexpr std::string_view unknown_directive_format = "Unknown compiler directive '#%s'";

// From the point where a condition has begun until its directive is done,
// invalid characters and unknown underscore words pass without a report.
class ImmediateReportingOff {
 public:
  explicit ImmediateReportingOff(LexerState& lexer) : lexer_(lexer), before_(immediate_reporting(lexer)) {
    set_immediate_reporting(lexer, false);
  }
  ~ImmediateReportingOff() { set_immediate_reporting(lexer_, before_); }
  ImmediateReportingOff(const ImmediateReportingOff&) = delete;
  ImmediateReportingOff& operator=(const ImmediateReportingOff&) = delete;

 private:
  LexerState& lexer_;
  bool before_;
};

bool current_is(Tokens tokens, int token) { return current_token(tokens).code == token; }

// What a directive works on: source/'s record, and the records of files/
// that an include and a file's existence ask for, and the symbol table
// that #ifdef and #ifndef look a name up in.
struct Directives {
  Tokens tokens;
  const files::RunFiles& files;
  symbols::SymbolTableState& symbol_table;
};

// An included file is read at once; the rest of the including file follows
// when it ends. Opening errors point at the file name.
void include_file(const Directives& at_hand) {
  const Tokens tokens = at_hand.tokens;
  next_token(tokens);
  diagnostics::SourcePosition name_position = current_token_position(tokens);
  std::string name = read_include_file_name(tokens, at_hand.files.names);
  open_source(tokens.source, at_hand.files, name, name_position);
  next_token(tokens);
}

void define_constant(Tokens tokens) {
  next_token(tokens);
  tokens.source.hooks.define_constant();
}

// A true condition opens a block whose branch is compiled; a false one skips
// to its "#else" or "#endif".
void enter_branch(Tokens tokens, bool condition, diagnostics::SourcePosition directive) {
  if (condition) {
    ++tokens.source.preprocessor.open_blocks;
  } else {
    skip_branch(tokens, true, directive);
  }
}

// "#ifdef", "#ifndef", "#ifexist" and "#ifnexist": the condition is read from
// the name, which stays current until the branch is entered.
void compile_name_condition(const Directives& at_hand, Directive directive, diagnostics::SourcePosition at) {
  const Tokens tokens = at_hand.tokens;
  next_token(tokens);
  bool existence = directive == Directive::ifexist || directive == Directive::ifnexist;
  std::string file_name = existence ? read_include_file_name(tokens, at_hand.files.names) : std::string();
  ImmediateReportingOff reporting_off(tokens.source.lexer);
  bool holds = existence ? files::file_exists(at_hand.files.provider, file_name)
                         : symbols::find(at_hand.symbol_table, current_token(tokens).text) != nullptr;
  bool negated = directive == Directive::ifndef || directive == Directive::ifnexist;
  bool condition = holds != negated;
  if (condition) next_token(tokens);
  enter_branch(tokens, condition, at);
}

// "defined" is a keyword only inside the condition; the first token of the
// expression is still read with immediate reporting on.
void compile_if(Tokens tokens, diagnostics::SourcePosition at) {
  source::add_defined_keyword(tokens.source.keywords);
  next_token(tokens);
  ImmediateReportingOff reporting_off(tokens.source.lexer);
  bool condition = tokens.source.hooks.constant_expression() != 0;
  source::remove_defined_keyword(tokens.source.keywords);
  enter_branch(tokens, condition, at);
}

// Met while compiling, so the branch before it was taken: the other one is
// skipped, and only then is the block known to be open.
void compile_else(Tokens tokens, diagnostics::SourcePosition at) {
  skip_branch(tokens, false, at);
  PreprocessorState& preprocessor = tokens.source.preprocessor;
  if (preprocessor.open_blocks < 1) {
    diagnostics::report_at(323, "No #if directive", at);
    return;
  }
  --preprocessor.open_blocks;
}

void compile_endif(Tokens tokens, diagnostics::SourcePosition at) {
  PreprocessorState& preprocessor = tokens.source.preprocessor;
  if (preprocessor.open_blocks < 1) {
    diagnostics::report_at(323, unmatched_text, at);
    return;
  }
  --preprocessor.open_blocks;
  next_token(tokens);
}

// The text is exactly one token; whatever follows it is ordinary source.
void report_directive_text(Tokens tokens, int number, std::string_view format) {
  next_token(tokens);
  diagnostics::report(number, diagnostics::format_message(format, {current_token(tokens).text}));
  next_token(tokens);
}

// An unknown name leaves the switches alone and stays current.
void switch_warning(Tokens tokens) {
  next_token(tokens);
  std::string name = current_token(tokens).text;
  if (!diagnostics::is_warning_name(name)) {
    diagnostics::report(229, diagnostics::format_message("Unknown warning parameter '%s'", {name}));
    return;
  }
  next_token(tokens);
  diagnostics::set_warning_switch(name, tokens.source.hooks.constant_expression() != 0);
}

void carry_out(const Directives& at_hand, Directive directive, diagnostics::SourcePosition at) {
  const Tokens tokens = at_hand.tokens;
  switch (directive) {
    case Directive::include: include_file(at_hand); break;
    case Directive::define: define_constant(tokens); break;
    case Directive::ifdef:
    case Directive::ifndef:
    case Directive::ifexist:
    case Directive::ifnexist: compile_name_condition(at_hand, directive, at); break;
    case Directive::if_: compile_if(tokens, at); break;
    case Directive::else_: compile_else(tokens, at); break;
    case Directive::endif: compile_endif(tokens, at); break;
    case Directive::error: report_directive_text(tokens, 350, "Error directive: %s"); break;
    case Directive::warning: switch_warning(tokens); break;
    case Directive::warn: report_directive_text(tokens, 109, "Warn directive: %s"); break;
    case Directive::message: report_directive_text(tokens, 7, "Message directive: %s"); break;
  }
}

// Inside a skipped branch only the conditionals count; the other directives
// are passed over without being carried out.
enum class SkipStep { go_on, stop };

SkipStep skip_directive(Tokens tokens, bool stop_at_else, int& depth) {
  next_token(tokens);
  std::optional<Directive> directive = directive_named(current_token(tokens).text);
  if (!directive) {
    diagnostics::report(323, diagnostics::format_message(unknown_directive_format, {current_token(tokens).text}));
    return SkipStep::stop;
  }
  if (opens_conditional_block(*directive)) {
    ++depth;
  } else if (*directive == Directive::else_ && stop_at_else && depth == 1) {
    next_token(tokens);
    return SkipStep::stop;
  } else if (*directive == Directive::endif && --depth == 0) {
    --tokens.source.preprocessor.open_blocks;
    next_token(tokens);
    return SkipStep::stop;
  }
  return SkipStep::go_on;
}

}  // namespace

void set_preprocessor_hooks(SourceState& source, PreprocessorHooks given) { source.hooks = std::move(given); }


void compile_directive(SourceState& source, const files::RunFiles& files, symbols::SymbolTableState& symbol_table) {
  const Directives at_hand{{source, files.table}, files, symbol_table};
  const Tokens tokens = at_hand.tokens;
  diagnostics::SourcePosition at = current_token_position(tokens);
  read_directive_name(tokens);
  std::optional<Directive> directive = directive_named(current_token(tokens).text);
  if (!directive) {
    diagnostics::report_at(7, diagnostics::format_message(unknown_directive_format, {current_token(tokens).text}), at);
    return;
  }
  carry_out(at_hand, *directive, at);
}

void compile_directives_between_items(SourceState& source, const files::RunFiles& files,
                                      symbols::SymbolTableState& symbol_table) {
  while (source.lexer.current.code == code::number_sign) compile_directive(source, files, symbol_table);
}

// A "#" in a skipped branch is an ordinary token, so the name after it may
// follow a blank. The fatal reports end the run; the loop stops after them
// all the same, so that no path through it can run on at the end of input.
void skip_branch(Tokens tokens, bool stop_at_else, diagnostics::SourcePosition directive) {
  ++tokens.source.preprocessor.open_blocks;
  int depth = 1;
  LexerState& lexer = tokens.source.lexer;
  bool skipping_before = skipping(lexer);
  set_skipping(lexer, true);
  for (;;) {
    if (current_is(tokens, code::end_of_input)) {
      diagnostics::report_end_of_file_in("'#if'", directive.line, directive.column);
      break;
    }
    if (!current_is(tokens, code::number_sign)) {
      next_token(tokens);
      continue;
    }
    if (skip_directive(tokens, stop_at_else, depth) == SkipStep::stop) break;
  }
  set_skipping(lexer, skipping_before);
}

void check_conditional_blocks_closed(const SourceState& source) {
  if (source.preprocessor.open_blocks != 0) diagnostics::report(323, unmatched_text);
}

}  // namespace source
