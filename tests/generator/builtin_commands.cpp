/*
 * Builds calls of the editor's built-in commands for generated programs. callables filters the
 * command table once, on first use, keeping the rows a source can call by name whose parameters
 * argument can all write. write_builtin_call picks one of them whose result fits the wanted type
 * and records it with use_command. It then writes the name with no arguments, a repeat count or an
 * argument list, with some arguments possibly left out.
 */
#include "builtin_commands.h"

#include "generator.h"
#include "printer.h"
#include "source/keyword_table.h"
#include "vocabulary/command_table.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace generator {
namespace {

namespace parameter_type = vocabulary::parameter_type;
namespace passing = vocabulary::passing;
using vocabulary::CommandRow;

// True for an empty name too, since all_of over nothing is true.
bool is_identifier(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool supported_parameter(const vocabulary::Parameter& p) {
  switch (p.type) {
    case parameter_type::integer:
    case parameter_type::character:
    case parameter_type::string:
    case parameter_type::string_by_address:
    case parameter_type::integer_variable:
    case parameter_type::string_variable:
    case parameter_type::any_variable:
    case parameter_type::register_set: break;
    default: return false;
  }
  // The passing code with its two flag bits cleared. A passing via a temporary is accepted
  // whatever its code; otherwise the code must be 1 to 16 and not 9.
  const std::uint32_t code = p.passing & ~(passing::via_temporary | passing::may_be_empty);
  if (p.passing & passing::via_temporary) return true;
  return code >= 1 && code <= 16 && code != 9;
}

// The rows a source can call by name with the arguments the generator can
// write: visible, supported by the editor, compiled as ordinary calls.
struct Callable {
  const CommandRow* row;            // the name and the result
  const CommandRow* with_arguments;  // the row whose parameters a call with arguments uses
};

const std::vector<Callable>& callables() {
  static const std::vector<Callable> rows = [] {
    std::vector<Callable> found;
    const auto all = vocabulary::command_rows();
    for (std::size_t i = 0; i < all.size(); ++i) {
      const CommandRow& row = all[i];
      // A name that is also a keyword (ChrSet, Str) is read as the keyword.
      if (row.internal || row.has_hint() || !is_identifier(row.name) || source::is_keyword(row.name)) continue;
      // Only ordinary rows, and rows whose arguments live in the next row, are kept.
      if (row.kind() != vocabulary::call_kind::ordinary && row.kind() != vocabulary::call_kind::arguments_in_next_row) continue;
      // For rows of the second kind this may be a different row, and its parameters are the ones
      // checked.
      const CommandRow& arguments = vocabulary::row_for_call_with_arguments(row);
      if (!std::all_of(arguments.parameters.begin(), arguments.parameters.end(), supported_parameter)) continue;
      found.push_back({&row, &arguments});
    }
    return found;
  }();
  return rows;
}

// Result type 0 accepts any row, and 0x12 accepts integer or boolean results; any other value asks
// for a string.
bool fits(const CommandRow& row, std::uint32_t result_type) {
  switch (result_type) {
    case 0: return true;
    case 0x12: return row.result_type == vocabulary::result_type::integer || row.result_type == vocabulary::result_type::boolean;
    default: return row.result_type == vocabulary::result_type::string;
  }
}

std::string variable_argument(ProgramGenerator& g, BodyContext& body, Variable::Type type) {
  Variable* v = g.pick_variable(body, type, true);
  // Empty when no variable of that type can be picked; write_builtin_call then drops the arguments
  // unless the parameter may be empty.
  if (!v) return "";
  v->read = true;
  return v->name;
}

std::string argument(ProgramGenerator& g, BodyContext& body, const vocabulary::Parameter& p, bool last) {
  // An argument that may be empty is left out a quarter of the time.
  if ((p.passing & passing::may_be_empty) && g.random().chance(25)) return "";
  switch (p.type) {
    case parameter_type::integer: return g.argument_text(g.integer_expression(body, 2));
    case parameter_type::character: return g.random().chance(50) ? "\"c\"" : g.string_expression(body, 2);
    case parameter_type::string:
    case parameter_type::string_by_address: return g.string_expression(body, 2);
    case parameter_type::integer_variable: return variable_argument(g, body, Variable::Type::integer);
    case parameter_type::string_variable: return variable_argument(g, body, Variable::Type::string);
    case parameter_type::any_variable:
      return variable_argument(g, body, g.random().chance(50) ? Variable::Type::integer : Variable::Type::string);
    case parameter_type::register_set: return variable_argument(g, body, Variable::Type::register_set);
    default: (void)last; return "";
  }
}

}  // namespace

std::string write_builtin_call(ProgramGenerator& g, BodyContext& body, std::uint32_t result_type) {
  std::vector<const Callable*> candidates;
  for (const Callable& c : callables())
    if (fits(*c.row, result_type)) candidates.push_back(&c);
  // At least one callable must fit result_type, since below is given the number of candidates.
  const Callable& chosen = *candidates[g.random().below(candidates.size())];
  const std::string name(chosen.row->name);
  g.use_command(name);
  // Without parameters: no argument, or a repeat count where the row takes one.
  if (!chosen.row->has_parameters() && (chosen.row == chosen.with_arguments || g.random().chance(50))) {
    // For a row that takes a repeat count, the count is a small literal or an integer expression.
    if (chosen.row->takes_repeat_count() && g.random().chance(60))
      return name + "(" + (g.random().chance(50) ? std::to_string(g.random().between(0, 5)) : g.argument_text(g.integer_expression(body, 2))) + ")";
    return name + "()";
  }
  const CommandRow& row = *chosen.with_arguments;
  const std::size_t count = row.parameters.size();
  std::size_t given = count;
  // Trailing omissible parameters may be dropped: with 5 parameters and omissible 2, given becomes
  // 3 or 4.
  if (row.omissible > 0 && g.random().chance(40)) given = count - g.random().between(1, row.omissible);
  if (given == 0 && chosen.row != chosen.with_arguments) given = 1;  // no arguments would take the row without them
  std::string call = name + "(";
  for (std::size_t i = 0; i < given; ++i) {
    if (i) call += ", ";
    const std::string text = argument(g, body, row.parameters[i], i + 1 == count);
    // A required argument that came out empty abandons the list, and the command is called with
    // none.
    if (text.empty() && !(row.parameters[i].passing & passing::may_be_empty)) return name + "()";
    // Lua has no empty argument; nil stands for the one left out.
    call += text.empty() ? g.spell("", "nil") : text;
  }
  return call + ")";
}

}  // namespace generator
