#include "driver/menu.h"

#include "diagnostics/console.h"
#include "driver/command_line.h"
#include "files/file_names.h"
#include "files/run_settings.h"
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
  std::string shown = question;
  if (!value.empty()) shown += "[" + value + "] ";
  return diagnostics::ask(shown, file_name_buffer);
}

bool ask_burn_in() {
  files::RunSettings& settings = files::run_settings();
  settings.burn_in = true;
  settings.source_name = files::remove_quotes(diagnostics::ask("Filename of interface file: ", file_name_buffer));
  if (settings.source_name.empty()) return false;
  files::complete_editor_name(install::default_editor_name());
  std::string answer = ask_with_value("Filename of The Orvanta Editor:  ", settings.editor_name);
  if (!answer.empty()) settings.editor_name = files::remove_quotes(answer);
  files::complete_editor_name(install::default_editor_name());
  return true;
}

bool ask_compile() {
  files::RunSettings& settings = files::run_settings();
  settings.source_name = files::remove_quotes(diagnostics::ask("Name of source file to compile: ", file_name_buffer));
  return !settings.source_name.empty();
}

}  // namespace

bool run_menu() {
  for (;;) {
    show_menu();
    std::string answer = "?";
    if (!files::run_settings().no_prompting) answer = diagnostics::ask("Choice: ", choice_buffer);
    if (answer.empty()) return false;
    diagnostics::say("");
    switch (answer[0]) {
      case '?':
        show_usage();
        return false;
      case 'b':
      case 'B': return ask_burn_in();
      case 'c':
      case 'C': return ask_compile();
      default: break;
    }
  }
}

}  // namespace driver
