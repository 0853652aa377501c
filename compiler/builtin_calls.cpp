/*
 * Compiles a call of a built-in command from its command-table row. After the name and "(", a call
 * that has arguments switches to the row for that form. The row's kind then sends it to one of
 * three paths: the ordinary path (arguments or a repeat count, then the command), the setting-call
 * path, or the output-items path. Every path ends by requiring ")". An ordinary row with a string
 * result first allocates and pushes a temporary of the row's length.
 */
#include "compiler/builtin_calls.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/argument_list.h"
#include "compiler/context.h"
#include "compiler/setting_calls.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/token.h"

namespace compiler {
namespace {

namespace call_kind = vocabulary::call_kind;
namespace op = codegen::op;

// Commands from this code up leave their string result for the caller to
// copy; those below it write into the pushed temporary themselves.
constexpr int first_copied_result_code = 1024;

void report_unsupported(Context& cx, const vocabulary::CommandRow& row) {
  // Reported with the row's hint, and the call is still compiled.
  diagnostics::report(227, diagnostics::format_message("'%s' not supported in the Win32 version. %s",
                                                       {source::current_token(cx.tokens()).text, row.hint}));
}

// Kinds 0 and 1: the arguments, or a repeat count, then the command. A
// string result goes into a temporary of the row's length pushed first.
void compile_ordinary_call(Context& cx, const vocabulary::CommandRow& row) {
  const bool string_result = row.result_type == vocabulary::result_type::string;
  // The temporary is pushed before any argument, so it lies below them on the stack.
  if (string_result) {
    allocate_temporary(cx, row.result_length);
    codegen::push(cx.code_buffer);
  }
  if (row.has_parameters()) {
    // The row's omissible count lets trailing arguments be left out, with defaults from
    // omitted_argument.
    compile_argument_list(cx, {row.name, row.omissible, row.parameters});
    emit_command_of(cx, row);
  } else {
    compile_repeat_count_form(cx, row);
  }
  // E.g. a row with code 1024 or more gets STSTR with the row's length after its command; lower
  // codes fill the temporary themselves.
  if (string_result && row.code >= first_copied_result_code) {
    codegen::emit_opcode(cx.code_buffer, op::STSTR);
    codegen::emit_byte(cx.code_buffer, row.result_length);
  }
}

}  // namespace

void emit_command_of(Context& cx, const vocabulary::CommandRow& row) {
  // Code 0 and no_command_emitted emit nothing, so the arguments' code alone forms the call.
  if (row.code == 0 || row.code == vocabulary::no_command_emitted) return;
  codegen::emit_command(cx.code_buffer, row.code);
}

std::uint32_t compile_builtin_call(Context& cx, const vocabulary::CommandRow& named) {
  if (named.has_hint()) report_unsupported(cx, named);
  source::next_token(cx.tokens());
  source::expect_left_parenthesis(cx.tokens());
  // Only looked at, not consumed, so ")" is left for expect_right_parenthesis below.
  const bool has_arguments = source::current_token(cx.tokens()).code != source::token_code::right_parenthesis;
  const vocabulary::CommandRow& row =
      has_arguments ? vocabulary::row_for_call_with_arguments(named) : named;
  // Setting calls replace this with the type they return.
  std::uint32_t result = row.result_type;
  switch (row.kind()) {
    case call_kind::ordinary:
    case call_kind::arguments_in_next_row: compile_ordinary_call(cx, row); break;
    case call_kind::query:
    case call_kind::toggle:
    case call_kind::set:
    case call_kind::query_int:
    case call_kind::query_str:
    case call_kind::set_int:
    case call_kind::set_str:
    case call_kind::toggle_int: result = compile_setting_call(cx, row); break;
    case call_kind::output_items: compile_output_items(cx, row); break;
    default: source::report_unexpected_token(cx.tokens()); break;
  }
  source::expect_right_parenthesis(cx.tokens());
  return result;
}

}  // namespace compiler
