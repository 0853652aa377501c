/*
 * Compiles calls of user procedures and menus, and hands built-in commands to
 * compile_builtin_call. A statement looks its name up in the global scope first, then in the
 * command table, and otherwise reports an undefined symbol. A procedure's arguments are followed
 * by CALL and the callee's address, or they are wrapped in EXTARGS and CALLEXT for an external
 * one. A menu compiles to MENU, or to MENUT with a title string. A callee that is not yet defined
 * gets a reference to fill in later, and a string result is copied into a 255-byte temporary
 * pushed before the arguments.
 */
#include "compiler/calls.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/argument_list.h"
#include "compiler/builtin_calls.h"
#include "compiler/context.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"
#include "symbols/symbol_table.h"

namespace compiler {
namespace {

namespace op = codegen::op;
using symbols::Kind;
using symbols::Symbol;

// Every string result of a procedure or menu is copied with this capacity, whatever the callee
// declares.
constexpr std::int32_t result_capacity = 255;

std::span<const symbols::Parameter> parameters_of(const Symbol& procedure) {
  // With no parameter list the span is empty, and compile_argument_list compiles no argument.
  if (!procedure.parameters) return {};
  return *procedure.parameters;
}

// A callee that is not defined yet gets a reference that the end of the
// compilation fills in; its symbol carries the reference's label until
// then.
void emit_callee_address(Context& cx, Symbol& callee, bool undefined) {
  // The value add_reference returns replaces callee.address, so the next call of the still
  // undefined callee passes that value on.
  if (undefined)
    callee.address = codegen::add_reference(cx.fixups, callee.address, codegen::write_position(cx.code_buffer));
  codegen::emit_range_tested_word(cx.code_buffer, callee.address);
}

void compile_procedure_call(Context& cx, Symbol& procedure, bool undefined) {
  // Zero omissible arguments: a procedure call gives every parameter, or leaves it empty where the
  // parameter allows.
  const ArgumentList arguments{procedure.name, 0, parameters_of(procedure)};
  if (procedure.has(symbols::flag::external)) {
    codegen::emit_opcode(cx.code_buffer, op::EXTARGS);
    compile_argument_list(cx, arguments);
    codegen::emit_opcode(cx.code_buffer, op::CALLEXT);
    // An external callee's address is emitted as it stands, without a reference, even when it is
    // not yet defined.
    codegen::emit_range_tested_word(cx.code_buffer, procedure.address);
    return;
  }
  compile_argument_list(cx, arguments);
  codegen::emit_opcode(cx.code_buffer, op::CALL);
  emit_callee_address(cx, procedure, undefined);
}

// A menu runs without a title, or with the string value in parentheses as
// its title.
void compile_menu_call(Context& cx, Symbol& menu, bool undefined) {
  // Checked without consuming, so ")" remains for the caller's expect_right_parenthesis.
  if (source::current_token(cx.tokens()).code == source::token_code::right_parenthesis) {
    codegen::emit_opcode(cx.code_buffer, op::MENU);
  } else {
    string_value(cx);
    codegen::emit_opcode(cx.code_buffer, op::MENUT);
  }
  emit_callee_address(cx, menu, undefined);
}

// A string result is copied from where the callee leaves it into a
// temporary pushed before the arguments.
std::uint32_t compile_procedure_or_menu_call(Context& cx, Symbol& callee) {
  if (callee.kind != Kind::procedure && callee.kind != Kind::menu) {
    // Nothing is consumed and type none is returned, so the caller goes on at the name.
    diagnostics::report(343, diagnostics::format_message("Procedure or Menu '%s' not found",
                                                         {source::current_token(cx.tokens()).text}));
    return symbols::type::none;
  }
  // Read before the name is consumed and before the call's code is emitted.
  const bool undefined = !callee.has(symbols::flag::defined);
  source::next_token(cx.tokens());
  source::expect_left_parenthesis(cx.tokens());
  const bool string_result = callee.type == symbols::type::string;
  if (string_result) {
    allocate_temporary(cx, result_capacity);
    codegen::push(cx.code_buffer);
  }
  if (callee.kind == Kind::procedure)
    compile_procedure_call(cx, callee, undefined);
  else
    compile_menu_call(cx, callee, undefined);
  source::expect_right_parenthesis(cx.tokens());
  if (string_result) {
    codegen::emit_opcode(cx.code_buffer, op::STSTR);
    codegen::emit_byte(cx.code_buffer, result_capacity);
  }
  return callee.type;
}

}  // namespace


std::uint32_t compile_call_operand(Context& cx, const Callee& callee) {
  if (callee.symbol) return compile_procedure_or_menu_call(cx, *callee.symbol);
  if (callee.command) return compile_builtin_call(cx, *callee.command);
  // Reached only when the Callee names neither a symbol nor a command row.
  diagnostics::internal_error("Call without a callee");
  return symbols::type::none;
}

void compile_call_statement(Context& cx, const Callee& callee) { compile_call_operand(cx, callee); }

void compile_menu_opening(Context& cx, Symbol& menu) {
  const diagnostics::SourcePosition name = source::current_token_position(cx.tokens());
  const bool undefined = !menu.has(symbols::flag::defined);
  source::next_token(cx.tokens());
  const source::Token& next = source::current_token(cx.tokens());
  // A "(" is taken as the start of a title only on the same line and in the same file as the
  // menu's name. Otherwise the menu opens without a title and the "(" is left in place.
  if (next.code == source::token_code::left_parenthesis && next.line == name.line && next.file == name.file) {
    source::next_token(cx.tokens());
    compile_menu_call(cx, menu, undefined);
    source::expect_right_parenthesis(cx.tokens());
    return;
  }
  codegen::emit_opcode(cx.code_buffer, op::MENU);
  emit_callee_address(cx, menu, undefined);
}

void compile_command_or_call_statement(Context& cx) {
  const source::Token& token = source::current_token(cx.tokens());
  auto& table = cx.symbols;
  // Only the global scope is searched, and a procedure or menu found there wins over a built-in
  // command of the same name.
  Symbol* symbol = symbols::find_in_scope(table, table.global, token.text);
  if (symbol && (symbol->kind == Kind::procedure || symbol->kind == Kind::menu)) {
    compile_procedure_or_menu_call(cx, *symbol);
    return;
  }
  if (const vocabulary::CommandRow* row = vocabulary::find_command(token.text, source::internal_mode(cx.sources))) {
    compile_builtin_call(cx, *row);
    return;
  }
  // Neither a procedure, a menu nor a command: the name is reported at its own position and no
  // code is emitted.
  diagnostics::report_undefined_symbol_at(token.text, source::current_token_position(cx.tokens()));
}

}  // namespace compiler
