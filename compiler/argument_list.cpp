#include "compiler/argument_list.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/calls.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "compiler/variable_operands.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/expect.h"
#include "source/source_files.h"
#include "source/lexer.h"
#include "source/token.h"
#include "symbols/symbol_table.h"
#include "vocabulary/command_table.h"
#include "vocabulary/name_order.h"

#include <cstdint>
#include <limits>
#include <string_view>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;
namespace parameter_type = vocabulary::parameter_type;
namespace passing = vocabulary::passing;
namespace type = symbols::type;
using symbols::Kind;
using symbols::Parameter;
using symbols::Symbol;

constexpr std::int32_t largest_capacity = 255;
constexpr std::int32_t empty_argument = -1;
constexpr std::uint32_t omitted_as_minus_one = 0x40;  // type bit: an omitted argument is -1
constexpr std::uint32_t passing_flags = passing::via_temporary | passing::may_be_empty;

// What one argument left behind for its passing code.
struct Argument {
  const Symbol* variable = nullptr;  // the variable the argument named, if any
  bool omitted = false;
};

struct ListProgress {
  // A block address above 32767 was reported during this list; a 16-bit
  // pass of it is reported as well.
  bool block_address_reported = false;
};

bool current_is(Context& cx, int token_code) { return source::current_token(cx.tokens()).code == token_code; }

bool is_variable(const Symbol* symbol) { return symbol && symbol->kind == Kind::variable; }

// The slot of a parameter passed by address already holds the address.
void load_address_of(Context& cx, const Symbol& variable) {
  if (variable.type & type::address_in_slot)
    codegen::load_integer_variable(cx.code_buffer, variable.address, variable.global);
  else
    codegen::load_variable_address(cx.code_buffer, variable);
}

// The callee may store into the variable, so it counts as given a value.
void mark_assigned(Symbol& variable) { variable.flags |= symbols::flag::definition; }

void load_default(Context& cx, const ArgumentList& list, std::uint32_t parameter) {
  const OmittedArgument omitted = omitted_argument(list.callee_name, parameter);
  if (omitted.empty_string)
    emit_string_literal(cx, "");
  else
    codegen::load_literal(cx.code_buffer, omitted.value);
}

// An empty argument (two commas, or ")" after the last comma) stands for -1
// where the parameter allows it.
bool argument_is_empty(Context& cx, const Parameter& parameter, bool last) {
  if (!(parameter.passing & passing::may_be_empty)) return false;
  return current_is(cx, code::comma) || (last && current_is(cx, code::right_parenthesis));
}

// LDLITINT with a reference that the end of the compilation fills in;
// the symbol carries the reference's label until it is defined. The
// argument's kind word names what was loaded, for the range report; empty
// for kinds that are not checked.
void load_block_address(Context& cx, Symbol& block, std::string_view kind_word, ListProgress& progress) {
  codegen::emit_opcode(cx.code_buffer, op::LDLITINT);
  block.address = codegen::add_reference(cx.fixups, block.address, codegen::write_position(cx.code_buffer));
  codegen::emit_range_tested_word(cx.code_buffer, block.address);
  source::next_token(cx.tokens());
  const bool fits = block.address >= std::numeric_limits<std::int16_t>::min() &&
                    block.address <= std::numeric_limits<std::int16_t>::max();
  if (fits || kind_word.empty()) return;
  progress.block_address_reported = true;
  const source::Token& token = source::current_token(cx.tokens());
  const std::string& file = source::source_file_name(cx.sources.files, token.file);
  diagnostics::report(347, diagnostics::format_message("\n(%s:%d:%d) LDLITINT %s may not work with offset: %d\n",
                                                       {file, token.line, token.column, kind_word, block.address}));
}

// Parameters that name a procedure, menu, key definition, command map,
// data or help definition.
struct BlockParameter {
  std::uint32_t type;
  Kind kind;
  std::string_view type_name;   // for "'%s' type expected"
  std::string_view range_word;  // for the block address report; empty: not checked
};

constexpr BlockParameter block_parameters[] = {
    {parameter_type::procedure, Kind::procedure, "Proc", "function"},
    {parameter_type::key_definition, Kind::key_definition, "KeyDef", ""},
    {parameter_type::key_definition_parameter, Kind::key_definition, "KeyDef", ""},
    {parameter_type::command_map, Kind::command_map, "CmdMap", ""},
    {parameter_type::command_map_parameter, Kind::command_map, "CmdMap", ""},
    {parameter_type::menu, Kind::menu, "Menu", "menu"},
    {parameter_type::data_definition, Kind::data_definition, "Data", "datadef ptr"},
    {parameter_type::data_definition_parameter, Kind::data_definition, "Data", "datadef ptr"},
    {parameter_type::help_definition, Kind::help_definition, "Help", ""},
    {parameter_type::help_definition_parameter, Kind::help_definition, "Help", ""},
};

const BlockParameter* block_parameter_of(std::uint32_t parameter) {
  for (const BlockParameter& block : block_parameters)
    if (block.type == parameter) return &block;
  return nullptr;
}

// A parameter of the calling procedure that stands for a block holds the
// block's address in its slot; a declared block is loaded by its address.
void block_argument(Context& cx, const BlockParameter& wanted, ListProgress& progress) {
  Symbol* block = compiler::expect_type(cx, wanted.type_name, wanted.kind);
  if (!block || block->kind != wanted.kind) return;
  if (block->type & type::address_in_slot) {
    codegen::load_integer_variable(cx.code_buffer, block->address, block->global);
    source::next_token(cx.tokens());
    return;
  }
  load_block_address(cx, *block, wanted.range_word, progress);
}

Argument integer_variable_argument(Context& cx) {
  Symbol* variable = find_integer_variable(cx);
  if (!is_variable(variable)) return {};
  mark_assigned(*variable);
  load_address_of(cx, *variable);
  return {variable};
}

Argument string_variable_argument(Context& cx) {
  Symbol* variable = find_string_variable(cx);
  if (!is_variable(variable)) return {};
  load_address_of(cx, *variable);
  return {variable};
}

Argument any_variable_argument(Context& cx) {
  Symbol* variable = compiler::find_current_identifier(cx, true);
  if (!is_variable(variable) || is_named_constant(*variable)) {
    diagnostics::report(336, diagnostics::format_message("%s expected", {"variable"}));
    return {};
  }
  if (is_numeric_type(variable->type)) mark_assigned(*variable);
  load_address_of(cx, *variable);
  source::next_token(cx.tokens());
  return {variable};
}

Argument register_set_argument(Context& cx) {
  Symbol* variable = symbols::find(cx.symbols, source::current_token(cx.tokens()).text);
  if (!is_variable(variable) || variable->type != type::register_set) {
    diagnostics::report(336, diagnostics::format_message("'%s' type expected", {"Register"}));
    return {};
  }
  source::next_token(cx.tokens());
  codegen::load_variable_address(cx.code_buffer, *variable);
  return {variable};
}

// Once an integer variable has been passed here, the parameter passes 32
// bits for the rest of the compilation, menus included.
Argument menu_or_integer_variable_argument(Context& cx, const Parameter& parameter, ListProgress& progress) {
  Symbol* symbol = symbols::find(cx.symbols, source::current_token(cx.tokens()).text);
  if (symbol && symbol->kind == Kind::menu) {
    load_block_address(cx, *symbol, "menu", progress);
    return {};
  }
  Symbol* variable = find_integer_variable(cx);
  if (!is_variable(variable)) return {};
  codegen::load_integer_variable(cx.code_buffer, variable->address, variable->global);
  cx.calls.widened_to_long.insert(&parameter);
  return {variable};
}

Argument compile_argument(Context& cx, const Parameter& parameter, ListProgress& progress) {
  if (const BlockParameter* block = block_parameter_of(parameter.type)) {
    block_argument(cx, *block, progress);
    return {};
  }
  switch (parameter.type) {
    case parameter_type::integer: numeric_value(cx); return {};
    case parameter_type::character: character_value(cx); return {};
    case parameter_type::string:
    case parameter_type::string_by_address: string_value(cx); return {};
    case parameter_type::integer_variable: return integer_variable_argument(cx);
    case parameter_type::string_variable: return string_variable_argument(cx);
    case parameter_type::any_variable: return any_variable_argument(cx);
    case parameter_type::register_set: return register_set_argument(cx);
    case parameter_type::menu_or_integer_variable: return menu_or_integer_variable_argument(cx, parameter, progress);
    default: source::report_unexpected_token(cx.tokens()); return {};
  }
}

// --- passing codes ---

// The temporary's LDLOCADDR becomes the instruction that passes the string
// through it, followed by the temporary's capacity.
void pass_through_temporary(Context& cx, int opcode, std::int32_t capacity) {
  allocate_temporary(cx, capacity);
  codegen::patch_byte(cx.code_buffer, cx.code_buffer.last_opcode_marker, opcode);
  codegen::emit_byte(cx.code_buffer, capacity);
}

// A string variable's capacity: declared with the variable, or kept by a
// string parameter passed by reference in the slot below its address. Any
// other argument has no capacity to hand over.
void load_capacity(Context& cx, const Symbol* variable) {
  if (variable && variable->type == type::string) {
    codegen::load_literal(cx.code_buffer, variable->size);
  } else if (variable && variable->type == type::string_reference) {
    codegen::load_integer_variable(cx.code_buffer, variable->address - 4, variable->global);
  } else {
    source::report_unexpected_token(cx.tokens());
  }
}

void pass_string_with_capacity(Context& cx, const Argument& argument) {
  codegen::emit_opcode(cx.code_buffer, op::PUSHLONG);
  if (!argument.omitted) load_capacity(cx, argument.variable);
  codegen::emit_opcode(cx.code_buffer, op::PUSHINT);
}

// The variable's address together with what it is: an integer, or a
// string with its capacity.
void pass_typed_variable(Context& cx, const Parameter& parameter, const Argument& argument) {
  const std::uint32_t variable_type = argument.variable ? argument.variable->type : parameter.type;
  if (is_numeric_type(variable_type)) {
    codegen::emit_opcode(cx.code_buffer, op::PUSHLONG);
    codegen::load_literal(cx.code_buffer, 0);
    codegen::emit_opcode(cx.code_buffer, op::PUSHINT);
    codegen::load_literal(cx.code_buffer, static_cast<std::int32_t>(type::integer));
  } else if (is_string_like_type(variable_type)) {
    pass_string_with_capacity(cx, argument);
    codegen::load_literal(cx.code_buffer, static_cast<std::int32_t>(type::string));
  } else {
    source::report_unexpected_token(cx.tokens());
    return;
  }
  codegen::emit_opcode(cx.code_buffer, op::PUSHLONG);
}

void skip_length_word(Context& cx) {
  codegen::emit_opcode(cx.code_buffer, op::INC);
  codegen::emit_opcode(cx.code_buffer, op::INC);
}

std::uint32_t passing_code_of(Context& cx, const Parameter& parameter) {
  if (cx.calls.widened_to_long.contains(&parameter)) return passing::long_;
  return parameter.passing;
}

void pass_argument(Context& cx, const Parameter& parameter, const Argument& argument, const ListProgress& progress) {
  const std::uint32_t passing_code = passing_code_of(cx, parameter);
  if (passing_code & passing::via_temporary) {
    pass_through_temporary(cx, op::PUSHTEMP, static_cast<std::int32_t>(passing_code & 0xFF));
    return;
  }
  switch (passing_code & ~passing_flags) {
    case passing::as_evaluated: break;
    case passing::byte: codegen::emit_opcode(cx.code_buffer, op::PUSHCHAR); break;
    case passing::word:
      codegen::emit_opcode(cx.code_buffer, op::PUSHINT);
      if (progress.block_address_reported) diagnostics::report(347, "Followed by PUSHINT\n");
      break;
    case passing::long_: codegen::emit_opcode(cx.code_buffer, op::PUSHLONG); break;
    case passing::string_value: codegen::emit_opcode(cx.code_buffer, op::PUSHSTR); break;
    case passing::zero_terminated_copy: pass_through_temporary(cx, op::PUSHTEMPMAX, largest_capacity); break;
    case passing::macro_integer:
    case passing::macro_string:
    case passing::macro_integer_reference:
    case passing::macro_string_value: codegen::push(cx.code_buffer); break;
    case passing::typed_variable: pass_typed_variable(cx, parameter, argument); break;
    case passing::string_pointer:
      skip_length_word(cx);
      codegen::emit_opcode(cx.code_buffer, op::PUSHLONG);
      break;
    case passing::string_reference: pass_string_with_capacity(cx, argument); break;
    case passing::string_pointer_reference:
      skip_length_word(cx);
      pass_string_with_capacity(cx, argument);
      break;
    case passing::macro_string_variable:
      codegen::push(cx.code_buffer);
      if (!argument.omitted) load_capacity(cx, argument.variable);
      codegen::push(cx.code_buffer);
      break;
    default: source::report_unexpected_token(cx.tokens()); break;
  }
}

}  // namespace

OmittedArgument omitted_argument(std::string_view callee_name, std::uint32_t type_code) {
  if (type_code & omitted_as_minus_one) return {false, empty_argument};
  if (type_code & type::integer_class)
    return {false, vocabulary::same_name(callee_name, "SubStr") ? largest_capacity : 0};
  if (type_code == parameter_type::string_variable) return {false, 0};
  return {true, 0};
}

void compile_argument_list(Context& cx, const ArgumentList& list) {
  Block arguments(cx.compiling.block);
  cx.compiling.block.argument_list_open = true;
  ListProgress progress;
  const std::size_t count = list.parameters.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Parameter& parameter = list.parameters[i];
    const std::size_t still_to_come = count - i;
    Argument argument;
    if (still_to_come <= static_cast<std::size_t>(list.omissible) && current_is(cx, code::right_parenthesis)) {
      argument.omitted = true;
      load_default(cx, list, parameter.type);
    } else {
      if (i > 0) source::expect_comma(cx.tokens());
      if (argument_is_empty(cx, parameter, still_to_come == 1))
        codegen::load_literal(cx.code_buffer, empty_argument);
      else
        argument = compile_argument(cx, parameter, progress);
    }
    pass_argument(cx, parameter, argument, progress);
  }
}

}  // namespace compiler
