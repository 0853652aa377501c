/*
 * Installs a compiled interface by burning it into the editor's executable or, with -s or after a
 * failed burn-in that the user agrees to, by writing the interface block and the settings area as
 * two separate files beside the editor. install_interface makes the choice: try_burn_in downgrades
 * errors around the attempt, separate_files_wanted decides the fallback, and write_separate_files
 * creates both work files before putting them in place together. installation_outputs lists the
 * same paths these steps write.
 */
#include "install/installation.h"

#include "compiler/context.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "files/options.h"
#include "install/burn_in.h"
#include "install/editor_names.h"
#include "install/interface_block.h"
#include "install/work_file.h"
#include "output/compiled_macro.h"
#include "platform/filesystem.h"

#include <span>

namespace install {
namespace {

namespace area = vocabulary::configuration_area;

// Capacity passed to the prompt; only the answer's first character is judged.
constexpr std::size_t answer_buffer = 8;  // 7 characters

// Errors are downgraded around the attempt, so that a failure leaves the
// separate files as a way out.
bool try_burn_in(compiler::Context& cx, const output::CompiledImage& image, vocabulary::ConfigurationArea& compiled,
                 std::uint32_t length) {
  diagnostics::DiagnosticsState& diagnostics = diagnostics::diagnostics_state();
  diagnostics.error_downgrade = true;
  const bool done = burn_in(cx, image, compiled, length);
  // Set back right after the attempt, so errors after it are no longer downgraded.
  diagnostics.error_downgrade = false;
  return done;
}

bool separate_files_wanted(const files::Options& options) {
  if (options.separate_files) return true;
  // -s agrees without asking; with no prompting a failed burn-in never falls back to separate
  // files.
  if (options.no_prompting) return false;
  const std::string answer =
      diagnostics::ask("Create separate automatically-loaded interface file(s) instead? [Y/N] ", answer_buffer);
  // Only an answer beginning with Y or y agrees; an empty answer declines.
  return !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
}

// Written whole to its work file, which replaces an existing file or
// comes into being complete once the pair is written.
void write_separate_file(compiler::Context& cx, std::string_view file_name, std::string_view announcement,
                         std::span<const std::uint8_t> bytes, std::vector<int>& records) {
  const std::string path = separate_file_path(cx, file_name);
  diagnostics::say(diagnostics::format_message(announcement, {path}));
  const int record = create_work_file(cx, path);
  // When the work file cannot be created (339 already reported), this file is skipped and its
  // record is not handed on, while the other file may still be written.
  if (record == files::no_record) return;
  files::write(cx.file_table, record, bytes.data(), bytes.size());
  records.push_back(record);
}

// The interface and the settings go together: both are complete before
// either replaces its old file, so a failure on the way keeps the old pair.
void write_separate_files(compiler::Context& cx, const output::CompiledImage& image,
                          vocabulary::ConfigurationArea& compiled, std::uint32_t length) {
  std::vector<int> records;
  // interface_block runs before the settings are written and stores the recorded source name into
  // compiled, so the settings file carries that name too.
  if (length != 0)
    write_separate_file(cx, interface_file_name, "Creating separate user-interface file '%s'",
                        interface_block(cx, compiled, image), records);
  if (image.configuration_present) {
    // The kind byte is changed only after the interface block has copied its head, so it reaches
    // the settings file alone.
    compiled[area::kind] = area::kind_settings;
    write_separate_file(cx, settings_file_name, "Creating separate settings files '%s'", compiled, records);
  }
  put_work_files_in_place(cx, records);
  diagnostics::say("Installation successful! Separate interface file(s) created.");
}

}  // namespace

std::string separate_file_path(compiler::Context& cx, std::string_view file_name) {
  const std::string& editor = cx.file_names.editor;
  std::string directory = files::directory_part(editor);
  if (platform::needs_separator(editor) && platform::is_directory(editor))
    directory = editor + platform::directory_separator;
  // With / as separator, an editor name d/orved.exe gives d/orvui.dat; when the editor name is
  // itself a directory that needs a separator, the file goes inside that directory instead.
  return directory + std::string(file_name);
}

std::vector<std::string> installation_outputs(compiler::Context& cx) {
  const files::Options& options = cx.options;
  std::vector<std::string> names;
  if (!options.separate_files) {
    // This rewrites cx.file_names.editor, so the separate paths computed below are built from the
    // completed name.
    find_editor_executable(cx);
    names.push_back(cx.file_names.editor);
  }
  // Separate files can be written only with -s or when a failed burn-in may prompt; with no
  // prompting and no -s they never are.
  if (options.separate_files || !options.no_prompting) {
    names.push_back(separate_file_path(cx, interface_file_name));
    names.push_back(separate_file_path(cx, settings_file_name));
  }
  return names;
}

void install_interface(compiler::Context& cx, const output::CompiledImage& image) {
  // Nothing is installed once any error has been counted.
  if (diagnostics::diagnostics_state().error_count != 0) return;
  const bool separate = cx.options.separate_files;
  // A working copy: interface_block writes the source name into it, and the settings path sets its
  // kind byte.
  vocabulary::ConfigurationArea compiled = output::filled_configuration_area(image);
  const std::uint32_t length = interface_length(image);
  // With -s burning in is never tried; a successful burn-in ends the installation.
  if (!separate && try_burn_in(cx, image, compiled, length)) return;
  if (!separate) diagnostics::say("Unable to burn in interface - continuing...");
  if (separate_files_wanted(cx.options)) {
    write_separate_files(cx, image, compiled, length);
    return;
  }
  // Reached when burning in failed and separate files were declined or could not be asked for.
  diagnostics::report(228, diagnostics::format_message("Error burning in configuration in '%s'",
                                                       {cx.file_names.editor}));
}

}  // namespace install
