/*
 * Compiles statement lists. compile_statement_list repeats until ends_statement_list sees a token
 * that closes the list in the current declaration context, records a line position for most
 * statements and hands each one to compile_statement, which dispatches on its first token. An
 * identifier statement is resolved by symbol kind into a label, a call or an assignment; failing
 * that, it may be an editor command or a new label followed by a colon. goto, break, halt and
 * return set cx.statements.exit_seen, which loop compilation reads.
 */
#include "compiler/statements.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/assignments.h"
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/conditionals.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/goto_labels.h"
#include "compiler/loops.h"
#include "compiler/nesting_guard.h"
#include "compiler/operands.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/token.h"
#include "vocabulary/command_table.h"

#include <string>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;
using symbols::Symbol;

// These tokens close a statement list in every declaration context, so a nested list such as an if
// branch hands control back to its construct. The right parenthesis ends the statement list inside
// an internal-mode return.
bool ends_every_list(int token_code) {
  switch (token_code) {
    case code::keyword_dll:
    case code::keyword_else:
    case code::keyword_when:
    case code::keyword_enddo:
    case code::keyword_endif:
    case code::keyword_until:
    case code::keyword_binary:
    case code::keyword_elseif:
    case code::keyword_endfor:
    case code::keyword_endcase:
    case code::keyword_endloop:
    case code::keyword_endwhile:
    case code::keyword_otherwise:
    case code::right_parenthesis:
    case code::end_of_input: return true;
    default: return false;
  }
}

// A key definition's assignments end where the next top-level declaration
// begins.
bool begins_top_level_declaration(int token_code) {
  switch (token_code) {
    case code::keyword_menu:
    case code::keyword_proc:
    case code::keyword_config:
    case code::keyword_keydef:
    case code::keyword_public:
    case code::keyword_string:
    case code::keyword_datadef:
    case code::keyword_forward:
    case code::keyword_helpdef:
    case code::keyword_integer:
    case code::keyword_menubar:
    case code::keyword_constant:
    case code::keyword_protected:
    case code::key_literal: return true;
    default: return false;
  }
}

// The first identifier of a statement only says what the statement is;
// finding it is no use of it.
Symbol* find_statement_identifier(Context& cx) {
  symbols::UsageMarkingOff marking_off(cx.symbols);
  return compiler::find_current_identifier(cx, true);
}

void compile_label(Context& cx, const std::string& name, diagnostics::SourcePosition at) {
  compiler::place_goto_label(cx, name, at);
  source::expect_punctuation(cx.tokens(), code::colon);
}

// A label, a call or an assignment.
void compile_identifier_statement(Context& cx) {
  // The name and position are taken before the lookup, which may move past a register set's name;
  // labels and diagnostics use these saved values.
  const std::string name = source::current_token(cx.tokens()).text;
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  if (Symbol* symbol = find_statement_identifier(cx)) {
    switch (symbol->kind) {
      case symbols::Kind::label:
        // The lookup leaves the label's name as the current token, so it is consumed here and
        // compile_label then expects the colon.
        source::next_token(cx.tokens());
        compile_label(cx, name, at);
        return;
      case symbols::Kind::procedure:
      case symbols::Kind::menu:
        // The call marks the procedure or menu as used itself, because the lookup marked nothing.
        symbol->flags |= symbols::flag::used;
        compile_call_statement(cx, {symbol, nullptr});
        return;
      case symbols::Kind::variable:
        // Writing through a reference reaches the caller's variable.
        if (symbol->type & symbols::type::caller_variable) symbol->flags |= symbols::flag::used;
        compile_assignment_statement(cx, *symbol);
        return;
      default:
        // Other symbol kinds cannot begin a statement; the error is placed at the identifier.
        diagnostics::report_at(328, diagnostics::format_message("Invalid use of identifier '%s'", {name}), at);
        return;
    }
  }
  // The lookup went on past a register set's name to a member it lacks.
  const diagnostics::SourcePosition now = source::current_token_position(cx.tokens());
  // Comparing positions separates a lookup that moved on to a missing member, reported at the
  // member, from one that stayed on the statement's first token.
  if (now.file != at.file || now.line != at.line || now.column != at.column) {
    diagnostics::report_undefined_symbol_at(source::current_token(cx.tokens()).text, now);
    return;
  }
  // A name that is no symbol may be an editor command; the lookup is also given whether internal
  // mode is on.
  if (const vocabulary::CommandRow* row = vocabulary::find_command(name, source::internal_mode(cx.sources))) {
    compile_call_statement(cx, {nullptr, row});
    return;
  }
  // An unknown name followed by a colon defines a label at first sight, for example "done:" before
  // any goto names it; otherwise the name is reported as undefined at its own position.
  source::next_token(cx.tokens());
  if (source::current_token(cx.tokens()).code == code::colon) {
    compile_label(cx, name, at);
    return;
  }
  diagnostics::report_undefined_symbol_at(name, at);
}

void compile_goto_statement(Context& cx) {
  source::next_token(cx.tokens());
  if (source::current_token(cx.tokens()).code == code::identifier)
    compiler::jump_to_goto_label(cx, op::JMP);
  else
    source::expect_identifier(cx.tokens(), "label");
  // exit_seen is set even when the label name was missing.
  cx.statements.exit_seen = true;
}

// break and continue outside their loops emit nothing.
void compile_loop_exit(Context& cx, std::int32_t target) {
  // A target of 0 means no enclosing loop has set the label. The keyword is consumed in both
  // branches, so compilation continues with the next statement.
  if (target == 0)
    diagnostics::report(208, "'Break' statement only allowed in loops");
  else
    emit_jump(cx, false, target, op::JMP);
  source::next_token(cx.tokens());
}

void compile_halt_statement(Context& cx) {
  source::next_token(cx.tokens());
  codegen::emit_opcode(cx.code_buffer, op::HALT);
  cx.statements.exit_seen = true;
}

std::uint32_t result_type_of_body(Context& cx) {
  const Symbol* procedure = cx.body.procedure;
  // Only a procedure body has a result type. Key definitions, command maps and a missing procedure
  // give none, so return there compiles no value between the parentheses.
  if (cx.compiling.block.context != DeclarationContext::procedure || !procedure) return symbols::type::none;
  return procedure->type;
}

// return ( [value] [, statements] ): the parentheses belong to the syntax
// even without a value. The statements of internal mode run after the
// value has been computed, which waits on the stack meanwhile.
void compile_return_value(Context& cx) {
  Block value(cx.compiling.block);
  // The value between the parentheses is compiled with value_context set.
  cx.compiling.block.value_context = true;
  source::next_token(cx.tokens());
  source::expect_left_parenthesis(cx.tokens());
  switch (result_type_of_body(cx)) {
    case symbols::type::integer: numeric_value(cx); break;
    case symbols::type::string: string_value(cx); break;
    default: break;
  }
  // The comma is checked only in internal mode. The statements after it run until the ")", which
  // ends every list.
  if (source::internal_mode(cx.sources) && source::current_token(cx.tokens()).code == code::comma) {
    source::next_token(cx.tokens());
    codegen::push(cx.code_buffer);
    compile_statement_list(cx);
    // DROP pairs with the push made before the statement list.
    codegen::emit_opcode(cx.code_buffer, op::DROP);
  }
  source::expect_right_parenthesis(cx.tokens());
}

void compile_return_statement(Context& cx) {
  compile_return_value(cx);
  // RET comes after the value and any internal-mode statements, so those statements run before the
  // procedure returns.
  codegen::emit_opcode(cx.code_buffer, op::RET);
  cx.statements.exit_seen = true;
}

// iif as a statement: its value is not used.
void compile_iif_statement(Context& cx) {
  // read_operand compiles the whole iif as an operand. release then ends the scratch descriptor,
  // because nothing reads its value.
  ExpressionDescriptor scratch;
  read_operand(cx, scratch);
  release(scratch);
}

void compile_statement(Context& cx) {
  switch (source::current_token(cx.tokens()).code) {
    case code::identifier: compile_identifier_statement(cx); break;
    case code::keyword_if: compile_if_statement(cx); break;
    case code::keyword_while: compile_while_statement(cx); break;
    case code::keyword_loop: compile_loop_statement(cx); break;
    case code::keyword_repeat: compile_repeat_statement(cx); break;
    case code::keyword_for: compile_for_statement(cx); break;
    case code::keyword_do: compile_do_statement(cx); break;
    case code::keyword_case: compile_case_statement(cx); break;
    case code::keyword_iif: compile_iif_statement(cx); break;
    case code::keyword_goto: compile_goto_statement(cx); break;
    case code::keyword_break:
      // break counts for exit_seen and continue does not, since continue jumps back into the loop.
      compile_loop_exit(cx, cx.compiling.block.break_label);
      cx.statements.exit_seen = true;
      break;
    case code::keyword_continue: compile_loop_exit(cx, cx.compiling.block.continue_label); break;
    case code::keyword_return: compile_return_statement(cx); break;
    case code::keyword_halt: compile_halt_statement(cx); break;
    // One directive is one statement here, for its line record.
    case code::number_sign: source::compile_directive(cx.sources, cx.run_files(), cx.symbols); break;
    default: source::report_unexpected_token(cx.tokens()); break;
  }
}

}  // namespace

// Example: in a key definition, "proc" or a key literal ends the list. "end" closes the bodies of
// procedures, key definitions and command maps, and "[" also ends a list in a command map.
bool ends_statement_list(Context& cx, int token_code) {
  if (ends_every_list(token_code)) return true;
  DeclarationContext context = cx.compiling.block.context;
  bool body_with_end = context == DeclarationContext::procedure || context == DeclarationContext::key_definition ||
                       context == DeclarationContext::command_map;
  if (token_code == code::keyword_end && body_with_end) return true;
  if (token_code == code::left_bracket && context == DeclarationContext::command_map) return true;
  return context == DeclarationContext::key_definition && begins_top_level_declaration(token_code);
}


int compile_statement_list(Context& cx) {
  // The guard counts this list in cx.statements.nesting against max_statement_nesting, which is
  // 256.
  NestingGuard nesting(cx.statements.nesting, max_statement_nesting, "Statements nested too deeply");
  while (!ends_statement_list(cx, source::current_token(cx.tokens()).code)) {
    start_statement(cx);
    // A loop's line is recorded where its code repeats, not where it begins.
    const int token = source::current_token(cx.tokens()).code;
    if (token != code::keyword_loop && token != code::keyword_repeat)
      record_line(cx, codegen::write_position(cx.code_buffer));
    compile_statement(cx);
  }
  // The closing token stays current for the caller, for example an if statement that expects its
  // endif.
  return source::current_token(cx.tokens()).code;
}

// This forwards to place_label_here for callers that include only this header.
void place_here(Context& cx, std::int32_t label) {
  place_label_here(cx, label);
}

}  // namespace compiler
