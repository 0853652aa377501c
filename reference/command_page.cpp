/*
 * Builds the Markdown page of built-in commands from the command table. `command_page` first
 * counts the rows, skipping any whose name ends in "+", for the summary sentence. It then turns
 * each remaining row into an `Entry` with `entry_of` and writes it as one table row. Ordinary rows
 * get a call built from their parameter list, while the special call kinds get a fixed form from
 * `describe_special_call`. A row of kind `arguments_in_next_row` also adds the call, result and
 * notes of the row that `row_for_call_with_arguments` returns. `add_note` drops repeated notes, so
 * both rows of such a pair may add the same one.
 */
#include "reference/command_page.h"

#include "compiler/argument_list.h"
#include "compiler/setting_calls.h"
#include "reference/markdown.h"
#include "reference/type_words.h"
#include "source/keyword_table.h"
#include "vocabulary/command_table.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

#include <algorithm>
#include <span>

namespace reference {
namespace {

namespace call_kind = vocabulary::call_kind;
namespace parameter_type = vocabulary::parameter_type;
namespace passing = vocabulary::passing;
namespace type = vocabulary::type;
using vocabulary::CommandRow;

// The parameter words this table explains are the strings `parameter_name` returns, so a word
// changed there must be changed here too.
constexpr std::string_view introduction =
    "# Built-in commands\n"
    "\n"
    "The editor's commands that a macro calls by name. Each is shown as a call:\n"
    "the parameters in order, named by what the argument must be.\n"
    "\n"
    "| Parameter | Argument |\n"
    "| --- | --- |\n"
    "| `integer` | a numeric expression |\n"
    "| `string` | a string expression (a character counts as a one-character string) |\n"
    "| `character` | a string expression, of which the first character is passed |\n"
    "| `var integer`, `var string` | a variable of that type, which the command may change |\n"
    "| `variable` | any variable |\n"
    "| `register set` | a variable declared with `register` |\n"
    "| `procedure`, `menu`, `keydef`, `cmdmap`, `helpdef`, `datadef` | the name of one |\n"
    "| `menu or var integer` | the name of a menu, or an integer variable |\n"
    "| `editor variable` | the name of an editor variable ([editor-variables.md](editor-variables.md)) |\n"
    "\n"
    "A parameter in brackets, `[integer = 0]`, may be left out at the end of the\n"
    "call, which then passes the value shown. A parameter followed by `?` may be\n"
    "left empty, with nothing between its commas; the command then gets -1.\n"
    "The result is what the call gives in an expression. A command marked\n"
    "\"internal\" exists only in internal mode; one marked \"not supported\" is\n"
    "error 2227 when called, with the hint shown.\n";

// Several codes share one word, such as `string` and `string_by_address`, or a definition and its
// `_parameter` variant, so the page does not tell them apart. An unknown code is shown in
// hexadecimal, as 0x2A gives "0x2A".
std::string parameter_name(std::uint32_t type_code) {
  switch (type_code) {
    case parameter_type::integer: return "integer";
    case parameter_type::character: return "character";
    case parameter_type::string:
    case parameter_type::string_by_address: return "string";
    case parameter_type::integer_variable: return "var integer";
    case parameter_type::string_variable: return "var string";
    case parameter_type::any_variable: return "variable";
    case parameter_type::register_set: return "register set";
    case parameter_type::procedure: return "procedure";
    case parameter_type::key_definition:
    case parameter_type::key_definition_parameter: return "keydef";
    case parameter_type::command_map:
    case parameter_type::command_map_parameter: return "cmdmap";
    case parameter_type::menu: return "menu";
    case parameter_type::menu_or_integer_variable: return "menu or var integer";
    case parameter_type::data_definition:
    case parameter_type::data_definition_parameter: return "datadef";
    case parameter_type::help_definition:
    case parameter_type::help_definition_parameter: return "helpdef";
    default: return hexadecimal(type_code);
  }
}

// Takes the value from `compiler::omitted_argument` for this command and type, so the page shows
// the same default the compiler passes. A default that is an empty string prints as "" and any
// other default as its number.
std::string omitted_value(const CommandRow& row, std::uint32_t type_code) {
  const compiler::OmittedArgument omitted = compiler::omitted_argument(row.name, type_code);
  return omitted.empty_string ? std::string("\"\"") : std::to_string(omitted.value);
}

// The parameter list of a row as it is written in a call.
std::string parameter_list(const CommandRow& row) {
  std::vector<std::string> parameters;
  const std::size_t count = row.parameters.size();
  for (std::size_t i = 0; i < count; ++i) {
    const vocabulary::Parameter& parameter = row.parameters[i];
    std::string text = parameter_name(parameter.type);
    if (parameter.passing & passing::may_be_empty) text += "?";
    // Only the last `omissible` parameters are bracketed. With 3 parameters and `omissible` 1,
    // only i = 2 qualifies (3 - 2 = 1). The "?" is added first, so such a parameter reads
    // "[integer? = value]".
    if (count - i <= row.omissible) text = "[" + text + " = " + omitted_value(row, parameter.type) + "]";
    parameters.push_back(text);
  }
  // With no parameters the list is empty and the call reads "name()".
  return joined(parameters, ", ");
}

std::string call(std::string_view name, const std::string& parameters) {
  // The whole call is one code span, and `code()` fences it with more backquotes than the text
  // holds in a row.
  return code(std::string(name) + "(" + parameters + ")");
}

std::string result_of(const CommandRow& row) {
  // Only a string result whose length is not 255 gets a limit; a length of 80 gives "string, at
  // most 80 characters".
  std::string result = type_word(row.result_type);
  if (row.result_type == type::string && row.result_length != 255)
    result += ", at most " + std::to_string(row.result_length) + " characters";
  return result;
}

bool is_keyword(std::string_view name) {
  // Compares the name with every keyword row through `same_name`. It runs once for each row
  // described, including the second row of a pair.
  const auto& keywords = source::keyword_rows();
  return std::any_of(keywords.begin(), keywords.end(),
                     [name](const source::KeywordRow& keyword) { return vocabulary::same_name(keyword.name, name); });
}

// The forms of a call, each with its result, and the notes on them.
struct Entry {
  std::vector<std::string> calls;
  std::vector<std::string> results;
  std::vector<std::string> notes;
};

void add_note(Entry& entry, const std::string& note) {
  // Keeps notes in the order first added and drops exact duplicates, so a note like "internal"
  // given by both rows of a pair appears once.
  if (std::find(entry.notes.begin(), entry.notes.end(), note) == entry.notes.end()) entry.notes.push_back(note);
}

// The calls and result of the commands whose arguments the compiler reads
// in a form of their own.
void describe_special_call(const CommandRow& row, Entry& entry) {
  // `query` replaces the result set by `entry_of`; `set`, `toggle` and `output_items` keep it.
  // Every other kind is treated as a numbered setting call: `numbered_setting_call` supplies the
  // value type and result type, and a value type of none leaves only the integer parameter.
  switch (row.kind()) {
    case call_kind::query:
      entry.calls = {call(row.name, "editor variable")};
      entry.results = {"the variable's type"};
      return;
    case call_kind::set: entry.calls = {call(row.name, "editor variable, value")}; return;
    case call_kind::toggle:
      entry.calls = {call(row.name, "editor variable")};
      add_note(entry, "the variable must be a boolean setting");
      return;
    case call_kind::output_items:
      entry.calls = {call(row.name, "item, ...")};
      add_note(entry, "output items: `item:width:fill:base`, `;` puts a blank between two");
      return;
    default: {
      const compiler::NumberedSettingCall form = compiler::numbered_setting_call(row.kind());
      std::string parameters = "integer";
      if (form.value_type != type::none) parameters += ", " + type_word(form.value_type);
      entry.calls = {call(row.name, parameters)};
      entry.results = {type_word(form.result_type)};
      add_note(entry, "the setting's number, from `cfgint` or `cfgstr`");
    }
  }
}

// What a row says of the command whatever the form of the call.
void add_row_notes(const CommandRow& row, Entry& entry) {
  // A row whose code is `no_command_emitted` gets the address note.
  if (row.code == vocabulary::no_command_emitted) add_note(entry, "gives the variable's address");
  if (is_keyword(row.name))
    add_note(entry, "written " + code(vocabulary::lower_case(row.name) + "(...)") +
                        ": the name is a keyword, see the guide's operands");
  if (row.internal) add_note(entry, "internal");
  // A hint marks the command as unsupported; an empty hint gives plain "not supported", any other
  // gives "not supported: " and the hint.
  if (row.has_hint()) add_note(entry, std::string("not supported") + (*row.hint ? std::string(": ") + row.hint : ""));
}

// A row of call kind 1 is the form without arguments; the row after it is
// the form with them, with a parameter list and result of its own.
Entry entry_of(const CommandRow& row) {
  Entry entry;
  // The result is set before the call form, so a special kind that writes no result of its own
  // keeps this one.
  entry.results = {result_of(row)};
  // A row of kind `arguments_in_next_row` is itself described like an ordinary row, by its own
  // parameter list.
  if (row.kind() == call_kind::ordinary || row.kind() == call_kind::arguments_in_next_row) {
    // A repeat-count command is shown as "[integer]" in place of its parameter list.
    if (row.takes_repeat_count()) {
      entry.calls = {call(row.name, "[integer]")};
      add_note(entry, "the argument is a repeat count");
    } else {
      entry.calls = {call(row.name, parameter_list(row))};
    }
  } else {
    describe_special_call(row, entry);
  }
  add_row_notes(row, entry);
  if (row.kind() == call_kind::arguments_in_next_row) {
    const CommandRow& with_arguments = vocabulary::row_for_call_with_arguments(row);
    // The second form is written with the first row's name, not the "+" name of its own row, and
    // adds a second call and result.
    entry.calls.push_back(call(row.name, parameter_list(with_arguments)));
    entry.results.push_back(result_of(with_arguments));
    add_row_notes(with_arguments, entry);
  }
  return entry;
}

// A row whose name ends in "+" is the form with arguments of the row before
// it; no source can write its name.
bool is_second_form(const CommandRow& row) { return row.name.ends_with("+"); }

}  // namespace

// The counting pass skips second forms, so a command with two rows counts once.
std::string command_page() {
  const std::span<const CommandRow> rows = vocabulary::command_rows();
  std::size_t commands = 0;
  std::size_t internal = 0;
  std::size_t unsupported = 0;
  for (const CommandRow& row : rows) {
    if (is_second_form(row)) continue;
    ++commands;
    internal += row.internal ? 1 : 0;
    unsupported += row.has_hint() ? 1 : 0;
  }
  std::string page(introduction);
  page += "\n" + std::to_string(commands) + " commands, " + std::to_string(internal) + " of them internal and " +
          std::to_string(unsupported) + " not supported.\n";
  // Starting at 0 makes the first row open a section. After that, a new heading and table head
  // follow each change of the upper-cased first letter, so each name must be non-empty.
  char letter = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (is_second_form(rows[i])) continue;
    const char first = vocabulary::to_upper(rows[i].name.front());
    if (first != letter) {
      letter = first;
      page += "\n## " + std::string(1, letter) + "\n\n" + table_head({"Call", "Result", "Notes"});
    }
    const Entry entry = entry_of(rows[i]);
    // When all forms give the same result it is shown once, so two forms both giving "integer"
    // show "integer". Otherwise the results are joined with `<br>`, as the calls always are.
    const bool one_result = std::all_of(entry.results.begin(), entry.results.end(),
                                        [&entry](const std::string& result) { return result == entry.results.front(); });
    const std::string results = one_result ? entry.results.front() : joined(entry.results, "<br>");
    page += table_row({joined(entry.calls, "<br>"), results, joined(entry.notes, "; ")});
  }
  return page;
}

}  // namespace reference
