/*
 * Runs omldump on its arguments: it parses the options and one file name, reads the file image,
 * decodes it, and writes the listing, the fault lines, or both, to the console. The exit code
 * depends only on whether the command line was right, the file could be read, and the decoded file
 * had faults.
 */
#include "omldump/program.h"

#include "omldump/file_image.h"
#include "omldump/decoded_file.h"
#include "omldump/listing.h"
#include "platform/console.h"

namespace omldump {
namespace {

constexpr std::string_view usage_text =
    "Usage: omldump [--check] FILE\n"
    "Lists a compiled macro file (.mac) readably: the header and entry points,\n"
    "the sections, the description lines, the publics, the key tables and menu\n"
    "records, the code body by body, and the debugger information; also the\n"
    "configuration area and settings of an interface's files (orvcfg.dat,\n"
    "orvui.dat, and a .mac compiled from a source with a configuration section).\n"
    "\n"
    "  --check  print only the faults of the file, one line each\n"
    "  --help   print this text\n"
    "\n"
    "Exit code: 0 no fault found, 1 the file has faults, 2 the file could not\n"
    "be read or the command line is wrong.\n";

// Writes the usage text and hands back the given code, so callers return it directly: 0 for
// --help, 2 for a wrong command line.
int usage(int code) {
  platform::console_write(usage_text);
  return code;
}

struct Request {
  bool check = false;
  std::string file;
};

}  // namespace

// One line per fault, in the order the list holds them; with no faults the text is empty.
std::string fault_lines(const Faults& faults, const std::string& file_name) {
  std::string text;
  for (const Fault& fault : faults.list()) text += file_name + ": " + fault.where + ": " + fault.what + "\n";
  return text;
}

// Arguments are taken left to right, so --help ends the run only if no earlier argument has
// already failed.
int run_program(const std::vector<std::string>& arguments) {
  Request request;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return usage(exit_code::no_fault);
    if (argument == "--check") {
      request.check = true;
    } else if (argument.starts_with("-") && argument != "-") {
      platform::console_write("omldump: unknown option '" + argument + "'\n");
      return usage(exit_code::not_read);
    } else if (request.file.empty()) {
      request.file = argument;
    } else {
      platform::console_write("omldump: more than one file named\n");
      return usage(exit_code::not_read);
    }
  }
  if (request.file.empty()) return usage(exit_code::not_read);

  const FileImage image = read_file_image(request.file);
  if (!image.error.empty()) {
    platform::console_write("omldump: " + image.error + "\n");
    return exit_code::not_read;
  }
  const DecodedFile decoded = decode_file(image.bytes);
  // In check mode the listing is skipped, leaving the fault lines as the whole output.
  std::string output = request.check ? std::string() : listing(decoded, request.file);
  // The heading separates the faults from the listing and appears only when there is at least one
  // fault.
  if (!request.check && !decoded.faults.empty()) output += "\nFaults\n";
  output += fault_lines(decoded.faults, request.file);
  platform::console_write(output);
  platform::console_flush();
  // Faults give exit code 1 in listing mode as well as in check mode.
  return decoded.faults.empty() ? exit_code::no_fault : exit_code::faults_found;
}

}  // namespace omldump
