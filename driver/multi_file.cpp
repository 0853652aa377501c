#include "driver/multi_file.h"

#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "driver/ordered_work.h"
#include "driver/run.h"
#include "files/file_names.h"
#include "files/file_search.h"
#include "files/run_settings.h"
#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/output_files.h"
#include "platform/process.h"
#include "source/list_file.h"

#include <algorithm>

namespace driver {
namespace {

bool is_list_file(const std::string& source_name) { return !source_name.empty() && source_name[0] == '@'; }

std::vector<std::string> entries_of(const std::string& source_name) {
  if (is_list_file(source_name)) return source::read_list_file(source_name.substr(1));
  return files_matching(source_name);
}

// For an "@" list the directory of the list file itself: its entries are
// taken relative to where the list lives.
std::string source_directory(const std::string& source_name) {
  return files::directory_part(is_list_file(source_name) ? source_name.substr(1) : source_name);
}

// Where the files' outputs go: the output name's directory part, or the
// output name itself when it names an existing directory, as a single
// compilation puts its output into such a directory.
std::string output_directory(const std::string& output_name) {
  if (platform::needs_separator(output_name) && platform::output_name_is_directory(output_name))
    return output_name + platform::directory_separator;
  return files::directory_part(output_name);
}

// A name given to --depfile is refused in this mode: each child writes the
// rule of its own output beside it.
std::vector<std::string> long_options_passed_on() {
  const files::RunSettings& settings = files::run_settings();
  std::vector<std::string> options;
  if (settings.gnu_diagnostics) options.push_back("--error-format=gnu");
  if (settings.dependency_file) options.push_back("--depfile");
  return options;
}

struct FileResult {
  std::string console;
  int exit_code = 0;
};

// The file's block as it would have shown it, then its memory given back.
void show_result(FileResult result) {
  diagnostics::write_text(result.console);
  diagnostics::flush_console();
  // The run has failed when any file failed: scripts and make rely on it.
  diagnostics::raise_exit_level(std::min(result.exit_code, 2));
}

unsigned jobs_wanted() {
  const int jobs = files::run_settings().jobs;
  return jobs > 0 ? static_cast<unsigned>(jobs) : platform::usable_cores();
}

}  // namespace

std::vector<std::string> files_matching(const std::string& pattern) {
  std::vector<std::string> names;
  files::FileSearch search;
  for (bool found = search.find_first(pattern); found; found = search.find_next()) {
    std::string name = search.entry().name;
    if (name.find('.') == std::string::npos) name += '.';
    names.push_back(name);
  }
  return names;
}

MemberCommand member_command(const std::string& program) {
  const files::RunSettings& settings = files::run_settings();
  MemberCommand command;
  command.leading = {"\"" + program + "\""};
  command.leading.insert(command.leading.end(), settings.definitions.begin(), settings.definitions.end());
  command.leading.push_back("-q");
  for (const std::string& option : long_options_passed_on()) command.leading.push_back(option);
  command.source_directory = source_directory(settings.source_name);
  command.output_directory = output_directory(settings.output_name);
  return command;
}

std::vector<std::string> MemberCommand::for_entry(const std::string& entry) const {
  std::vector<std::string> arguments = leading;
  // An entry that is a full path already says where it is.
  const std::string& directory = platform::is_relative_path(entry) ? source_directory : std::string();
  arguments.push_back("\"" + directory + entry + "\"");
  if (!output_directory.empty()) arguments.push_back("\"" + output_directory);
  return arguments;
}

void run_multi_file(const std::string& argument_zero) {
  const std::string& source_name = files::run_settings().source_name;
  diagnostics::say("Compiling multiple files...");
  files::require_current_directory(is_list_file(source_name) ? source_name.substr(1) : source_name);
  std::vector<std::string> entries = entries_of(source_name);
  if (entries.empty()) {
    if (!is_list_file(source_name))
      diagnostics::report_without_position(313, diagnostics::format_message("No files matching: '%s'", {source_name}));
    return;
  }
  // Read here, where the run's settings are bound: the workers see only
  // the compilations of their own files.
  const MemberCommand command = member_command(argument_zero);
  const std::string list_file = is_list_file(source_name) ? source_name.substr(1) : std::string();
  std::vector<FileResult> results(entries.size());
  diagnostics::flush_console();
  run_in_order(
      entries.size(), jobs_wanted(),
      [&](std::size_t file) {
        results[file].exit_code =
            run_collection_member(command.for_entry(entries[file]), results[file].console, list_file);
      },
      [&](std::size_t file) { show_result(std::move(results[file])); });
}

}  // namespace driver
