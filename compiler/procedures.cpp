/*
 * Compiles procedure declarations: the optional result type, "proc", an optional "pascal" word in
 * external blocks, the name, a parenthesised parameter list, and then the body between start_body
 * and end_body. The body is compiled only when the block is in neither forward nor external mode.
 * Parameters are read into a list of type and passing-code pairs that is stored on the procedure
 * symbol and compared on redeclaration. Their frame offsets are assigned once the whole list is
 * known. The public, protected and forward forms create a Block from the shared block state and
 * set a mode in it before the head is read.
 */
#include "compiler/procedures.h"

#include "codegen/code_buffer.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/declaration_heads.h"
#include "compiler/declarations.h"
#include "compiler/map_entries.h"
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

// Frame offset of the last parameter; place_parameters counts all parameter bytes from here
// upward.
constexpr std::int32_t last_parameter_offset = 12;

// The symbol kind and type a parameter word gives, with the passing code used in a macro procedure
// and in an external block; internal_only is true for the keydef, cmdmap, datadef and helpdef
// forms.
struct ParameterForm {
  Kind kind;
  std::uint32_t type;
  std::uint32_t macro_passing;     // in a macro procedure
  std::uint32_t external_passing;  // in an external procedure block
  bool internal_only;
};

// A declared parameter waiting for its frame offset, which can only be set once the later
// parameters are known.
struct ReadParameter {
  Symbol* symbol;
  bool two_slots;  // a string passed with var: its length slot and its address slot
};

// Reads the words that give the parameter's form; fatal 325 for any other.
ParameterForm read_parameter_form(Context& cx) {
  int token = source::current_token(cx.tokens()).code;
  // "var" is consumed first, so the form word is the token after it.
  bool by_reference = token == code::keyword_var;
  if (by_reference) {
    source::next_token(cx.tokens());
    token = source::current_token(cx.tokens()).code;
  }
  // The keydef, cmdmap, datadef and helpdef forms are accepted only in internal mode and never
  // after "var".
  bool internal = source::internal_mode(cx.sources);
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
  // After the 325 report, the by-value integer form is returned so the caller can go on; the
  // unrecognised token is not consumed.
  if (!form) {
    diagnostics::report(325, "Invalid parameter type");
    return ParameterForm{Kind::variable, type::integer, 7, 4, false};
  }
  // The form word is consumed only when it was recognised.
  source::next_token(cx.tokens());
  return *form;
}

// ":" and a modifier word replace the passing code; the two by-reference
// string modifiers do not fit a parameter and become "strptr".
std::uint32_t read_modifier(Context& cx, std::uint32_t passing_code) {
  // Without a ":" the form's own passing code stays.
  if (source::current_token(cx.tokens()).code != code::colon) return passing_code;
  source::next_token(cx.tokens());
  const std::string word = source::current_token(cx.tokens()).text;
  // Both words are reported as 230 and also consume their token, so parsing continues with
  // "strptr" passing.
  if (vocabulary::same_name(word, "strref") || vocabulary::same_name(word, "strptrref")) {
    diagnostics::report(230, diagnostics::format_message("Incompatible modifier '%s'", {word}));
    source::next_token(cx.tokens());
    return passing::string_pointer;
  }
  std::uint32_t modifier = static_cast<std::uint32_t>(passing_code_of_modifier_or_report(cx, word));
  source::next_token(cx.tokens());
  return modifier;
}

ReadParameter read_parameter(Context& cx, symbols::ParameterList& list) {
  ParameterForm form = read_parameter_form(cx);
  // The name is declared here; the next_token after count_parameter steps past it.
  Symbol* symbol = compiler::declare_current_identifier(cx, false);
  symbol->kind = form.kind;
  symbol->type = form.type;
  // A parameter is treated as given, defined and assigned from the start of the body.
  symbol->flags |= flag::given | flag::defined | flag::assigned;
  // In an external block every parameter is marked used.
  if (cx.compiling.block.modes.external) symbol->flags |= flag::used;
  count_parameter(cx, *symbol);
  source::next_token(cx.tokens());
  // The base passing code depends on the block mode, and a modifier can then replace it.
  std::uint32_t passing_code =
      read_modifier(cx, cx.compiling.block.modes.external ? form.external_passing : form.macro_passing);
  list.push_back({form.type, passing_code});
  // Only a var string takes two slots.
  return {symbol, form.type == type::string_reference};
}

// The last parameter sits at frame offset 12, each earlier one above it.
std::int32_t place_parameters(std::vector<ReadParameter>& parameters) {
  // Offsets are walked from the last parameter. For (integer a, var string s, integer b): b gets
  // 12, s gets 20 (with its length slot at 16), and a gets 24, so 28 - 12 = 16 bytes are returned.
  std::int32_t offset = last_parameter_offset;
  for (auto it = parameters.rbegin(); it != parameters.rend(); ++it) {
    if (it->two_slots) offset += 4;  // the length slot lies below the address
    it->symbol->address = offset;
    offset += 4;
  }
  return offset - last_parameter_offset;
}

// "(" parameters ")"; returns the parameter bytes.
std::int32_t read_parameters(Context& cx, symbols::ParameterList& list) {
  source::expect_left_parenthesis(cx.tokens());
  std::vector<ReadParameter> parameters;
  // An empty list "()" reads no parameter and returns 0 bytes.
  if (source::current_token(cx.tokens()).code != code::right_parenthesis) {
    for (;;) {
      parameters.push_back(read_parameter(cx, list));
      if (source::current_token(cx.tokens()).code != code::comma) break;
      source::next_token(cx.tokens());
      // A comma followed directly by ")" is reported as an unexpected token.
      if (source::current_token(cx.tokens()).code == code::right_parenthesis)
        source::report_unexpected_token(cx.tokens());
    }
  }
  source::expect_right_parenthesis(cx.tokens());
  return place_parameters(parameters);
}

// True only when both lists have the same length and every pair has the same type and passing
// code.
bool same_parameters(const Symbol& procedure, const symbols::ParameterList& list) {
  const symbols::ParameterList empty;
  // A procedure without parameters stores nullptr, as compile_procedure does for an empty list, so
  // that counts as an empty list.
  const symbols::ParameterList& stored = procedure.parameters ? *procedure.parameters : empty;
  if (stored.size() != list.size()) return false;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (stored[i].type != list[i].type || stored[i].passing != list[i].passing) return false;
  return true;
}

// "pascal" before the name keeps the caller's argument order in an
// external block.
bool read_pascal_word(Context& cx) {
  if (!cx.compiling.block.modes.external) return false;
  const std::string& word = source::current_token(cx.tokens()).text;
  if (!vocabulary::same_name(word, "pascal") && !vocabulary::same_name(word, "_pascal")) return false;
  source::next_token(cx.tokens());
  return true;
}

// The head of a public or protected procedure; outside internal mode it
// may not take parameters.
Symbol* compile_public_head(Context& cx) {
  // The position is taken before "public" is consumed, so a 202 report points at that word.
  diagnostics::SourcePosition public_position = source::current_token_position(cx.tokens());
  Block public_head(cx.compiling.block);
  cx.compiling.block.modes.public_ = true;
  source::next_token(cx.tokens());
  compile_declaration_head(cx, placement::after_public, compile_procedure_head);
  Symbol* procedure = cx.body.procedure;
  // Only the parameter bytes of the body just read are checked, so "()" with no parameters is
  // allowed.
  if (!source::internal_mode(cx.sources) && cx.body.parameter_bytes != 0)
    diagnostics::report_at(202, "Parameters not allowed for 'PUBLIC' procedures", public_position);
  // Public procedures are marked used whether or not any call is seen.
  procedure->flags |= flag::used;
  return procedure;
}

void report_not_forward_declarable() { diagnostics::report(341, "Procedure, Menu, or KeyDef expected"); }

}  // namespace

void compile_procedure_head(Context& cx) {
  std::uint32_t result_type = type::none;
  switch (source::current_token(cx.tokens()).code) {
    case code::keyword_integer:
      result_type = type::integer;
      source::next_token(cx.tokens());
      break;
    case code::keyword_string:
      result_type = type::string;
      source::next_token(cx.tokens());
      break;
    case code::keyword_proc: break;
    default:
      // After the 336 report one token is skipped and the result type stays none.
      diagnostics::report(336, "'integer', 'string', or 'proc' expected");
      source::next_token(cx.tokens());
      break;
  }
  compile_procedure(cx, result_type);
}

void compile_procedure(Context& cx, std::uint32_t result_type) {
  // A head without a body leaves no code, so no line record either: an
  // external head's code is removed again and its entry takes its place.
  bool has_body = !cx.compiling.block.modes.forward && !cx.compiling.block.modes.external;
  // This line record covers the start of the body; a second one is made after the statements.
  if (has_body) record_line(cx, codegen::write_position(cx.code_buffer));
  source::expect_keyword(cx.tokens(), code::keyword_proc);
  bool pascal = read_pascal_word(cx);
  diagnostics::SourcePosition name_position = source::current_token_position(cx.tokens());
  std::string name = source::current_token(cx.tokens()).text;
  // declared.existed tells whether the name was already declared, which the redeclaration check
  // uses.
  symbols::Created declared = compiler::declare_or_complete_global(cx, Kind::procedure, result_type);
  Symbol* procedure = declared.symbol;
  cx.body.procedure = procedure;
  // Without "pascal" the procedure is flagged not_pascal.
  if (!pascal) procedure->flags |= flag::not_pascal;
  if (has_body) {
    // Only procedures with a body get a debug index and source file.
    procedure->debug_index = next_debug_index(cx);
    procedure->debug_source = source::current_token(cx.tokens()).debug_file;
  }

  symbols::ParameterList list;
  std::int32_t parameter_bytes = read_parameters(cx, list);
  // In an external block any redeclaration counts as differing; elsewhere only a changed parameter
  // list does.
  bool differs = declared.existed && (cx.compiling.block.modes.external || !same_parameters(*procedure, list));
  procedure->size = parameter_bytes;
  procedure->parameters = list.empty() ? nullptr : std::make_shared<const symbols::ParameterList>(list);
  start_body(cx, parameter_bytes);
  // The 217 report comes after start_body, but it still points at the name.
  if (differs)
    diagnostics::report_at(217, diagnostics::format_message("Error in redeclaration of '%s'", {name}), name_position);

  if (has_body) {
    cx.compiling.block.context = DeclarationContext::procedure;
    procedure->flags |= flag::defined | flag::assigned;
    // The procedure's address is where its body starts in the code buffer.
    procedure->address = cx.body.start;
    diagnostics::progress_dot();
    compile_local_declarations(cx);
    compile_statement_list(cx);
    record_line(cx, codegen::write_position(cx.code_buffer));
  }
  end_body(cx, result_type, name);
  if (has_body) {
    add_map_entry(cx, cx.body.length, cx.body.frame_size, name, MapRow::procedure);
    // end_address is the last byte of the body: with address 100 and length 20 it is 119.
    procedure->end_address = procedure->address + cx.body.length - 1;
  }
}

void compile_public_declaration(Context& cx) { compile_public_head(cx); }

// Protected is the public form with the protected_ flag added to the procedure it returns.
void compile_protected_declaration(Context& cx) { compile_public_head(cx)->flags |= flag::protected_; }

void compile_forward_declaration(Context& cx) {
  // Any code emitted while the forward head is read is cut off at this position afterwards.
  std::int32_t write_position = codegen::write_position(cx.code_buffer);
  Block forward(cx.compiling.block);
  cx.compiling.block.modes.forward = true;
  source::next_token(cx.tokens());
  // The callback passed here reports 341 whenever the declaration head hands over to it.
  compile_declaration_head(cx, placement::after_forward, [](Context&) { report_not_forward_declarable(); });
  codegen::truncate(cx.code_buffer, write_position);
}

void compile_forward_public_declaration(Context& cx) {
  // With builtin_source set, the forward public form is refused with 341 and nothing is read.
  if (cx.options.builtin_source) {
    report_not_forward_declarable();
    return;
  }
  Block public_head(cx.compiling.block);
  cx.compiling.block.modes.public_ = true;
  source::next_token(cx.tokens());
  compile_declaration_head(cx, placement::after_public, compile_procedure_head);
}

}  // namespace compiler
