#include "compiler/statements.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/assignments.h"
#include "compiler/calls.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/conditionals.h"
#include "compiler/debug_records.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/goto_labels.h"
#include "compiler/loops.h"
#include "compiler/module_records.h"
#include "compiler/nesting_guard.h"
#include "compiler/operands.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "platform/thread_binding.h"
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

StatementState& state() { return statement_state(); }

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
Symbol* find_statement_identifier() {
  symbols::UsageMarkingOff marking_off(symbol_table());
  return compiler::find_current_identifier(true);
}

void compile_label(const std::string& name, diagnostics::SourcePosition at) {
  compiler::place_goto_label(name, at);
  source::expect_punctuation(tokens(), code::colon);
}

// A label, a call or an assignment.
void compile_identifier_statement() {
  const std::string name = source::current_token(tokens()).text;
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  if (Symbol* symbol = find_statement_identifier()) {
    switch (symbol->kind) {
      case symbols::Kind::label:
        source::next_token(tokens());
        compile_label(name, at);
        return;
      case symbols::Kind::procedure:
      case symbols::Kind::menu:
        symbol->flags |= symbols::flag::used;
        compile_call_statement({symbol, nullptr});
        return;
      case symbols::Kind::variable:
        // Writing through a reference reaches the caller's variable.
        if (symbol->type & symbols::type::caller_variable) symbol->flags |= symbols::flag::used;
        compile_assignment_statement(*symbol);
        return;
      default:
        diagnostics::report_at(328, diagnostics::format_message("Invalid use of identifier '%s'", {name}), at);
        return;
    }
  }
  // The lookup went on past a register set's name to a member it lacks.
  const diagnostics::SourcePosition now = source::current_token_position(tokens());
  if (now.file != at.file || now.line != at.line || now.column != at.column) {
    diagnostics::report_undefined_symbol_at(source::current_token(tokens()).text, now);
    return;
  }
  if (const vocabulary::CommandRow* row = vocabulary::find_command(name, source::internal_mode(sources()))) {
    compile_call_statement({nullptr, row});
    return;
  }
  source::next_token(tokens());
  if (source::current_token(tokens()).code == code::colon) {
    compile_label(name, at);
    return;
  }
  diagnostics::report_undefined_symbol_at(name, at);
}

void compile_goto_statement() {
  source::next_token(tokens());
  if (source::current_token(tokens()).code == code::identifier)
    compiler::jump_to_goto_label(op::JMP);
  else
    source::expect_identifier(tokens(), "label");
  state().exit_seen = true;
}

// break and continue outside their loops emit nothing.
void compile_loop_exit(std::int32_t target) {
  if (target == 0)
    diagnostics::report(208, "'Break' statement only allowed in loops");
  else
    emit_jump(false, target, op::JMP);
  source::next_token(tokens());
}

void compile_halt_statement() {
  source::next_token(tokens());
  codegen::emit_opcode(code_buffer(), op::HALT);
  state().exit_seen = true;
}

std::uint32_t result_type_of_body() {
  const Symbol* procedure = body_state().procedure;
  if (declaration_context() != DeclarationContext::procedure || !procedure) return symbols::type::none;
  return procedure->type;
}

// return ( [value] [, statements] ): the parentheses belong to the syntax
// even without a value. The statements of internal mode run after the
// value has been computed, which waits on the stack meanwhile.
void compile_return_value() {
  Block value;
  block_state().value_context = true;
  source::next_token(tokens());
  source::expect_left_parenthesis(tokens());
  switch (result_type_of_body()) {
    case symbols::type::integer: numeric_value(); break;
    case symbols::type::string: string_value(); break;
    default: break;
  }
  if (source::internal_mode(sources()) && source::current_token(tokens()).code == code::comma) {
    source::next_token(tokens());
    codegen::push(code_buffer());
    compile_statement_list();
    codegen::emit_opcode(code_buffer(), op::DROP);
  }
  source::expect_right_parenthesis(tokens());
}

void compile_return_statement() {
  compile_return_value();
  codegen::emit_opcode(code_buffer(), op::RET);
  state().exit_seen = true;
}

// iif as a statement: its value is not used.
void compile_iif_statement() {
  ExpressionDescriptor scratch;
  read_operand(scratch);
  release(scratch);
}

void compile_statement() {
  switch (source::current_token(tokens()).code) {
    case code::identifier: compile_identifier_statement(); break;
    case code::keyword_if: compile_if_statement(); break;
    case code::keyword_while: compile_while_statement(); break;
    case code::keyword_loop: compile_loop_statement(); break;
    case code::keyword_repeat: compile_repeat_statement(); break;
    case code::keyword_for: compile_for_statement(); break;
    case code::keyword_do: compile_do_statement(); break;
    case code::keyword_case: compile_case_statement(); break;
    case code::keyword_iif: compile_iif_statement(); break;
    case code::keyword_goto: compile_goto_statement(); break;
    case code::keyword_break:
      compile_loop_exit(block_state().break_label);
      state().exit_seen = true;
      break;
    case code::keyword_continue: compile_loop_exit(block_state().continue_label); break;
    case code::keyword_return: compile_return_statement(); break;
    case code::keyword_halt: compile_halt_statement(); break;
    // One directive is one statement here, for its line record.
    case code::number_sign: source::compile_directive(sources(), run_files(), symbol_table()); break;
    default: source::report_unexpected_token(tokens()); break;
  }
}

}  // namespace

bool ends_statement_list(int token_code) {
  if (ends_every_list(token_code)) return true;
  DeclarationContext context = declaration_context();
  bool body_with_end = context == DeclarationContext::procedure || context == DeclarationContext::key_definition ||
                       context == DeclarationContext::command_map;
  if (token_code == code::keyword_end && body_with_end) return true;
  if (token_code == code::left_bracket && context == DeclarationContext::command_map) return true;
  return context == DeclarationContext::key_definition && begins_top_level_declaration(token_code);
}


int compile_statement_list() {
  NestingGuard nesting(state().nesting, max_statement_nesting, "Statements nested too deeply");
  while (!ends_statement_list(source::current_token(tokens()).code)) {
    start_statement();
    // A loop's line is recorded where its code repeats, not where it begins.
    const int token = source::current_token(tokens()).code;
    if (token != code::keyword_loop && token != code::keyword_repeat)
      record_line(codegen::write_position(code_buffer()));
    compile_statement();
  }
  return source::current_token(tokens()).code;
}

void place_here(std::int32_t label) {
  place_label_here(label);
}

}  // namespace compiler
