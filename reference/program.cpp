/*
 * Runs the reference writer. It needs exactly one argument that names an existing directory, then
 * writes each page from `reference_pages` into that folder. A page that fails is reported on the
 * console and the remaining pages are still written. `write_page` calls the platform output-file
 * functions in the order create, write, close, commit, and abandons the output on any failure.
 */
#include "reference/program.h"

#include "platform/console.h"
#include "platform/filesystem.h"
#include "platform/output_files.h"
#include "reference/pages.h"

#include <cstring>

namespace reference {
namespace {

constexpr std::string_view usage_text =
    "Usage: omlc_reference FOLDER\n"
    "Writes the reference pages of OML (built-in commands, editor variables,\n"
    "named constants, key names) as Markdown files into FOLDER, which exists.\n";

// Writes the text to a temporary beside the file and puts it in the file's
// place when it is complete; an empty answer means success.
std::string write_page(const std::string& path, const std::string& text) {
  platform::OutputFile output = platform::create_output_file(path);
  // If the output file cannot be created, the answer is the text of the last platform error.
  if (output.handle == platform::no_file_handle) return std::strerror(platform::last_error());
  const bool written = platform::write_file(output.handle, text.data(), text.size()) ==
                       static_cast<long>(text.size());
  // The write's error is saved before closing, which may change the last error; it is reported
  // when the write fell short.
  const int write_error = platform::last_error();
  // Closing is told whether the write succeeded.
  const bool closed = platform::close_output_file(output, written);
  if (written && closed && platform::commit_output_file(output)) return "";
  // After a full write, the failure came from closing or committing, so the error is read now.
  const int error = written ? platform::last_error() : write_error;
  platform::abandon_output_file(output);
  return std::strerror(error);
}

}  // namespace

int run_program(const std::vector<std::string>& arguments) {
  platform::prepare_process();
  if (arguments.size() != 1 || !platform::is_directory(arguments[0])) {
    platform::console_write(usage_text);
    return 2;
  }
  std::string folder = arguments[0];
  // A separator is appended only when needed, so each page's file name can simply be appended to
  // the folder.
  if (platform::needs_separator(folder)) folder += platform::directory_separator;
  int exit_code = 0;
  for (const Page& page : reference_pages()) {
    const std::string path = folder + page.file;
    const std::string failure = write_page(path, page.text);
    if (failure.empty()) continue;
    platform::console_write("omlc_reference: cannot write '" + path + "': " + failure + "\n");
    // A failed page sets exit code 2, but the loop goes on with the remaining pages.
    exit_code = 2;
  }
  platform::console_flush();
  return exit_code;
}

}  // namespace reference
