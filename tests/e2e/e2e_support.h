#pragma once
// Runs the real program in a scratch directory and collects what a user
// would see: standard output, the exit code and the files left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace omlc_e2e {

struct RunResult {
  std::string output;
  int exit_code = -1;
};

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

class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs omlc with the arguments in the scratch directory; standard input
  // holds input_text, standard output is a pipe (not a console).
  RunResult run(const std::vector<std::string>& arguments, const std::string& input_text = "");
  // The same for another program built beside omlc.
  RunResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input_text = "");

  void write_file(const std::string& name, const std::string& content);
  // Copies a data file from the test data folder.
  void copy_data(const std::string& data_name, const std::string& as_name = "");
  bool exists(const std::string& name) const;
  std::string read_file(const std::string& name) const;
  std::string path(const std::string& name) const { return (directory_ / name).string(); }
  std::string dir() const { return directory_.string(); }

 private:
  std::filesystem::path directory_;
};

}  // namespace omlc_e2e
