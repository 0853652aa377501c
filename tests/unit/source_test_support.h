#pragma once
// Source files for unit tests: a scratch folder per test, files written into
// it, and the tokens a source gives.
#include "diagnostics/console.h"
#include "files/termination.h"
#include "source/lexer.h"
#include "source/source_reader.h"
#include "scratch_directory.h"
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace omlc_test {

// What a test compares of a token.
struct Lexeme {
  int code;
  std::string text;
  int line;
  int column;
  bool operator==(const Lexeme&) const = default;
};

inline void PrintTo(const Lexeme& lexeme, std::ostream* out) {
  *out << "{" << lexeme.code << ", \"" << lexeme.text << "\", " << lexeme.line << ", " << lexeme.column << "}";
}

class SourceTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    diagnostics::console_state().quiet = true;
    ASSERT_FALSE(scratch_.path().empty());
    directory_ = scratch_.path();
  }

  // Writes the file into the scratch folder and returns its full path.
  std::string write(const std::string& name, const std::string& content) {
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
  }
  // A name in the scratch folder, "/" between its folders, in the system's
  // own form.
  std::string path(const std::string& name) const { return (directory_ / name).make_preferred().string(); }

  // Opens the content as the main source and reads its first token.
  void open_main(const std::string& content, const std::string& name = "main.s") {
    source::open_source(write(name, content));
    source::next_token();
  }

  static Lexeme lexeme_of(const source::Token& token) { return {token.code, token.text, token.line, token.column}; }
  static Lexeme current() { return lexeme_of(source::current_token()); }

  // Every token up to and including the end of input.
  std::vector<Lexeme> lexemes_of(const std::string& content) {
    open_main(content);
    std::vector<Lexeme> all = {current()};
    while (all.back().code != source::token_code::end_of_input) {
      source::next_token();
      all.push_back(current());
    }
    return all;
  }

  // A clean process state within one test, for one more fatal case.
  void fresh_run(const files::Options& options = {}) {
    compilation.restart(options);
    diagnostics::console_state().quiet = true;
  }

 private:
  ScratchDirectory scratch_;
  std::filesystem::path directory_;
};

}  // namespace omlc_test
