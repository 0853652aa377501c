/*
 * Builds the Markdown texts shown on hover, each an "oml" code fence holding a signature or a
 * declaration line, followed by a short description. A built-in word is looked up in the
 * vocabulary in a fixed order: command, then editor variable, then named constant. A declared name
 * instead takes its own line and the comment lines above it from the text. type_name also supplies
 * the type details of the outline.
 */
#include "omlls/hover.h"

#include "omlls/text_document.h"
#include "vocabulary/command_table.h"
#include "vocabulary/editor_variables.h"
#include "vocabulary/named_constants.h"

#include <vector>

namespace omlls {
namespace {

namespace type = vocabulary::type;

// Joins the labels with ", " after the opening "(": the size test is false only before the first
// label, so labels {"integer", "string (may be omitted)"} give "(integer, string (may be
// omitted))".
std::string parameter_list(const vocabulary::CommandRow& row) {
  std::string text = "(";
  for (const std::string& label : parameter_labels(row)) text += (text.size() > 1 ? ", " : "") + label;
  return text + ")";
}

std::string describe_command(const vocabulary::CommandRow& row) {
  std::string text = "```oml\n" + std::string(row.name) + parameter_list(row);
  if (row.result_type != vocabulary::result_type::none) text += ": " + type_name(row.result_type);
  text += "\n```\nbuilt-in command";
  if (row.has_hint()) text += "; the editor no longer supports it";
  return text;
}

std::string describe_variable(const vocabulary::EditorVariable& variable) {
  // Both flags false is possible and is shown as "no access".
  std::string access = variable.can_be_set() && variable.can_be_queried() ? "read and write"
                       : variable.can_be_set()                              ? "write only"
                       : variable.can_be_queried()                          ? "read only"
                                                                            : "no access";
  // Any type other than boolean and string is described as integer.
  std::string range = variable.type == type::boolean ? "True or False" : variable.type == type::string ? "text" : "integer";
  return "```oml\n" + std::string(variable.name) + ": " + type_name(variable.type) + "\n```\neditor variable, " + range +
         ", " + access + (variable.allowed_in_config() ? ", may be set in a configuration section" : "");
}

// "_Over_Write_": the name between the underscores, underscores inside
// left out.
std::optional<std::string> constant_name(const std::string& word) {
  // A word shorter than three characters, or one not framed by underscores, is no constant, so "_"
  // alone or "x_" give none.
  if (word.size() < 3 || word.front() != '_' || word.back() != '_') return std::nullopt;
  std::string name;
  for (char c : word.substr(1, word.size() - 2))
    if (c != '_') name += c;
  return name;
}

bool is_comment_line(std::string_view line) {
  // A line of only blanks is not a comment line, so a blank line ends the comment taken above a
  // declaration.
  std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line.substr(first, 2) == "//";
}

}  // namespace

std::vector<std::string> parameter_labels(const vocabulary::CommandRow& row) {
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < row.parameters.size(); ++i) {
    // A parameter may be omitted when it is among the last omissible ones or its passing flags
    // allow an empty value: with three parameters and omissible 1, only index 2 passes the first
    // test (3 - 2 = 1 <= 1).
    bool may_be_left_out = static_cast<int>(row.parameters.size() - i) <= row.omissible ||
                           (row.parameters[i].passing & vocabulary::passing::may_be_empty) != 0;
    labels.push_back(type_name(row.parameters[i].type) + (may_be_left_out ? " (may be omitted)" : ""));
  }
  return labels;
}

std::string type_name(std::uint32_t code) {
  // Exact codes are matched first; only codes not listed fall back to the group held in the bits
  // masked by 0xF000, and anything outside those groups is just "value".
  switch (code) {
    case type::none: return "none";
    case type::boolean: return "boolean";
    case type::integer: return "integer";
    case type::character: return "char";
    case type::string: return "string";
    case type::string_by_value: return "string";
    case type::integer_reference: return "var integer";
    case type::string_reference: return "var string";
    case type::integer_array: return "integer array";
    case type::register_set: return "register set";
    case vocabulary::parameter_type::any_variable: return "var";
    case vocabulary::parameter_type::procedure: return "procedure";
    default: break;
  }
  switch (code & 0xF000) {
    case 0x3000: return "key definition";
    case 0x4000: return "command map";
    case 0x5000: return "menu";
    case 0x6000: return "data definition";
    case 0x7000: return "help definition";
    default: return "value";
  }
}

std::optional<std::string> describe_builtin(const std::string& word, bool internal_mode) {
  // The lookups run in this order, so a word known both as a command and as an editor variable is
  // described as the command.
  if (const vocabulary::CommandRow* row = vocabulary::find_command(word, internal_mode)) return describe_command(*row);
  if (const vocabulary::EditorVariable* variable = vocabulary::find_editor_variable(word, internal_mode))
    return describe_variable(*variable);
  // The constant is shown under the word as typed, underscores included, with the value found for
  // its inner name.
  if (auto name = constant_name(word))
    if (auto value = vocabulary::named_constant_value(*name))
      return "```oml\n" + word + " = " + std::to_string(*value) + "\n```\nnamed constant";
  return std::nullopt;
}

std::string describe_declaration(const driver::DeclaredName& name, const std::string& text) {
  // Declared positions count lines from 1, line_of counts them from 0.
  int line = name.position.line - 1;
  std::vector<std::string_view> comment;
  for (int above = line - 1; above >= 0 && is_comment_line(line_of(text, above)); --above)
    comment.insert(comment.begin(), line_of(text, above));
  std::string shown = "```oml\n" + std::string(line_of(text, line)) + "\n```";
  // The extra newline leaves an empty line between the code fence and the comment text.
  if (!comment.empty()) shown += "\n";
  for (std::string_view part : comment) {
    // Each comment line is shown from just after its first "//", keeping any blank that followed
    // it.
    std::size_t start = part.find("//") + 2;
    shown += "\n" + std::string(part.substr(start));
  }
  return shown;
}

}  // namespace omlls
