#include "files/dependency_file.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "platform/output_files.h"

#include <algorithm>

namespace files {
namespace {

void add_once(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The compiled macro file (or C source) first, as build tools take the
// first target for the rule's own; then the rest in the order they were
// put in place. An editor burned in place is written without a temporary.
std::vector<std::string> rule_targets(const RunFiles& files) {
  const Options& given = files.options;
  const FileNames& names = files.names;
  std::vector<std::string> targets;
  if (!given.burn_in) add_once(targets, names.output);
  if (given.burn_in && !given.separate_files) add_once(targets, names.editor);
  for (const std::string& name : files.table.written_names)
    if (name != names.dependency_file) add_once(targets, name);
  return targets;
}

// Every file opened for reading that is no output of the run (the editor a
// burn-in reads is its target): no rule may need its own target. A file of
// multi-file mode also needs the list that named it.
std::vector<std::string> rule_prerequisites(const RunFiles& files, const std::vector<std::string>& targets) {
  const FileTableState& table = files.table;
  std::vector<std::string> prerequisites;
  for (const std::string& name : table.input_names)
    if (std::find(targets.begin(), targets.end(), name) == targets.end()) add_once(prerequisites, name);
  const std::string& list = files.options.list_file_name;
  if (!list.empty()) add_once(prerequisites, list);
  return prerequisites;
}

std::vector<std::string> in_given_form(const GivenDirectories& given, std::vector<std::string> names) {
  for (std::string& name : names) name = given_form(given, name);
  return names;
}

bool has_line_end(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return name.find_first_of("\r\n") != std::string::npos; });
}

// The rule is written last, once the outputs are in place; a name that
// cannot be created (a missing folder, one the user may not write in) would
// be found only then. Its temporary is made and removed now instead, so that
// the run ends before it writes or removes anything, with the message the
// end would give.
void try_creating(OutputState& output, const std::string& name) {
  platform::OutputFile trial = platform::create_output_file(name);
  if (trial.handle == platform::no_file_handle) {
    // Refused before any output: the old ones are no stale files of it.
    output.outputs_begun = true;
    diagnostics::report_without_position(306, diagnostics::format_message("Error creating file '%s'", {name}));
    return;
  }
  platform::close_output_file(trial, false);
  if (!trial.temporary.empty()) platform::abandon_output_file(trial);
}

}  // namespace

std::string rule_escaped(const std::string& name) {
  std::string escaped;
  std::size_t backslashes = 0;
  for (char c : name) {
    if (c == ' ' || c == '#') escaped.append(backslashes + 1, '\\');
    if (c == '$') escaped += '$';
    escaped += c;
    backslashes = c == '\\' ? backslashes + 1 : 0;
  }
  return escaped;
}

std::string make_rule(const std::vector<std::string>& targets, const std::vector<std::string>& prerequisites) {
  std::string rule;
  for (const std::string& target : targets) rule += (rule.empty() ? "" : " ") + rule_escaped(target);
  rule += ":";
  for (const std::string& prerequisite : prerequisites) rule += " \\\n  " + rule_escaped(prerequisite);
  return rule + "\n";
}

void declare_dependency_file(const RunFiles& files) {
  if (!files.options.dependency_file) return;
  FileNames& names = files.names;
  const std::string& beside = files.options.burn_in ? names.source : names.output;
  names.dependency_file =
      complete_output_file_name(files.given_directories, false, ".d", beside, names.dependency_file);
  declare_output_name(files.table, names.dependency_file);
  try_creating(files.output, names.dependency_file);
}

void write_dependency_file(const RunFiles& files) {
  if (!files.options.dependency_file) return;
  const std::string& name = files.names.dependency_file;
  std::vector<std::string> targets = rule_targets(files);
  std::vector<std::string> prerequisites = rule_prerequisites(files, targets);
  // A line end cannot be written in a rule in any form make or ninja reads.
  if (has_line_end(targets) || has_line_end(prerequisites)) {
    diagnostics::report_without_position(
        308, diagnostics::format_message("Error writing file '%s'", {name}));
    return;
  }
  std::string rule = make_rule(in_given_form(files.given_directories, targets),
                              in_given_form(files.given_directories, prerequisites));
  FileTableState& table = files.table;
  int record = create_file(table, name);
  if (record == no_record) return;
  // A write that failed leaves the old rule: closing abandons the temporary.
  set_delete_mark(table, record, true);
  write(table, record, rule.data(), rule.size());
  set_delete_mark(table, record, diagnostics::diagnostics_state().exit_level >= 2);
  close(table, record);
}

}  // namespace files
