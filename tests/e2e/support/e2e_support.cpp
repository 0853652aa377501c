/*
 * Provides the fixture's helpers for running the compiler and checking what it leaves behind. Each
 * run writes the input text to a temporary .stdin file, puts the program's file name first in the
 * argument vector, runs it in the scratch directory and then deletes that file. Expected console
 * text is built to match output normalised by console_text.
 */
#include "e2e_support.h"

namespace omlc_e2e {

// Walks the bytes once, turning each console line end into "\n". On Windows, "a\r\nb\n" becomes
// "a\nb[bare line feed]".
std::string console_text(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes.compare(i, console_line_end.size(), console_line_end) == 0) {
      text += '\n';
      i += console_line_end.size();
    } else {
      text += bytes[i] == '\n' ? std::string("[bare line feed]") : std::string(1, bytes[i]);
      ++i;
    }
  }
  return text;
}

void ScratchDirectory::SetUp() { ASSERT_FALSE(scratch_.path().empty()); }

void ScratchDirectory::TearDown() {}

RunResult ScratchDirectory::run(const std::vector<std::string>& arguments, const std::string& input_text) {
  return run_program(OMLC_PROGRAM, arguments, input_text);
}

RunResult ScratchDirectory::run_program(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& input_text) {
  std::string input_path = path(".stdin");
  { std::ofstream(input_path, std::ios::binary) << input_text; }
  std::vector<std::string> argv = {std::filesystem::path(program).filename().string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  RunResult result = run_in_directory(program, argv, dir(), input_path);
  std::filesystem::remove(input_path);
  return result;
}

std::string ScratchDirectory::console(const std::string& dots, const std::string& diagnostics, bool written,
                                      const std::string& extension) const {
  std::string text = "\nFile: " + path("source" + extension) + "\nCompiling..." + dots + "\n" + diagnostics;
  if (written) text += "Writing output to file '" + path("source.mac") + "'\n";
  return text;
}

void ScratchDirectory::expect_fatal_cases(const std::string& folder, std::initializer_list<FatalCase> cases) {
  for (const FatalCase& c : cases) {
    // Writing "stale" first means the absence check shows that a failed compile removes the old
    // output, not merely that none existed.
    write_file("source.mac", "stale");
    copy_data(folder + "/" + c.data + ".s", "source.s");
    const RunResult result = run({"-q", "-m", "source.s"});
    EXPECT_EQ(result.output, console(c.dots, c.diagnostics, false)) << c.data;
    EXPECT_EQ(result.exit_code, 2) << c.data;
    EXPECT_FALSE(exists("source.mac")) << c.data;
    EXPECT_FALSE(exists("source.map")) << c.data;
  }
}

void ScratchDirectory::write_file(const std::string& name, const std::string& content) {
  // Creates any parent folders, so names such as "sub/x" can be written.
  std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
  std::ofstream(path(name), std::ios::binary) << content;
}

void ScratchDirectory::copy_data(const std::string& data_name, const std::string& as_name) {
  // An empty as_name keeps the data file's relative name. An existing file is overwritten.
  std::filesystem::copy_file(std::filesystem::path(OMLC_E2E_DATA) / data_name,
                             path(as_name.empty() ? data_name : as_name),
                             std::filesystem::copy_options::overwrite_existing);
}

bool ScratchDirectory::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

std::string ScratchDirectory::read_file(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace omlc_e2e
