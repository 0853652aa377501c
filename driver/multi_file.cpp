#include "driver/multi_file.h"

#include "compiler/context.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "driver/compilation_state.h"
#include "driver/ordered_work.h"
#include "driver/run.h"
#include "files/file_names.h"
#include "files/file_search.h"
#include "files/options.h"
#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/output_files.h"
#include "platform/process.h"
#include "source/list_file.h"

#include <algorithm>

namespace driver {
namespace {

bool is_list_file(const std::string& source_name) { return !source_name.empty() && source_name[0] == '@'; }

std::vector<std::string> entries_of(compiler::Context& cx, const std::string& source_name) {
  if (is_list_file(source_name))
    return source::read_list_file(cx.sources, cx.run_files(), source_name.substr(1));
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

unsigned jobs_wanted(const files::Options& options) {
  const int jobs = options.jobs;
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

// A name given to --depfile is refused in this mode: each file writes the
// rule of its own output beside it.
MemberOptions member_options(const files::Options& collection) {
  MemberOptions member;
  // Each definition as read first, before any other option.
  for (const files::Definition& definition : collection.definitions)
    member.shared.definitions.push_back({definition.text, false, false, std::nullopt});
  member.shared.quiet = true;
  if (collection.gnu_diagnostics()) member.shared.error_format = diagnostics::Rendering::gnu;
  member.shared.dependency_file = collection.dependency_file;
  member.shared.no_prompting = !platform::stdout_is_console();
  member.shared.collection_member = true;
  member.source_directory = source_directory(collection.source_name);
  member.output_directory = output_directory(collection.output_name);
  return member;
}

files::Options MemberOptions::for_entry(const std::string& entry, const std::string& list_file_name) const {
  files::Options options = shared;
  // An entry that is a full path already says where it is.
  const std::string& directory = platform::is_relative_path(entry) ? source_directory : std::string();
  options.source_name = files::remove_quotes(directory + entry);
  options.output_name = files::remove_quotes(output_directory);
  options.list_file_name = list_file_name;
  return options;
}

void run_multi_file(compiler::Context& cx) {
  const std::string& source_name = cx.options.source_name;
  diagnostics::say("Compiling multiple files...");
  files::require_current_directory(is_list_file(source_name) ? source_name.substr(1) : source_name);
  std::vector<std::string> entries = entries_of(cx, source_name);
  if (entries.empty()) {
    if (!is_list_file(source_name))
      diagnostics::report_without_position(313, diagnostics::format_message("No files matching: '%s'", {source_name}));
    return;
  }
  // Made here, from the run's options: the workers see only the
  // compilations of their own files.
  const MemberOptions member = member_options(cx.options);
  const std::string list_file = is_list_file(source_name) ? source_name.substr(1) : std::string();
  std::vector<FileResult> results(entries.size());
  diagnostics::flush_console();
  run_in_order(
      entries.size(), jobs_wanted(cx.options),
      [&](std::size_t file) {
        results[file].exit_code =
            run_collection_member(member.for_entry(entries[file], list_file), results[file].console);
      },
      [&](std::size_t file) { show_result(std::move(results[file])); });
}

}  // namespace driver
