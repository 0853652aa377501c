#pragma once
// Runs the real program in a scratch directory and collects what a user
// would see: standard output, the exit code and the files left behind.
#include "unit/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace omlc_e2e {

// What the program writes on the console for a line end, on each system.
#if defined(_WIN32)
inline const std::string console_line_end = "\r\n";
#else
inline const std::string console_line_end = "\n";
#endif

struct RunResult {
  // Standard output with each console line end written as "\n". A line feed
  // that is not part of a console line end shows as "[bare line feed]", so
  // that no expectation matches it.
  std::string output;
  int exit_code = -1;
};

// The console text a test expects from the bytes a program wrote.
std::string console_text(const std::string& bytes);

// Starts the program in the directory with the argument vector (argument
// zero included), standard input read from input_path and standard output
// collected; waits for it to end.
RunResult run_in_directory(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory, const std::string& input_path);

// The program's fixed banner, as every run without -q begins.
inline const std::string banner =
    "OML Compiler V4.50.rc18 - 2024 Feb 16\n"
    "Compiles OML macro sources and editor interfaces\n"
    "\n";

// A byte string written as numbers, for expected file contents.
inline std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int value : values) out.push_back(static_cast<char>(value));
  return out;
}

// Little-endian fields of the files the compiler writes.
inline std::string word(int value) { return bytes({value & 0xFF, (value >> 8) & 0xFF}); }
inline std::string long_word(std::int32_t value) {
  return word(value & 0xFFFF) + word(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) >> 16));
}

// The compiled macro file of a source whose only public is the main
// record, without key tables or description: the 50-byte header, the
// publics table of 4 + 22 bytes and the code.
inline std::string macro_file(int main_address, const std::string& code) {
  std::string file = bytes({0xFF, 0xFF}) + "Tavix" + bytes({0x60, 0x30, 0x00});  // mark, signature, 0x3060, kind 0
  file += long_word(main_address) + long_word(-1) + long_word(-1) + long_word(-1);  // Main and three absent
  file += word(0) + long_word(0);                                                   // no key tables
  file += word(26) + long_word(0);                                                  // publics: 26 bytes at 0
  file += word(static_cast<int>(code.size())) + long_word(26);                      // code after them
  file += word(0) + long_word(0);                                                   // no description
  file += word(26) + word(1);                                                       // publics: size, one record
  // "++main++": length 8 + 12, Main's address, kind 1, eight zeros, the
  // name's length and the name.
  file += word(20) + word(main_address) + bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 8}) + "++main++";
  return file + code;
}

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

// A map file summary row: the 9-character label, 34 blanks, the total in 8
// columns.
inline std::string summary_row(const std::string& label, const std::string& total) {
  return label + blanks(34) + blanks(8 - total.size()) + total + "\r\n";
}

// A map file's line for a compiled unit: the 9-character label, a blank
// where public units have "*", the name padded to 32 characters, then the
// code and stack numbers right-aligned in 8 columns each.
inline std::string map_line(const std::string& label, const std::string& name, const std::string& code,
                            const std::string& stack = "0") {
  return label + " " + name + blanks(32 - name.size()) + blanks(8 - code.size()) + code + blanks(8 - stack.size()) +
         stack + "\r\n";
}

// A source that ends the compilation: the progress dots printed before it
// stops, and its diagnostics.
struct FatalCase {
  const char* data;  // a data file, without its extension .s
  const char* dots;
  const char* diagnostics;
};

class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs omlc with the arguments in the scratch directory; standard input
  // holds input_text, standard output is a pipe (not a console).
  RunResult run(const std::vector<std::string>& arguments, const std::string& input_text = "");
#if !defined(_WIN32)
  // Starts omlc with the arguments in the scratch directory, standard
  // output going to the null device, and returns its process id at once:
  // for tests that signal a compilation while it runs.
  int start(const std::vector<std::string>& arguments);
#endif
  // The same for another program built beside omlc.
  RunResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input_text = "");

  // What a compilation of source.s (or another extension) with -q prints:
  // the "File: " line, "Compiling..." with its progress dots, the
  // diagnostics, and the output line when source.mac was written.
  std::string console(const std::string& dots, const std::string& diagnostics, bool written,
                      const std::string& extension = ".s") const;

  // Compiles each case's data file (folder/data.s) as source.s over a stale
  // source.mac: the console shows the dots and diagnostics, the exit code is
  // 2, and neither source.mac nor a map file is left.
  void expect_fatal_cases(const std::string& folder, std::initializer_list<FatalCase> cases);

  void write_file(const std::string& name, const std::string& content);
  // Copies a data file from the test data folder.
  void copy_data(const std::string& data_name, const std::string& as_name = "");
  bool exists(const std::string& name) const;
  std::string read_file(const std::string& name) const;
  // A name inside the scratch directory, written with "/" between folders,
  // in the system's own form.
  std::string path(const std::string& name) const { return scratch_.at(name); }
  std::string dir() const { return scratch_.path().string(); }

 private:
  omlc_test::ScratchDirectory scratch_;
};

// Compiles data files of one folder under the name source.s, quietly, and
// gives the console text such a compilation prints.
class SourceCompilation : public ScratchDirectory {
 protected:
  explicit SourceCompilation(std::string folder) : folder_(std::move(folder)) {}

  RunResult compile(const std::string& data, const std::vector<std::string>& options = {}) {
    copy_data(folder_ + "/" + data + ".s", "source.s");
    std::vector<std::string> arguments = {"-q"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back("source.s");
    return run(arguments);
  }
  // The "File: " line, "Compiling..." with the progress dots, the
  // diagnostics and, when it was written, the compiled macro file's line.
  std::string console(const std::string& dots, const std::string& diagnostics, bool written) {
    std::string text = "\nFile: " + path("source.s") + "\nCompiling..." + dots + "\n" + diagnostics;
    if (written) text += "Writing output to file '" + path("source.mac") + "'\n";
    return text;
  }

 private:
  std::string folder_;
};

}  // namespace omlc_e2e
