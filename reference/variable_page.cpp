/*
 * Builds the editor-variables page, one row per variable in table order. A new section and
 * nine-column table head start whenever the upper-cased first letter changes. `row_of` fills the
 * Values, Initial and Notes cells from the word setting or string setting the compiler finds for
 * the variable. The Query, Set and Toggle columns come from the compiler's checks, and Config from
 * the variable itself.
 */
#include "reference/variable_page.h"

#include "compiler/configuration_section.h"
#include "compiler/setting_calls.h"
#include "reference/markdown.h"
#include "reference/type_words.h"
#include "vocabulary/editor_variables.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"
#include "vocabulary/settings_layout.h"

#include <algorithm>
#include <sstream>

namespace reference {
namespace {

namespace type = vocabulary::type;
using vocabulary::EditorVariable;

constexpr std::string_view introduction =
    "# Editor variables\n"
    "\n"
    "The editor's settings and state that a macro reads with `Query`, changes\n"
    "with `Set` and switches with `Toggle`, and that an interface sets in a\n"
    "configuration section (`config` ... `endconfig`). A \"yes\" in a column\n"
    "says that the access is allowed; any other is error 2301 (in a\n"
    "configuration section 2319).\n"
    "\n"
    "- Values: what a configuration section accepts (anything else is error\n"
    "  2223); a longer string is cut to the length shown (warning 1105).\n"
    "- Initial: the setting's value before any configuration section.\n"
    "- A variable without a setting is read or changed through a command of\n"
    "  the editor at run time.\n"
    "- A variable marked \"obsolete\" is no longer used by the editor: every\n"
    "  reference to it is warning 1108, with the hint shown, and a\n"
    "  configuration section that sets it is ignored.\n"
    "- A variable marked \"internal\" exists only in internal mode.\n";

// A denied access is an empty cell.
std::string yes_if(bool allowed) { return allowed ? "yes" : ""; }

bool is_printable(std::string_view text) {
  // Any byte outside space to tilde makes `describe_text` show "a character set" instead of the
  // quoted initial value.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The cells of a table row that depend on the variable's setting.
struct Row {
  std::string values;
  std::string initial;
  std::vector<std::string> notes;
};

// MouseBlockType takes names, which it stores as numbers.
std::string mouse_block_values() {
  std::vector<std::string> names;
  for (std::string_view name : compiler::mouse_block_names) names.push_back(code(name));
  return joined(names, ", ");
}

void describe_word(const EditorVariable& variable, const vocabulary::WordSetting& word, Row& row) {
  // The choices are tried in order: the MouseBlockType names, then a range, then "not checked" for
  // any type that is not boolean. A boolean without a range keeps the "0 .. 1" set by `row_of`.
  if (vocabulary::same_name(variable.name, compiler::mouse_block_type))
    row.values = mouse_block_values();
  else if (word.range)
    row.values = std::to_string(word.range->minimum) + " .. " + std::to_string(word.range->maximum);
  else if (variable.type != type::boolean)
    row.values = "not checked";
  row.initial = std::to_string(word.initial);
  // `word.names` lists, separated by blanks, the variables sharing this setting; the variable's
  // own name is dropped. For a variable A with names "A B" the note is "one setting with `B`".
  std::istringstream names{std::string(word.names)};
  std::vector<std::string> others;
  for (std::string name; names >> name;)
    if (!vocabulary::same_name(name, variable.name)) others.push_back(code(name));
  if (!others.empty()) row.notes.push_back("one setting with " + joined(others, ", "));
}

void describe_text(const vocabulary::StringSetting& text, Row& row) {
  row.values = "up to " + std::to_string(text.maximum_length) + " characters";
  row.initial = is_printable(text.initial) ? code("\"" + std::string(text.initial) + "\"") : "a character set";
}

Row row_of(const EditorVariable& variable) {
  Row row;
  // Set before the settings are read, so `describe_word` can replace it with a range or the mouse
  // block names.
  if (variable.type == type::boolean) row.values = "0 .. 1";
  if (const vocabulary::WordSetting* word = compiler::word_setting_of(variable)) describe_word(variable, *word, row);
  // `describe_text` runs after `describe_word`, so if both settings are found its values and
  // initial win.
  if (const vocabulary::StringSetting* text = compiler::string_setting_of(variable)) describe_text(*text, row);
  if (variable.is_reached_through_command()) row.notes.push_back("at run time, through a command");
  if (variable.internal) row.notes.push_back("internal");
  if (variable.has_hint())
    row.notes.push_back(std::string("obsolete") + (*variable.hint ? std::string(": ") + variable.hint : ""));
  return row;
}

}  // namespace

std::string variable_page() {
  std::string page(introduction);
  char letter = 0;
  for (const EditorVariable& variable : vocabulary::editor_variable_rows()) {
    // Each variable name must be non-empty, since its first character is read.
    const char first = vocabulary::to_upper(variable.name.front());
    if (first != letter) {
      letter = first;
      page += "\n## " + std::string(1, letter) + "\n\n" +
              table_head({"Variable", "Type", "Values", "Initial", "Query", "Set", "Toggle", "Config", "Notes"});
    }
    const Row row = row_of(variable);
    page += table_row({code(variable.name), type_word(variable.type), row.values, row.initial,
                       yes_if(compiler::may_query(variable)), yes_if(compiler::may_set(variable)),
                       yes_if(compiler::may_toggle(variable)), yes_if(variable.allowed_in_config()),
                       joined(row.notes, "; ")});
  }
  return page;
}

}  // namespace reference
