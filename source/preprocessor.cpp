#include "source/preprocessor.h"

#include "diagnostics/formatter.h"
#include "files/file_search.h"
#include "platform/thread_binding.h"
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

PreprocessorState& state() { return preprocessor_state(); }
PreprocessorHooks& hooks() { return platform::bound<PreprocessorHooks>(); }

constexpr std::string_view unmatched_text = "Unmatched #if/#endif directives";
constexpr std::string_view unknown_directive_format = "Unknown compiler directive '#%s'";

// From the point where a condition has begun until its directive is done,
// invalid characters and unknown underscore words pass without a report.
class ImmediateReportingOff {
 public:
  ImmediateReportingOff() : before_(immediate_reporting()) { set_immediate_reporting(false); }
  ~ImmediateReportingOff() { set_immediate_reporting(before_); }
  ImmediateReportingOff(const ImmediateReportingOff&) = delete;
  ImmediateReportingOff& operator=(const ImmediateReportingOff&) = delete;

 private:
  bool before_;
};

bool current_is(int token) { return current_token().code == token; }

// An included file is read at once; the rest of the including file follows
// when it ends. Opening errors point at the file name.
void include_file() {
  next_token();
  diagnostics::SourcePosition name_position = current_token_position();
  std::string name = read_include_file_name();
  open_source(name, name_position);
  next_token();
}

void define_constant() {
  next_token();
  hooks().define_constant();
}

// A true condition opens a block whose branch is compiled; a false one skips
// to its "#else" or "#endif".
void enter_branch(bool condition, diagnostics::SourcePosition directive) {
  if (condition) {
    ++state().open_blocks;
  } else {
    skip_branch(true, directive);
  }
}

// "#ifdef", "#ifndef", "#ifexist" and "#ifnexist": the condition is read from
// the name, which stays current until the branch is entered.
void compile_name_condition(symbols::SymbolTableState& symbol_table, Directive directive,
                            diagnostics::SourcePosition at) {
  next_token();
  bool existence = directive == Directive::ifexist || directive == Directive::ifnexist;
  std::string file_name = existence ? read_include_file_name() : std::string();
  ImmediateReportingOff reporting_off;
  bool holds = existence ? files::file_exists(platform::bound<files::SourceProvider>(), file_name)
                         : symbols::find(symbol_table, current_token().text) != nullptr;
  bool negated = directive == Directive::ifndef || directive == Directive::ifnexist;
  bool condition = holds != negated;
  if (condition) next_token();
  enter_branch(condition, at);
}

// "defined" is a keyword only inside the condition; the first token of the
// expression is still read with immediate reporting on.
void compile_if(diagnostics::SourcePosition at) {
  source::add_defined_keyword();
  next_token();
  ImmediateReportingOff reporting_off;
  bool condition = hooks().constant_expression() != 0;
  source::remove_defined_keyword();
  enter_branch(condition, at);
}

// Met while compiling, so the branch before it was taken: the other one is
// skipped, and only then is the block known to be open.
void compile_else(diagnostics::SourcePosition at) {
  skip_branch(false, at);
  if (state().open_blocks < 1) {
    diagnostics::report_at(323, "No #if directive", at);
    return;
  }
  --state().open_blocks;
}

void compile_endif(diagnostics::SourcePosition at) {
  if (state().open_blocks < 1) {
    diagnostics::report_at(323, unmatched_text, at);
    return;
  }
  --state().open_blocks;
  next_token();
}

// The text is exactly one token; whatever follows it is ordinary source.
void report_directive_text(int number, std::string_view format) {
  next_token();
  diagnostics::report(number, diagnostics::format_message(format, {current_token().text}));
  next_token();
}

// An unknown name leaves the switches alone and stays current.
void switch_warning() {
  next_token();
  std::string name = current_token().text;
  if (!diagnostics::is_warning_name(name)) {
    diagnostics::report(229, diagnostics::format_message("Unknown warning parameter '%s'", {name}));
    return;
  }
  next_token();
  diagnostics::set_warning_switch(name, hooks().constant_expression() != 0);
}

void carry_out(symbols::SymbolTableState& symbol_table, Directive directive, diagnostics::SourcePosition at) {
  switch (directive) {
    case Directive::include: include_file(); break;
    case Directive::define: define_constant(); break;
    case Directive::ifdef:
    case Directive::ifndef:
    case Directive::ifexist:
    case Directive::ifnexist: compile_name_condition(symbol_table, directive, at); break;
    case Directive::if_: compile_if(at); break;
    case Directive::else_: compile_else(at); break;
    case Directive::endif: compile_endif(at); break;
    case Directive::error: report_directive_text(350, "Error directive: %s"); break;
    case Directive::warning: switch_warning(); break;
    case Directive::warn: report_directive_text(109, "Warn directive: %s"); break;
    case Directive::message: report_directive_text(7, "Message directive: %s"); break;
  }
}

// Inside a skipped branch only the conditionals count; the other directives
// are passed over without being carried out.
enum class SkipStep { go_on, stop };

SkipStep skip_directive(bool stop_at_else, int& depth) {
  next_token();
  std::optional<Directive> directive = directive_named(current_token().text);
  if (!directive) {
    diagnostics::report(323, diagnostics::format_message(unknown_directive_format, {current_token().text}));
    return SkipStep::stop;
  }
  if (opens_conditional_block(*directive)) {
    ++depth;
  } else if (*directive == Directive::else_ && stop_at_else && depth == 1) {
    next_token();
    return SkipStep::stop;
  } else if (*directive == Directive::endif && --depth == 0) {
    --state().open_blocks;
    next_token();
    return SkipStep::stop;
  }
  return SkipStep::go_on;
}

}  // namespace

void set_preprocessor_hooks(PreprocessorHooks given) { hooks() = std::move(given); }


void compile_directive(symbols::SymbolTableState& symbol_table) {
  diagnostics::SourcePosition at = current_token_position();
  read_directive_name();
  std::optional<Directive> directive = directive_named(current_token().text);
  if (!directive) {
    diagnostics::report_at(7, diagnostics::format_message(unknown_directive_format, {current_token().text}), at);
    return;
  }
  carry_out(symbol_table, *directive, at);
}

void compile_directives_between_items(symbols::SymbolTableState& symbol_table) {
  while (current_is(code::number_sign)) compile_directive(symbol_table);
}

// A "#" in a skipped branch is an ordinary token, so the name after it may
// follow a blank. The fatal reports end the run; the loop stops after them
// all the same, so that no path through it can run on at the end of input.
void skip_branch(bool stop_at_else, diagnostics::SourcePosition directive) {
  ++state().open_blocks;
  int depth = 1;
  bool skipping_before = skipping();
  set_skipping(true);
  for (;;) {
    if (current_is(code::end_of_input)) {
      diagnostics::report_end_of_file_in("'#if'", directive.line, directive.column);
      break;
    }
    if (!current_is(code::number_sign)) {
      next_token();
      continue;
    }
    if (skip_directive(stop_at_else, depth) == SkipStep::stop) break;
  }
  set_skipping(skipping_before);
}

void check_conditional_blocks_closed() {
  if (state().open_blocks != 0) diagnostics::report(323, unmatched_text);
}

}  // namespace source
