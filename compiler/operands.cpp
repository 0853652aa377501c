/*
 * Compiles one operand of an expression. read_operand picks a reader by the current token, and
 * each reader emits the operand's code and fills the ExpressionDescriptor with its type, constant
 * value, length and pending state. A unary operator reads the single operand after it and folds a
 * constant by re-emitting it at the operand's start. Otherwise it adds one instruction, or takes
 * back a matching one that the same operand just ended with. Identifiers become calls of
 * procedures, menus or commands, or variable reads. NestingGuard counts how deep operands are
 * nested.
 */
#include "compiler/operands.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/calls.h"
#include "compiler/character_sets.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/function_operands.h"
#include "compiler/nesting_guard.h"
#include "compiler/setting_calls.h"
#include "compiler/variable_operands.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"
#include "vocabulary/command_table.h"
#include "compiler/key_literals.h"

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

// Folds a constant: ~0 is -1, not 5 is 0 and not 0 is 1. Negation goes through unsigned
// arithmetic, so negating the most negative value wraps to itself instead of overflowing. Unary
// plus leaves the value as it is.
std::int32_t unary_value(int token, std::int32_t value) {
  switch (token) {
    case code::tilde: return ~value;
    case code::keyword_not: return value == 0;
    case code::minus: return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
    default: return value;
  }
}

// The instruction was the last one of the operand's own code.
bool operand_ends_with(Context& cx, const ExpressionDescriptor& d, int opcode) {
  // The marker test stops an instruction emitted before the operand from counting. In "-(-x)" the
  // inner NEG lies at or after the operand's start, so it is removed instead of a second NEG being
  // emitted.
  return codegen::last_opcode(cx.code_buffer) == opcode && cx.code_buffer.last_opcode_marker >= d.start;
}

// Applying "~" or "-" twice gives the value back: the second one takes the
// first one away.
void emit_cancelling(Context& cx, const ExpressionDescriptor& d, int opcode) {
  if (operand_ends_with(cx, d, opcode))
    codegen::unemit(cx.code_buffer);
  else
    codegen::emit_opcode(cx.code_buffer, opcode);
}

// A unary operator applies to the single operand after it, so "not a == b"
// compares (not a) with b.
void unary_operand(Context& cx, ExpressionDescriptor& d) {
  const int token = source::current_token(cx.tokens()).code;
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  source::next_token(cx.tokens());
  read_operand(cx, d);
  // The mismatch is reported at the operator, yet the operand is still compiled.
  if (!is_numeric(d)) diagnostics::report_type_mismatch_at(at);
  if (d.constant) {
    d.value = unary_value(token, d.value);
    // Unary plus, minus and "~" make even a 0 or 1 an integer; only "not" gives a boolean.
    d.type = token == code::keyword_not ? symbols::type::boolean : symbols::type::integer;
    d.pending = 0;
    // The operand's code from d.start on is replaced by the folded literal.
    codegen::reemit_integer_constant(cx.code_buffer, d.start, d.value);
    return;
  }
  normalise(cx, d);
  switch (token) {
    case code::tilde:
      emit_cancelling(cx, d, op::BNOT);
      d.type = symbols::type::integer;
      // The complement or negation of 0 or 1 is an ordinary number: a BOOL
      // after it would turn -1 into 1.
      d.pending = 0;
      break;
    // The descriptor's type and pending state are left as they were.
    case code::keyword_not: codegen::emit_opcode(cx.code_buffer, op::NOT); break;
    case code::minus:
      emit_cancelling(cx, d, op::NEG);
      d.type = symbols::type::integer;
      d.pending = 0;
      break;
    // Unary plus emits nothing.
    default: break;
  }
}

void identifier_operand(Context& cx, ExpressionDescriptor& d) {
  symbols::Symbol* symbol = compiler::find_current_identifier(cx, false);
  // A name not found is reported as written. Only a register set's member
  // reads on past it, so only then is it kept.
  std::string set_name;
  // For a register set, the set's name is kept and the member named after it is looked up. When
  // that leaves no symbol, command lookup and 335 use the set's name.
  if (compiler::names_members(symbol)) {
    set_name = source::current_token(cx.tokens()).text;
    symbol = compiler::member_named_next(cx, *symbol);
  }
  if (symbol) {
    switch (symbol->kind) {
      case symbols::Kind::procedure:
      case symbols::Kind::menu:
        // Procedures and menus compile as calls whose result type becomes the operand's type.
        d.type = compile_call_operand(cx, {symbol, nullptr});
        d.constant = false;
        return;
      case symbols::Kind::variable: variable_operand(cx, *symbol, d); return;
      default:
        diagnostics::report(328, diagnostics::format_message("Invalid use of identifier '%s'",
                                                             {source::current_token(cx.tokens()).text}));
        return;
    }
  }
  const std::string& name = set_name.empty() ? source::current_token(cx.tokens()).text : set_name;
  // Built-in commands are searched only for names that no symbol matched; which rows can be found
  // depends on internal mode.
  if (const vocabulary::CommandRow* row = vocabulary::find_command(name, source::internal_mode(cx.sources))) {
    d.type = compile_call_operand(cx, {nullptr, row});
    d.constant = false;
    return;
  }
  diagnostics::report(335, diagnostics::format_message("Undefined symbol '%s' encountered", {name}));
}

void parenthesised_operand(Context& cx, ExpressionDescriptor& d) {
  source::next_token(cx.tokens());
  expression(cx, d);
  source::expect_right_parenthesis(cx.tokens());
}

void number_operand(Context& cx, ExpressionDescriptor& d) {
  d.value = source::current_token(cx.tokens()).value;
  // 0 and 1 are typed boolean, so they can stand where a boolean is expected; any other number is
  // an integer.
  d.type = d.value == 0 || d.value == 1 ? symbols::type::boolean : symbols::type::integer;
  d.length = 4;
  codegen::load_literal(cx.code_buffer, d.value);
  source::next_token(cx.tokens());
}

// The literal is the key code as an unsigned 16-bit number; the value that
// folding works with is the same bits read as a signed number.
void key_operand(Context& cx, ExpressionDescriptor& d) {
  // "<" and "<=" lead here too; read_key_name is called first so that the current token holds the
  // key name.
  source::read_key_name(cx.tokens());
  const std::uint16_t key = key_code_of_literal(source::current_token(cx.tokens()).text);
  codegen::load_literal(cx.code_buffer, key);
  // Example: key code 0x8001 is loaded as 32769 but folds as -32767.
  d.value = static_cast<std::int16_t>(key);
  d.type = symbols::type::integer;
  d.length = 4;
  source::next_token(cx.tokens());
}

void string_literal_operand(Context& cx, ExpressionDescriptor& d) {
  compile_text_operand(cx, d, source::current_token(cx.tokens()).text);
  source::next_token(cx.tokens());
}

void unknown_operand(Context& cx, ExpressionDescriptor& d) {
  diagnostics::report(204,
                      diagnostics::format_message("Unknown operand '%s'", {source::current_token(cx.tokens()).text}));
  d.value = 0;
}

}  // namespace

// A one-character text inside a code body becomes a character constant: "a" is loaded as the
// literal 97 with length 1. Elsewhere, or at any other length, the text is a string constant
// emitted as a string literal.
void compile_text_operand(Context& cx, ExpressionDescriptor& d, std::string_view text) {
  d.constant = true;
  if (in_code_body(cx) && text.size() == 1) {
    d.type = symbols::type::character;
    d.value = static_cast<unsigned char>(text[0]);
    d.length = 1;
    codegen::load_literal(cx.code_buffer, d.value);
    return;
  }
  d.type = symbols::type::string;
  d.text = std::string(text);
  d.length = static_cast<std::int32_t>(text.size());
  emit_string_literal(cx, text);
}

void read_operand(Context& cx, ExpressionDescriptor& d) {
  // The guard's count rises on entry and falls when read_operand returns, so it measures how
  // deeply operands are nested; past max_operand_nesting, 347 is reported.
  NestingGuard nesting(cx.expressions.nesting, max_operand_nesting, "Expression nested too deeply");
  // start_operand records the write position as d.start, which folding and the cancelling of "~"
  // and "-" compare with.
  start_operand(d, codegen::write_position(cx.code_buffer));
  switch (source::current_token(cx.tokens()).code) {
    case code::tilde:
    case code::keyword_not:
    case code::minus:
    case code::plus: unary_operand(cx, d); break;
    case code::identifier: identifier_operand(cx, d); break;
    case code::left_parenthesis: parenthesised_operand(cx, d); break;
    case code::number: number_operand(cx, d); break;
    case code::less:
    case code::less_equal:
    case code::key_literal: key_operand(cx, d); break;
    case code::string_literal: string_literal_operand(cx, d); break;
    case code::keyword_keyname: keyname_operand(cx, d); break;
    case code::keyword_iif: iif_operand(cx, d); break;
    case code::keyword_color: color_operand(cx, d); break;
    case code::keyword_chrset: set_operand(cx, SetKind::characters, d); break;
    case code::keyword_tabset: set_operand(cx, SetKind::tabs, d); break;
    case code::keyword_abs: abs_operand(cx, d); break;
    case code::keyword_defined: defined_operand(cx, d); break;
    case code::keyword_chr: chr_operand(cx, d); break;
    case code::keyword_asc: asc_operand(cx, d); break;
    case code::keyword_length: length_operand(cx, d); break;
    case code::keyword_sizeof: sizeof_operand(cx, d); break;
    case code::keyword_str: str_operand(cx, d); break;
    case code::keyword_min:
    case code::keyword_max: min_max_operand(cx, d); break;
    case code::keyword_cfgint:
    case code::keyword_cfgstr:
      // cfgint and cfgstr are operands only in internal mode; elsewhere they are reported as
      // unknown.
      if (source::internal_mode(cx.sources))
        configuration_number_operand(cx, d);
      else
        unknown_operand(cx, d);
      break;
    default: unknown_operand(cx, d); break;
  }
}

}  // namespace compiler
