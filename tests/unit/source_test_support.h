#pragma once
// Source files for unit tests: a scratch folder per test, files written into
// it, and the tokens a source gives; for the tests of source/, only the
// records of the modules up to it.
#include "bound_module_records.h"
#include "bound_records.h"
#include "captured_run.h"
#include "compiler/context.h"
#include "diagnostics/console.h"
#include "files/source_provider.h"
#include "source/keyword_table.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/source_files.h"
#include "source/source_reader.h"
#include "scratch_directory.h"
#include "symbols/publics.h"
#include "symbols/symbol_table.h"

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

using SourceRecordList =
    ReportingRecords::With<symbols::SymbolTableState, symbols::PublicsState, source::SourceState>;

// The records of the modules up to source/ (and of any above it that the
// list adds), started as a compilation starts them: diagnostics placed by
// the source's positions, the predefined symbols entered.
template <typename List>
class SourceRecordsOf : public List::Bound {
 public:
  SourceRecordsOf() { start(); }
  void restart(const files::Options& options = {}) {
    List::Bound::restart(options);
    start();
  }

  files::MemorySources memory;

 private:
  void start() {
    this->template record<files::SourceProvider>().memory = &memory;
    source::connect_diagnostics();
    symbols::enter_predefined_symbols(this->template record<symbols::SymbolTableState>());
  }
};

// Without the compiler, a directive that needs it (#if, #define) has none
// to hand its expression to.
using SourceRecords = SourceRecordsOf<SourceRecordList>;

// On the records of the modules up to source/, or on a compilation that
// holds more of them.
template <typename Compilation>
class SourceTestOn : public CapturedRunTest<Compilation> {
 protected:
  void SetUp() override {
    CapturedRunTest<Compilation>::SetUp();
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
    source::open_source(omlc_test::sources(), omlc_test::run_files(), write(name, content));
    source::next_token(omlc_test::tokens());
  }

  static Lexeme lexeme_of(const source::Token& token) { return {token.code, token.text, token.line, token.column}; }
  static Lexeme current() { return lexeme_of(source::current_token(omlc_test::tokens())); }

  // Every token up to and including the end of input.
  std::vector<Lexeme> lexemes_of(const std::string& content) {
    open_main(content);
    std::vector<Lexeme> all = {current()};
    while (all.back().code != source::token_code::end_of_input) {
      source::next_token(omlc_test::tokens());
      all.push_back(current());
    }
    return all;
  }

  // A clean process state within one test, for one more fatal case.
  void fresh_run(const files::Options& options = {}) {
    this->compilation.restart(options);
    diagnostics::console_state().quiet = true;
  }

 private:
  ScratchDirectory scratch_;
  std::filesystem::path directory_;
};

using SourceTest = SourceTestOn<SourceRecords>;

}  // namespace omlc_test
