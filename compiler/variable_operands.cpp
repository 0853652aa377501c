/*
 * Compiles a variable or named constant used as an operand. A constant is folded into the
 * descriptor, a string leaves its address in the accumulator, or with a following "[" the
 * temporary that holds the part, and an integer or array element leaves its value. In internal
 * mode a following "=" makes the operand an embedded assignment instead. The find functions
 * resolve the current identifier and report a diagnostic, but return whatever symbol was found,
 * possibly null.
 */
#include "compiler/variable_operands.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/embedded_assignment.h"
#include "compiler/expressions.h"
#include "compiler/substrings.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"

#include <string>
#include <string_view>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;
namespace type = symbols::type;

bool is_array(const symbols::Symbol& symbol) { return (symbol.type & type::array_bit) != 0; }

// arr[i]: the element's address from the array's address and the index,
// then the element.
void array_element(Context& cx, const symbols::Symbol& array) {
  // The array's address is pushed while the index expression is compiled into the accumulator;
  // INDEX, given the element count, and LDIND then yield the element.
  codegen::load_variable_address(cx.code_buffer, array);
  codegen::push(cx.code_buffer);
  source::expect_left_bracket(cx.tokens());
  numeric_value(cx);
  source::expect_right_bracket(cx.tokens());
  codegen::emit_opcode(cx.code_buffer, op::INDEX);
  codegen::emit_word(cx.code_buffer, array.element_count);
  codegen::emit_opcode(cx.code_buffer, op::LDIND);
}

void report_invalid_use(std::string_view name, diagnostics::SourcePosition at) {
  diagnostics::report_at(328, diagnostics::format_message("Invalid use of identifier '%s'", {name}), at);
}

// Returns false when the operand was an embedded assignment, which is not
// a read of the variable.
bool load_non_string(Context& cx, symbols::Symbol& variable, ExpressionDescriptor& d, std::string_view name,
                     diagnostics::SourcePosition at) {
  const bool internal = source::internal_mode(cx.sources);
  if (is_array(variable)) {
    // Arrays exist only for internal mode; outside it there is no way to
    // read one.
    if (!internal) report_invalid_use(name, at);
    array_element(cx, variable);
    // An element is one four-byte integer, whatever the array's declared size.
    d.length = 4;
  }
  if (internal && source::current_token(cx.tokens()).code == code::equal) {
    // The element's address is gone by now, so an element cannot be
    // assigned here.
    if (is_array(variable)) diagnostics::report(333, "invalid operation");
    compile_embedded_assignment(cx, variable);
    // Returning false makes variable_operand skip the used-before-initialization check, because an
    // assignment writes the variable.
    return false;
  }
  if (!is_array(variable)) codegen::load_variable_value(cx.code_buffer, variable);
  return true;
}

bool kind_is(const symbols::Symbol& symbol, std::uint32_t kind) { return kind_of(symbol.type) == kind; }

symbols::Symbol* find_variable_of_kind(Context& cx, std::uint32_t kind, std::string_view description) {
  symbols::Symbol* symbol = compiler::find_current_identifier(cx, true);
  // A missing symbol, a named constant and a variable of the wrong kind all give report 336, and
  // the name is not consumed, so it is still the current token for the caller.
  if (!symbol || symbol->kind != symbols::Kind::variable || is_named_constant(*symbol) || !kind_is(*symbol, kind)) {
    diagnostics::report(336, diagnostics::format_message("%s expected", {description}));
    return symbol;
  }
  source::next_token(cx.tokens());
  return symbol;
}

}  // namespace

bool is_named_constant(const symbols::Symbol& symbol) {
  return symbol.kind == symbols::Kind::variable && symbol.has(symbols::flag::constant);
}

void variable_operand(Context& cx, symbols::Symbol& variable, ExpressionDescriptor& d) {
  // The descriptor starts with the variable's own size and type; substring may replace them with
  // those of a temporary.
  d.length = variable.size;
  d.type = variable.type;
  d.constant = false;
  if (is_named_constant(variable)) {
    source::next_token(cx.tokens());
    // A named constant stands for its value: it is marked constant for folding, and no
    // initialization check is made for it.
    d.constant = true;
    d.value = variable.value;
    codegen::reemit_integer_constant(cx.code_buffer, d.start, d.value);
    return;
  }
  // Name and position are taken before the token is consumed, for the messages below.
  const std::string name = source::current_token(cx.tokens()).text;
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  source::next_token(cx.tokens());
  if (variable.type & type::string_class) {
    // A string parameter's slot holds the string's address.
    if (variable.type & type::address_in_slot)
      codegen::load_integer_variable(cx.code_buffer, variable.address, variable.global);
    else
      codegen::load_variable_address(cx.code_buffer, variable);
    // The address already in the accumulator is what substring starts from.
    if (source::current_token(cx.tokens()).code == code::left_bracket) substring(cx, variable, d);
  } else if (!load_non_string(cx, variable, d, name, at)) {
    return;
  }
  // The read still compiles; report 101 only flags a variable that lacks the defined flag.
  if (!variable.has(symbols::flag::defined))
    diagnostics::report_at(101, diagnostics::format_message("Variable '%s' possibly used before initialization", {name}),
                           at);
}

symbols::Symbol* find_variable(Context& cx) {
  symbols::Symbol* symbol = compiler::find_current_identifier(cx, true);
  if (!symbol || symbol->kind != symbols::Kind::variable)
    diagnostics::report(
        318, diagnostics::format_message("Variable '%s' not found", {source::current_token(cx.tokens()).text}));
  return symbol;
}

symbols::Symbol* find_assignable_variable(Context& cx) {
  symbols::Symbol* symbol = find_variable(cx);
  // The symbol is still returned after report 210, so the caller can go on parsing.
  if (symbol && is_named_constant(*symbol)) diagnostics::report(210, "Constant identifier not allowed");
  return symbol;
}

symbols::Symbol* find_string_variable(Context& cx) {
  return find_variable_of_kind(cx, type::string, "String variable");
}
symbols::Symbol* find_integer_variable(Context& cx) {
  return find_variable_of_kind(cx, type::integer, "Integer variable");
}

}  // namespace compiler
