#include "driver/run.h"

#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/command_line.h"
#include "driver/compilation.h"
#include "driver/compilation_state.h"
#include "driver/menu.h"
#include "driver/multi_file.h"
#include "files/run_settings.h"
#include "files/termination.h"
#include "platform/console.h"

namespace driver {
namespace {

void end_as_invalid() {
  show_usage();
  diagnostics::raise_exit_level(2);
}

void run_mode(const std::vector<std::string>& arguments) {
  if (!platform::stdout_is_console()) files::run_settings().no_prompting = true;
  switch (read_command_line(arguments)) {
    case RunMode::invalid: end_as_invalid(); break;
    case RunMode::help: show_help(); break;
    case RunMode::version: show_version(); break;
    case RunMode::multi_file: run_multi_file(arguments.empty() ? std::string() : arguments[0]); break;
    case RunMode::menu:
      if (run_menu()) run_compilation();
      break;
    case RunMode::compile: run_compilation(); break;
  }
}

int run_to_termination(const std::vector<std::string>& arguments) {
  try {
    run_mode(arguments);
  } catch (const diagnostics::RunStopped&) {
    // A fatal diagnostic ended the run early; termination is the same.
  }
  return files::terminate_run();
}

int run_capturing(const std::vector<std::string>& arguments, std::string& console, bool collection_member,
                  const std::string& list_file_name) {
  Compilation compilation;
  CompilationScope scope(compilation);
  files::run_settings().collection_member = collection_member;
  files::run_settings().list_file_name = list_file_name;
  diagnostics::console_state().captured = &console;
  return run_to_termination(arguments);
}

}  // namespace

int run(const std::vector<std::string>& arguments) {
  Compilation compilation;
  CompilationScope scope(compilation);
  return run_to_termination(arguments);
}

int run_capturing(const std::vector<std::string>& arguments, std::string& console) {
  return run_capturing(arguments, console, false, "");
}

int run_collection_member(const std::vector<std::string>& arguments, std::string& console,
                          const std::string& list_file_name) {
  return run_capturing(arguments, console, true, list_file_name);
}

}  // namespace driver
