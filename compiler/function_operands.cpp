#include "compiler/function_operands.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/character_conversions.h"
#include "compiler/compiling_state.h"
#include "compiler/condition.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/operands.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"
#include "symbols/symbol_table.h"
#include "compiler/key_literals.h"

#include <algorithm>
#include <string>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

constexpr int key_name_command = 833;
constexpr int str_command = 780;
constexpr std::int32_t temporary_capacity = 255;

// Reads the keyword and the "(" after it.
void open_argument_list(Context& cx) {
  source::next_token(cx.tokens());
  source::expect_left_parenthesis(cx.tokens());
}

void integer_result(ExpressionDescriptor& d) {
  d.type = symbols::type::integer;
  d.length = 4;
}

void string_temporary_result(ExpressionDescriptor& d) {
  d.type = symbols::type::string;
  d.length = temporary_capacity;
  d.constant = false;
  d.temporary = true;
}

// The argument: an expression whose value must not be a string.
// Its value is used as a number.
diagnostics::SourcePosition numeric_argument(Context& cx, ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  expression(cx, d);
  if (is_string_like(d)) diagnostics::report_type_mismatch_at(at);
  normalise(cx, d);
  return at;
}

// The argument: a string or a character.
void text_argument(Context& cx, ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  expression(cx, d);
  if (!is_string_like(d)) diagnostics::report_type_mismatch_at(at);
}

// The digits of the number in the base (2 to 36): base 10 is signed, other
// bases show the 32 bits unsigned; digits above 9 are lower-case letters.
std::string number_text(std::int32_t value, std::int32_t base) {
  const bool negative = base == 10 && value < 0;
  std::uint32_t rest = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  std::string digits;
  do {
    const std::uint32_t digit = rest % static_cast<std::uint32_t>(base);
    digits += static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    rest /= static_cast<std::uint32_t>(base);
  } while (rest != 0);
  if (negative) digits += '-';
  std::reverse(digits.begin(), digits.end());
  return digits;
}

bool foldable_base(std::int32_t base) { return base >= 2 && base <= 36; }

// How sizeof finds what it measures; the name is not a use.
symbols::Symbol* find_without_usage(Context& cx, std::string_view name) {
  symbols::UsageMarkingOff marking_off(cx.symbols);
  return symbols::find(cx.symbols, name);
}

struct Size {
  std::int32_t value = 0;
  bool constant = true;
  bool measurable = true;  // a variable or a menu
};

void report_size_unknown(std::string_view name) {
  diagnostics::report(222, diagnostics::format_message("Size of '%s' not known", {name}));
}

void report_not_yet_declared(std::string_view name) {
  diagnostics::report(221, diagnostics::format_message("'%s' not yet declared", {name}));
}

// A string parameter passed by reference has its capacity in the integer
// slot below its address slot; it is known only at run time.
Size size_of_variable(Context& cx, const symbols::Symbol& variable, std::string_view name) {
  Size size;
  if (variable.type & symbols::type::string_class) {
    if (variable.type == symbols::type::string) {
      size.value = variable.size;
    } else if (variable.type == symbols::type::string_reference) {
      size.constant = false;
      codegen::load_integer_variable(cx.code_buffer, variable.address - 4, variable.global);
    } else {
      report_size_unknown(name);
    }
  } else if (variable.type & symbols::type::array_bit) {
    size.value = variable.element_count;
  } else {
    report_size_unknown(name);
  }
  return size;
}

// A menu's record holds its item count at offset 3.
Size size_of(Context& cx, const symbols::Symbol* symbol, std::string_view name) {
  if (!symbol) {
    report_not_yet_declared(name);
    return {};
  }
  switch (symbol->kind) {
    case symbols::Kind::menu:
      if (!symbol->has(symbols::flag::defined)) {
        report_not_yet_declared(name);
        return {};
      }
      return {codegen::code_byte(cx.code_buffer, symbol->address + 3), true, true};
    case symbols::Kind::variable: return size_of_variable(cx, *symbol, name);
    default: return {0, true, false};
  }
}

}  // namespace

void keyname_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  number_expression(cx, d);
  if (d.constant) {
    codegen::truncate(cx.code_buffer, d.start);
    compile_text_operand(cx, d, key_name_of_code(static_cast<vocabulary::KeyCode>(d.value)));
    source::expect_right_parenthesis(cx.tokens());
    return;
  }
  codegen::emit_opcode(cx.code_buffer, op::PUSHINT);
  allocate_temporary(cx, temporary_capacity);
  codegen::push(cx.code_buffer);
  codegen::emit_command(cx.code_buffer, key_name_command);
  source::expect_right_parenthesis(cx.tokens());
  string_temporary_result(d);
}

// iif(c, a, b): the branches are values, so their jumps are emitted as
// asked, and a character branch becomes a string so that both branches
// leave the same kind of value.
void iif_operand(Context& cx, ExpressionDescriptor& d) {
  const std::int32_t start = d.start;
  Block branches(cx.compiling.block);
  open_argument_list(cx);
  cx.compiling.block.value_context = false;
  condition(cx);
  const std::int32_t otherwise = emit_jump(cx, true, codegen::new_label, op::JZ);
  cx.compiling.block.value_context = true;

  source::expect_comma(cx.tokens());
  expression(cx, d);
  character_to_string(cx, d, true);
  // A branch whose "true" may be any non-zero number becomes 0 or 1 before
  // the join: after it, a BOOL would also hit the other branch's value.
  normalise(cx, d);
  const std::int32_t join = emit_jump(cx, false, codegen::new_label, op::JMP);
  place_label_here(cx, otherwise);

  source::expect_comma(cx.tokens());
  const diagnostics::SourcePosition second_at = source::current_token_position(cx.tokens());
  ExpressionDescriptor second;
  expression(cx, second);
  character_to_string(cx, second, true);
  normalise(cx, second);
  place_label_here(cx, join);
  source::expect_right_parenthesis(cx.tokens());

  const bool same_kind = (is_numeric(d) && is_numeric(second)) || (is_string_like(d) && is_string_like(second));
  if (!same_kind) diagnostics::report_type_mismatch_at(second_at);
  codegen::clear_last_opcode(cx.code_buffer);

  d.start = start;
  d.constant = false;
  // Either branch may be the value, so it is boolean only when both are;
  // neither is pending any more. It is not a temporary unless both are the
  // same one, which they never are.
  if (is_numeric(d) && (is_integer(d) || is_integer(second))) d.type = symbols::type::integer;
  d.pending = 0;
  d.temporary = false;
  release(d);
  release(second);
}

void color_operand(Context& cx, ExpressionDescriptor& d) {
  d.value = compiler::color_expression(cx);
  codegen::load_literal(cx.code_buffer, d.value);
  integer_result(d);
}

void abs_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  numeric_argument(cx, d);
  if (d.constant && d.value < 0) {
    d.value = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(d.value));
    codegen::load_literal(cx.code_buffer, d.value);
  } else {
    codegen::emit_opcode(cx.code_buffer, op::ABS);
  }
  source::expect_right_parenthesis(cx.tokens());
}

void defined_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  d.value = symbols::find(cx.symbols, source::current_token(cx.tokens()).text) ? 1 : 0;
  source::next_token(cx.tokens());
  source::expect_right_parenthesis(cx.tokens());
  codegen::load_literal(cx.code_buffer, d.value);
  integer_result(d);
}

void chr_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  const diagnostics::SourcePosition at = numeric_argument(cx, d);
  if (d.constant && (d.value < 0 || d.value > 255)) diagnostics::report_at(340, "constant out of range", at);
  d.type = symbols::type::character;
  d.length = 1;
  source::expect_right_parenthesis(cx.tokens());
}

void asc_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  text_argument(cx, d);
  if (d.constant && is_string(d) && d.text.empty()) source::report_unexpected_token(cx.tokens());
  string_to_character(cx, d, true);
  integer_result(d);
  source::expect_right_parenthesis(cx.tokens());
}

void length_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  text_argument(cx, d);
  if (is_string(d)) {
    if (d.constant) {
      d.value = static_cast<std::int32_t>(d.text.size());
      release(d);
      codegen::reemit_integer_constant(cx.code_buffer, d.start, d.value);
    } else {
      codegen::emit_opcode(cx.code_buffer, op::STRLEN);
    }
  } else {
    // A character is one long; a non-constant one keeps its code.
    d.value = 1;
    if (d.constant)
      codegen::reemit_integer_constant(cx.code_buffer, d.start, 1);
    else
      codegen::load_literal(cx.code_buffer, 1);
  }
  d.temporary = false;
  integer_result(d);
  source::expect_right_parenthesis(cx.tokens());
}

void sizeof_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  const std::string name = source::current_token(cx.tokens()).text;
  const Size size = size_of(cx, find_without_usage(cx, name), name);
  if (size.measurable)
    source::expect_identifier(cx.tokens(), "Variable or Menu");
  else
    diagnostics::report(336, diagnostics::format_message("%s expected", {"Variable or Menu identifier"}));
  source::expect_right_parenthesis(cx.tokens());
  d.value = size.value;
  d.constant = size.constant;
  if (size.constant) codegen::load_literal(cx.code_buffer, size.value);
  integer_result(d);
}

// str(n [, base]) writes n into a temporary through the editor; in
// internal mode constant arguments give the text at once.
void str_operand(Context& cx, ExpressionDescriptor& d) {
  open_argument_list(cx);
  allocate_temporary(cx, temporary_capacity);
  codegen::push(cx.code_buffer);
  ExpressionDescriptor number;
  number_expression(cx, number);
  codegen::emit_opcode(cx.code_buffer, op::PUSHLONG);
  ExpressionDescriptor base;
  if (source::current_token(cx.tokens()).code == code::comma) {
    source::next_token(cx.tokens());
    number_expression(cx, base);
  } else {
    codegen::emit_opcode(cx.code_buffer, op::LDZERO);
    base.constant = true;
    base.value = 10;
  }
  source::expect_right_parenthesis(cx.tokens());
  if (source::internal_mode(cx.sources) && number.constant && base.constant && foldable_base(base.value)) {
    undo_last_allocation(cx);
    d.text = number_text(number.value, base.value);
    d.type = symbols::type::string;
    d.length = static_cast<std::int32_t>(d.text.size());
    d.constant = true;
    reemit_string_constant(cx, d.start, d.text);
    return;
  }
  codegen::emit_opcode(cx.code_buffer, op::PUSHINT);
  codegen::emit_command(cx.code_buffer, str_command);
  string_temporary_result(d);
}

void min_max_operand(Context& cx, ExpressionDescriptor& d) {
  const int opcode = source::current_token(cx.tokens()).code == code::keyword_min ? op::MIN : op::MAX;
  open_argument_list(cx);
  numeric_value(cx);
  codegen::push(cx.code_buffer);
  source::expect_comma(cx.tokens());
  numeric_value(cx);
  codegen::emit_opcode(cx.code_buffer, opcode);
  source::expect_right_parenthesis(cx.tokens());
  d.constant = false;
  integer_result(d);
}

}  // namespace compiler
