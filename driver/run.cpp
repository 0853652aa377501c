/*
 * Builds the compilation that a run or a multi-file member works in and puts it in scope. It
 * points console capture at the given string, or at nothing, and runs the chosen steps so that a
 * stopped run still reaches termination, whose exit level is returned. The command line picks a
 * mode. The menu mode instead asks in that compilation and compiles its answers in a second
 * compilation made from the first.
 */
#include "driver/run.h"

#include "compiler/context.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/command_line.h"
#include "driver/compilation.h"
#include "driver/compilation_state.h"
#include "driver/menu.h"
#include "driver/multi_file.h"
#include "files/termination.h"
#include "platform/console.h"

#include <functional>
#include <optional>

namespace driver {
namespace {

void end_as_invalid() {
  show_usage();
  // An invalid command line shows the usage text and raises the exit level to 2.
  diagnostics::raise_exit_level(2);
}

// A fatal diagnostic may end the run early; termination is the same.
int run_to_termination(compiler::Context& cx, const std::function<void()>& run_steps) {
  try {
    // A RunStopped thrown here skips the remaining steps but not the termination below.
    run_steps();
  } catch (const diagnostics::RunStopped&) {
  }
  return files::terminate_run(cx.run_files());
}

// The menu asks in the run's compilation; its answers are the options of
// a compilation that goes on with that console.
int run_menu_choice(Compilation& asking) {
  compiler::Context& cx = asking.context();
  std::optional<files::Options> chosen;
  try {
    chosen = run_menu(cx);
  } catch (const diagnostics::RunStopped&) {
  }
  // If the menu is left without a choice or stopped, the asking compilation terminates with
  // nothing compiled.
  if (!chosen) return files::terminate_run(cx.run_files());
  Compilation compilation(*chosen, asking);
  CompilationScope scope(compilation);
  compiler::Context& compiling = compilation.context();
  return run_to_termination(compiling, [&compiling] { run_compilation(compiling); });
}

void run_mode(compiler::Context& cx, RunMode mode) {
  switch (mode) {
    case RunMode::invalid: end_as_invalid(); break;
    case RunMode::help: show_help(); break;
    case RunMode::version: show_version(); break;
    case RunMode::multi_file: run_multi_file(cx); break;
    case RunMode::compile: run_compilation(cx); break;
    case RunMode::menu: break;  // run in a compilation of its own
  }
}

int run_command_line(const std::vector<std::string>& arguments, std::string* console) {
  CommandLine line = read_command_line(arguments);
  // When standard output is not a console, prompting is turned off for the whole run.
  if (!platform::stdout_is_console()) line.options.no_prompting = true;
  // The compilation and its scope last until this function returns, so termination happens inside
  // them.
  Compilation compilation(line.options);
  CompilationScope scope(compilation);
  // A null pointer for run, the caller's string for run_capturing.
  diagnostics::console_state().captured = console;
  // Without arguments there is nothing to report before the menu.
  if (line.mode == RunMode::menu) return run_menu_choice(compilation);
  compiler::Context& cx = compilation.context();
  return run_to_termination(cx, [&cx, &line] {
    report_command_line(cx, line);
    run_mode(cx, line.mode);
  });
}

}  // namespace

int run(const std::vector<std::string>& arguments) { return run_command_line(arguments, nullptr); }

int run_capturing(const std::vector<std::string>& arguments, std::string& console) {
  return run_command_line(arguments, &console);
}

int run_collection_member(const files::Options& options, std::string& console) {
  Compilation compilation(options);
  CompilationScope scope(compilation);
  diagnostics::console_state().captured = &console;
  compiler::Context& cx = compilation.context();
  // No command line is reported here; the member's definitions are entered and then its file is
  // compiled.
  return run_to_termination(cx, [&cx] {
    enter_definitions(cx);
    run_compilation(cx);
  });
}

}  // namespace driver
