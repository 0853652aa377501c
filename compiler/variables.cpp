#include "compiler/variables.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/assignments.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/constants.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/declarations.h"
#include "compiler/expressions.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/token.h"
#include "symbols/scope.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace type = symbols::type;
namespace flag = symbols::flag;
using symbols::Symbol;

constexpr std::int64_t largest_local_data = 32767;
constexpr std::int32_t integer_size = 4;
constexpr std::int32_t open_count = -1;
// Text of an initial value longer than this is worth a warning even where
// the string takes its capacity from it.
constexpr std::size_t longest_initial_text = 1024;

constexpr std::array<std::string_view, 10> register_names = {"flags", "ax", "bx", "cx", "dx",
                                                             "si",    "di", "bp", "es", "ds"};

// The debugger knows a local by the procedure that holds it.
void record_for_debugger(Context& cx, Symbol& variable) {
  count_declaration(cx);
  const Symbol* procedure = cx.body.procedure;
  variable.debug_index = variable.global || !procedure ? 0 : procedure->debug_index;
}

// The name of the declaration, declared in the scope of where it stands.
Symbol& declare_variable(Context& cx, bool top_level, std::uint32_t symbol_type, std::string_view description) {
  Symbol& variable = *compiler::declare_current_identifier(cx, top_level);
  variable.kind = symbols::Kind::variable;
  variable.type = symbol_type;
  // What an external block declares is there for the code outside the
  // compiler's view.
  variable.flags = cx.compiling.block.modes.external ? flag::used : 0;
  source::expect_identifier(cx.tokens(), description);
  record_for_debugger(cx, variable);
  return variable;
}

// Global data is written where the code buffer stands; all of it must fit.
void check_global_room(Context& cx, std::int64_t bytes) {
  const codegen::CodeBufferState& buffer = cx.code_buffer;
  if (bytes > codegen::code_capacity(buffer) - codegen::write_position(buffer)) diagnostics::report_macro_too_long();
}

void emit_zeros(Context& cx, std::int64_t bytes) {
  check_global_room(cx, bytes);
  for (std::int64_t i = 0; i < bytes; ++i) codegen::emit_byte(cx.code_buffer, 0);
}

diagnostics::SourcePosition position_of(const Symbol& symbol) { return {symbol.file, symbol.line, symbol.column}; }

void allocate_local_data(Context& cx, std::int64_t bytes, diagnostics::SourcePosition at) {
  std::int32_t& declared = cx.body.local_data_size;
  if (declared + bytes > largest_local_data) {
    diagnostics::report_at(347, "Local data exceeds 32767 bytes", at);
    return;
  }
  declared += static_cast<std::int32_t>(bytes);
}

// Locals lie below the frame's earlier data: the address is minus the
// size after the allocation. The local that does not fit is named.
void place_local(Context& cx, Symbol& variable, std::int64_t bytes) {
  allocate_local_data(cx, bytes, position_of(variable));
  variable.address = -cx.body.local_data_size;
}

// A local's initialiser is an assignment; its own initialisation is no use
// of the variable.
void compile_local_initialiser(Context& cx, Symbol& variable) {
  compile_assignment(cx, variable, false);
  variable.flags &= ~flag::used;
}

// "[" count "]" of an integer array; at top level "[]" leaves the count
// open until the initial values give it.
std::int32_t read_element_count(Context& cx, bool top_level) {
  source::next_token(cx.tokens());
  std::int32_t count = open_count;
  if (!top_level || source::current_token(cx.tokens()).code != code::right_bracket) {
    count = constant_expression(cx);
    if (count <= 0) source::report_unexpected_token(cx.tokens());
  }
  source::expect_right_bracket(cx.tokens());
  return count;
}

void report_too_many_elements() {
  diagnostics::report(107, "Too many elements in array.... additional elements ignored");
}

// "[" values "]": a comma moves to the next element, so an element left out
// between two commas stays 0. Values beyond a declared count are ignored.
void compile_array_values(Context& cx, Symbol& array) {
  source::expect_left_bracket(cx.tokens());
  const bool open = array.element_count == open_count;
  std::int32_t index = 0;
  auto at_count = [&] { return !open && index == array.element_count; };
  while (source::current_token(cx.tokens()).code != code::right_bracket) {
    if (source::current_token(cx.tokens()).code == code::comma) {
      ++index;
      if (at_count()) report_too_many_elements();
      source::next_token(cx.tokens());
      continue;
    }
    if (at_count()) report_too_many_elements();
    const std::int32_t value = constant_expression(cx);
    if (open || index < array.element_count) {
      // An open array grows to the element.
      const std::int64_t end = array.address + static_cast<std::int64_t>(integer_size) * (index + 1);
      if (end > codegen::write_position(cx.code_buffer)) emit_zeros(cx, end - codegen::write_position(cx.code_buffer));
      codegen::patch_long(cx.code_buffer, array.address + integer_size * index, value);
    }
    // After a value only a comma or the end of the list may follow.
    if (source::current_token(cx.tokens()).code != code::comma)
      source::require_punctuation(cx.tokens(), code::right_bracket);
  }
  source::expect_right_bracket(cx.tokens());
  if (!open) return;
  array.element_count = index + 1;
  const std::int64_t end = array.address + static_cast<std::int64_t>(integer_size) * array.element_count;
  if (end > codegen::write_position(cx.code_buffer)) emit_zeros(cx, end - codegen::write_position(cx.code_buffer));
}

void compile_global_initialiser(Context& cx, Symbol& variable) {
  source::next_token(cx.tokens());
  if (variable.type & type::array_bit)
    compile_array_values(cx, variable);
  else
    codegen::patch_long(cx.code_buffer, variable.address, constant_expression(cx));
}

void compile_integer_variable(Context& cx, bool top_level) {
  Symbol& variable = declare_variable(cx, top_level, type::integer, "variable or constant");
  std::int64_t elements = 1;
  if (source::internal_mode(cx.sources) && source::current_token(cx.tokens()).code == code::left_bracket) {
    variable.type = type::integer_array;
    variable.size = integer_size;
    variable.element_count = read_element_count(cx, top_level);
    if (variable.element_count != open_count) elements = variable.element_count;
  }
  const std::int64_t bytes = integer_size * elements;
  if (top_level) {
    variable.address = codegen::write_position(cx.code_buffer);
    emit_zeros(cx, bytes);
  } else {
    place_local(cx, variable, bytes);
  }
  if (source::current_token(cx.tokens()).code == code::equal) {
    if (top_level)
      compile_global_initialiser(cx, variable);
    else
      compile_local_initialiser(cx, variable);
  } else if (variable.element_count == open_count) {
    source::expect_equal(cx.tokens());
  }
  if (top_level) variable.flags |= flag::definition;
}

// A local string is emptied where it is declared unless it has an initial
// value.
void compile_local_string(Context& cx, Symbol& variable) {
  if (source::current_token(cx.tokens()).code == code::right_bracket)
    diagnostics::report(336, "length required for local strings");
  variable.size = string_capacity(cx);
  place_local(cx, variable, static_cast<std::int64_t>(variable.size) + 2);
  source::expect_right_bracket(cx.tokens());
  if (source::current_token(cx.tokens()).code == code::equal) {
    compile_local_initialiser(cx, variable);
    return;
  }
  codegen::emit_opcode(cx.code_buffer, codegen::op::CLRSTR);
  codegen::emit_range_tested_word(cx.code_buffer, variable.address);
}

// The length word, the text and zeros up to the capacity, at the write
// position. Without a capacity the string is as long as its text.
void compile_global_string(Context& cx, Symbol& variable) {
  variable.address = codegen::write_position(cx.code_buffer);
  const bool capacity_given = source::current_token(cx.tokens()).code != code::right_bracket;
  std::int64_t capacity = capacity_given ? string_capacity(cx) : 0;
  source::expect_right_bracket(cx.tokens());
  variable.flags |= flag::definition;
  std::string text;
  if (source::current_token(cx.tokens()).code == code::equal) {
    source::next_token(cx.tokens());
    const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
    text = constant_string_text(cx);
    if (!capacity_given) {
      capacity = static_cast<std::int64_t>(text.size());
      if (text.size() > longest_initial_text) diagnostics::report_string_truncated(at);
    } else if (static_cast<std::int64_t>(text.size()) > capacity) {
      diagnostics::report_string_truncated(at);
      text.resize(static_cast<std::size_t>(capacity));
    }
  } else if (!capacity_given) {
    diagnostics::report(211, "constant expression expected");
  }
  variable.size = static_cast<std::int32_t>(capacity);
  check_global_room(cx, capacity + 2);
  codegen::emit_word(cx.code_buffer, static_cast<std::int32_t>(text.size()));
  codegen::emit_raw(cx.code_buffer, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  emit_zeros(cx, capacity - static_cast<std::int64_t>(text.size()));
}

void compile_string_variable(Context& cx, bool top_level) {
  start_statement(cx);
  Symbol& variable = declare_variable(cx, top_level, type::string, "variable");
  source::expect_left_bracket(cx.tokens());
  if (top_level)
    compile_global_string(cx, variable);
  else
    compile_local_string(cx, variable);
}

template <typename CompileOne>
void for_each_name(Context& cx, CompileOne compile_one) {
  for (;;) {
    compile_one();
    if (source::current_token(cx.tokens()).code != code::comma) return;
    source::next_token(cx.tokens());
  }
}

// The ten members lie one after the other from the set's address.
void add_register_members(Context& cx, Symbol& set) {
  if (set.members) return;  // a repeated declaration keeps the first one's members
  set.members = std::make_unique<symbols::Scope>();
  std::int32_t address = set.address;
  for (std::string_view name : register_names) {
    auto member = std::make_unique<Symbol>();
    member->kind = symbols::Kind::variable;
    member->type = type::integer;
    member->flags = flag::used | flag::definition;
    member->global = set.global;
    member->parent = &set;
    member->address = address;
    member->name = std::string(name);
    record_for_debugger(cx, *set.members->add(std::move(member)));
    address += integer_size;
  }
}

constexpr std::int32_t register_set_size = 40;

}  // namespace

void compile_integer_declaration(Context& cx, bool top_level) {
  for_each_name(cx, [&cx, top_level] { compile_integer_variable(cx, top_level); });
}

void compile_string_declaration(Context& cx, bool top_level) {
  for_each_name(cx, [&cx, top_level] { compile_string_variable(cx, top_level); });
}

void compile_register_declaration(Context& cx, bool top_level) {
  Symbol& set = *compiler::declare_current_identifier(cx, top_level);
  set.kind = symbols::Kind::variable;
  set.type = type::register_set;
  set.flags = 0;
  set.size = register_set_size;
  source::next_token(cx.tokens());
  if (top_level) {
    set.address = codegen::write_position(cx.code_buffer);
    emit_zeros(cx, register_set_size);
  } else {
    set.address = -(cx.body.local_data_size + register_set_size);
    for (std::size_t i = 0; i < register_names.size(); ++i) allocate_local_data(cx, integer_size, position_of(set));
  }
  add_register_members(cx, set);
}

void compile_local_declarations(Context& cx) {
  for (;;) {
    source::compile_directives_between_items(cx.sources, cx.run_files(), cx.symbols);
    switch (source::current_token(cx.tokens()).code) {
      case code::keyword_integer:
        source::next_token(cx.tokens());
        compile_integer_declaration(cx, false);
        break;
      case code::keyword_string:
        source::next_token(cx.tokens());
        compile_string_declaration(cx, false);
        break;
      case code::keyword_constant:
        source::next_token(cx.tokens());
        compile_constant_declaration(cx);
        break;
      case code::keyword_register:
        source::next_token(cx.tokens());
        compile_register_declaration(cx, false);
        break;
      default: return;
    }
  }
}

}  // namespace compiler
