#include "compiler/procedures.h"

#include "codegen/code_buffer.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/debug_records.h"
#include "compiler/declaration_heads.h"
#include "compiler/declarations.h"
#include "compiler/map_entries.h"
#include "compiler/module_records.h"
#include "compiler/statements.h"
#include "compiler/variables.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "files/options.h"
#include "source/source_reader.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "vocabulary/command_table.h"
#include "vocabulary/name_order.h"

#include <optional>
#include <string>
#include <vector>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace passing = vocabulary::passing;
using symbols::Kind;
using symbols::Symbol;
namespace type = symbols::type;
namespace flag = symbols::flag;

constexpr std::int32_t last_parameter_offset = 12;

struct ParameterForm {
  Kind kind;
  std::uint32_t type;
  std::uint32_t macro_passing;     // in a macro procedure
  std::uint32_t external_passing;  // in an external procedure block
  bool internal_only;
};

struct ReadParameter {
  Symbol* symbol;
  bool two_slots;  // a string passed with var: its length slot and its address slot
};

bool external_block() { return declaration_modes().external; }

// Reads the words that give the parameter's form; fatal 325 for any other.
ParameterForm read_parameter_form() {
  int token = source::current_token(tokens()).code;
  bool by_reference = token == code::keyword_var;
  if (by_reference) {
    source::next_token(tokens());
    token = source::current_token(tokens()).code;
  }
  bool internal = source::internal_mode(sources());
  std::optional<ParameterForm> form;
  if (token == code::keyword_integer)
    form = by_reference ? ParameterForm{Kind::variable, type::integer_reference, 14, 4, false}
                        : ParameterForm{Kind::variable, type::integer, 7, 4, false};
  else if (token == code::keyword_string)
    form = by_reference ? ParameterForm{Kind::variable, type::string_reference, 16, 12, false}
                        : ParameterForm{Kind::variable, type::string_by_value, 15, 4, false};
  else if (!by_reference && internal && token == code::keyword_keydef)
    form = ParameterForm{Kind::key_definition, type::key_definition_parameter, 7, 7, true};
  else if (!by_reference && internal && token == code::keyword_cmdmap)
    form = ParameterForm{Kind::command_map, type::command_map_parameter, 7, 7, true};
  else if (!by_reference && internal && token == code::keyword_datadef)
    form = ParameterForm{Kind::data_definition, type::data_definition_parameter, 7, 7, true};
  else if (!by_reference && internal && token == code::keyword_helpdef)
    form = ParameterForm{Kind::help_definition, type::help_definition_parameter, 7, 7, true};
  if (!form) {
    diagnostics::report(325, "Invalid parameter type");
    return ParameterForm{Kind::variable, type::integer, 7, 4, false};
  }
  source::next_token(tokens());
  return *form;
}

// ":" and a modifier word replace the passing code; the two by-reference
// string modifiers do not fit a parameter and become "strptr".
std::uint32_t read_modifier(std::uint32_t passing_code) {
  if (source::current_token(tokens()).code != code::colon) return passing_code;
  source::next_token(tokens());
  const std::string word = source::current_token(tokens()).text;
  if (vocabulary::same_name(word, "strref") || vocabulary::same_name(word, "strptrref")) {
    diagnostics::report(230, diagnostics::format_message("Incompatible modifier '%s'", {word}));
    source::next_token(tokens());
    return passing::string_pointer;
  }
  std::uint32_t modifier = static_cast<std::uint32_t>(passing_code_of_modifier_or_report(word));
  source::next_token(tokens());
  return modifier;
}

ReadParameter read_parameter(symbols::ParameterList& list) {
  ParameterForm form = read_parameter_form();
  Symbol* symbol = compiler::declare_current_identifier(false);
  symbol->kind = form.kind;
  symbol->type = form.type;
  symbol->flags |= flag::given | flag::defined | flag::assigned;
  if (external_block()) symbol->flags |= flag::used;
  count_parameter(*symbol);
  source::next_token(tokens());
  std::uint32_t passing_code = read_modifier(external_block() ? form.external_passing : form.macro_passing);
  list.push_back({form.type, passing_code});
  return {symbol, form.type == type::string_reference};
}

// The last parameter sits at frame offset 12, each earlier one above it.
std::int32_t place_parameters(std::vector<ReadParameter>& parameters) {
  std::int32_t offset = last_parameter_offset;
  for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
    if (it->two_slots) offset += 4;  // the length slot lies below the address
    it->symbol->address = offset;
    offset += 4;
  }
  return offset - last_parameter_offset;
}

// "(" parameters ")"; returns the parameter bytes.
std::int32_t read_parameters(symbols::ParameterList& list) {
  source::expect_left_parenthesis(tokens());
  std::vector<ReadParameter> parameters;
  if (source::current_token(tokens()).code != code::right_parenthesis) {
    for (;;) {
      parameters.push_back(read_parameter(list));
      if (source::current_token(tokens()).code != code::comma) break;
      source::next_token(tokens());
      if (source::current_token(tokens()).code == code::right_parenthesis) source::report_unexpected_token(tokens());
    }
  }
  source::expect_right_parenthesis(tokens());
  return place_parameters(parameters);
}

bool same_parameters(const Symbol& procedure, const symbols::ParameterList& list) {
  const symbols::ParameterList empty;
  const symbols::ParameterList& stored = procedure.parameters ? *procedure.parameters : empty;
  if (stored.size() != list.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (stored[i].type != list[i].type || stored[i].passing != list[i].passing) return false;
  return true;
}

// "pascal" before the name keeps the caller's argument order in an
// external block.
bool read_pascal_word() {
  if (!external_block()) return false;
  const std::string& word = source::current_token(tokens()).text;
  if (!vocabulary::same_name(word, "pascal") && !vocabulary::same_name(word, "_pascal")) return false;
  source::next_token(tokens());
  return true;
}

// The head of a public or protected procedure; outside internal mode it
// may not take parameters.
Symbol* compile_public_head() {
  diagnostics::SourcePosition public_position = source::current_token_position(tokens());
  Block public_head;
  block_state().modes.public_ = true;
  source::next_token(tokens());
  compile_declaration_head(placement::after_public, compile_procedure_head);
  Symbol* procedure = body_state().procedure;
  if (!source::internal_mode(sources()) && body_state().parameter_bytes != 0)
    diagnostics::report_at(202, "Parameters not allowed for 'PUBLIC' procedures", public_position);
  procedure->flags |= flag::used;
  return procedure;
}

void report_not_forward_declarable() { diagnostics::report(341, "Procedure, Menu, or KeyDef expected"); }

}  // namespace

void compile_procedure_head() {
  std::uint32_t result_type = type::none;
  switch (source::current_token(tokens()).code) {
    case code::keyword_integer:
      result_type = type::integer;
      source::next_token(tokens());
      break;
    case code::keyword_string:
      result_type = type::string;
      source::next_token(tokens());
      break;
    case code::keyword_proc: break;
    default:
      diagnostics::report(336, "'integer', 'string', or 'proc' expected");
      source::next_token(tokens());
      break;
  }
  compile_procedure(result_type);
}

void compile_procedure(std::uint32_t result_type) {
  // A head without a body leaves no code, so no line record either: an
  // external head's code is removed again and its entry takes its place.
  bool has_body = !declaration_modes().forward && !external_block();
  if (has_body) record_line(codegen::write_position(code_buffer()));
  source::expect_keyword(tokens(), code::keyword_proc);
  bool pascal = read_pascal_word();
  diagnostics::SourcePosition name_position = source::current_token_position(tokens());
  std::string name = source::current_token(tokens()).text;
  symbols::Created declared = compiler::declare_or_complete_global(Kind::procedure, result_type);
  Symbol* procedure = declared.symbol;
  body_state().procedure = procedure;
  if (!pascal) procedure->flags |= flag::not_pascal;
  if (has_body) {
    procedure->debug_index = next_debug_index();
    procedure->debug_source = source::current_token(tokens()).debug_file;
  }

  symbols::ParameterList list;
  std::int32_t parameter_bytes = read_parameters(list);
  bool differs = declared.existed && (external_block() || !same_parameters(*procedure, list));
  procedure->size = parameter_bytes;
  procedure->parameters = list.empty() ? nullptr : std::make_shared<const symbols::ParameterList>(list);
  start_body(parameter_bytes);
  if (differs)
    diagnostics::report_at(217, diagnostics::format_message("Error in redeclaration of '%s'", {name}), name_position);

  if (has_body) {
    block_state().context = DeclarationContext::procedure;
    procedure->flags |= flag::defined | flag::assigned;
    procedure->address = body_state().start;
    diagnostics::progress_dot();
    compile_local_declarations();
    compile_statement_list();
    record_line(codegen::write_position(code_buffer()));
  }
  end_body(result_type, name);
  if (has_body) {
    add_map_entry(body_state().length, body_state().frame_size, name, MapRow::procedure);
    procedure->end_address = procedure->address + body_state().length - 1;
  }
}

void compile_public_declaration() { compile_public_head(); }

void compile_protected_declaration() { compile_public_head()->flags |= flag::protected_; }

void compile_forward_declaration() {
  std::int32_t write_position = codegen::write_position(code_buffer());
  Block forward;
  block_state().modes.forward = true;
  source::next_token(tokens());
  compile_declaration_head(placement::after_forward, report_not_forward_declarable);
  codegen::truncate(code_buffer(), write_position);
}

void compile_forward_public_declaration() {
  if (files::options().builtin_source) {
    report_not_forward_declarable();
    return;
  }
  Block public_head;
  block_state().modes.public_ = true;
  source::next_token(tokens());
  compile_declaration_head(placement::after_public, compile_procedure_head);
}

}  // namespace compiler
