/*
 * Shows the one-letter menu and turns the answers into the options of the next compilation. B sets
 * burn_in and asks for an interface file and an editor name; C asks for a source file. An empty
 * answer at any question gives no options, and an unrecognised letter shows the menu again. With
 * no_prompting the choice is taken as "?", so usage is shown and nothing is compiled.
 */
#include "driver/menu.h"

#include "compiler/context.h"
#include "diagnostics/console.h"
#include "driver/command_line.h"
#include "driver/compilation_state.h"
#include "files/file_names.h"
#include "files/options.h"
#include "install/editor_names.h"

#include <string>

namespace driver {
namespace {

constexpr std::size_t choice_buffer = 10;     // 9 characters
constexpr std::size_t file_name_buffer = 254;  // 253 characters

void show_menu() {
  diagnostics::say("B - Burnin/Configure editor");
  diagnostics::say("C - Compile stand-alone Macro");
  diagnostics::say("? - Show command-line parameters");
  diagnostics::say("");
}

// The question, followed by "[value] " when there is a current value.
std::string ask_with_value(const std::string& question, const std::string& value) {
  // For example, "Name: " with value "ed" gives "Name: [ed] ", while an empty value leaves the
  // question as it is.
  std::string shown = question;
  if (!value.empty()) shown += "[" + value + "] ";
  return diagnostics::ask(shown, file_name_buffer);
}

// The editor's name is offered completed, and taken completed: the
// compilation looks for no other edition of a name given here.
std::string completed_editor_name(const compiler::Context& cx, const std::string& name) {
  return files::completed_editor_name(cx.given_directories, cx.source_provider,
                                      install::default_editor_name(), name);
}

std::optional<files::Options> ask_burn_in(const compiler::Context& cx, files::Options options) {
  options.burn_in = true;
  options.source_name = files::remove_quotes(diagnostics::ask("Filename of interface file: ", file_name_buffer));
  if (options.source_name.empty()) return std::nullopt;
  // The name is completed twice: first so that the offered default is complete, then again after
  // the answer, which may be partial. An empty answer keeps the completed default.
  options.editor_name = completed_editor_name(cx, options.editor_name);
  std::string answer = ask_with_value("Filename of The Orvanta Editor:  ", options.editor_name);
  if (!answer.empty()) options.editor_name = files::remove_quotes(answer);
  options.editor_name = completed_editor_name(cx, options.editor_name);
  return options;
}

std::optional<files::Options> ask_compile(files::Options options) {
  options.source_name = files::remove_quotes(diagnostics::ask("Name of source file to compile: ", file_name_buffer));
  if (options.source_name.empty()) return std::nullopt;
  return options;
}

}  // namespace

std::optional<files::Options> run_menu(const compiler::Context& cx) {
  for (;;) {
    show_menu();
    std::string answer = "?";
    // The preset "?" means that without prompting the loop ends at usage instead of asking.
    if (!cx.options.no_prompting) answer = diagnostics::ask("Choice: ", choice_buffer);
    if (answer.empty()) return std::nullopt;
    diagnostics::say("");
    // Only the first character decides, so "Burn" picks B. Reading it is safe because an empty
    // answer has already returned.
    switch (answer[0]) {
      case '?':
        show_usage();
        return std::nullopt;
      case 'b':
      case 'B': return ask_burn_in(cx, cx.options);
      case 'c':
      case 'C': return ask_compile(cx.options);
      default: break;
    }
  }
}

}  // namespace driver
