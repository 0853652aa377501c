/*
 * Tests how an include file name is read from the token stream. A quoted string is taken as
 * written, while a string in brackets is joined to the folder of the main source. The tests check
 * which token is current afterwards and the errors for bad forms. The fixture names the main
 * source and writes inc.s holding the single token "in"; its helper reads the name, opens that
 * file and collects tokens up to the end of input.
 */
#include "files/file_names.h"
#include "bound_module_records.h"
#include "source/include_name.h"
#include "source_test_support.h"

using namespace source;
using omlc_test::Lexeme;
using omlc_test::SourceTest;
using omlc_test::tokens;
using omlc_test::sources;
using omlc_test::run_files;
using omlc_test::file_names;
namespace tc = source::token_code;

namespace {

class IncludeName : public SourceTest {
 protected:
  void SetUp() override {
    // The main source name must be set before any bracketed name is read, because brackets take
    // its folder.
    SourceTest::SetUp();
    file_names().source = path("main.s");
    write("inc.s", "in");
  }
  // Reads the name, opens it as the directive does and gives the tokens
  // that follow.
  std::vector<std::string> texts_after_including(const std::string& source_text) {
    open_main(source_text);
    std::string name = read_include_file_name(tokens(), file_names());
    open_source(sources(), run_files(), name);
    std::vector<std::string> texts;
    // next_token comes first because reading the name leaves the current token on the string or
    // the "]", as the tests below check.
    for (next_token(tokens()); current_token(tokens()).code != tc::end_of_input; next_token(tokens()))
      texts.push_back(current_token(tokens()).text);
    return texts;
  }
};

}  // namespace

// The including file resumes exactly after the name: after the string, or
// after the "]".
TEST_F(IncludeName, IncludedFileComesRightAfterTheName) {
  EXPECT_EQ(texts_after_including("\"" + path("inc.s") + "\" after"), (std::vector<std::string>{"in", "after"}));
  // A new run starts here, so the main source name is set again before the bracketed case.
  fresh_run();
  file_names().source = path("main.s");
  EXPECT_EQ(texts_after_including("[ \"inc.s\" ]\nafter"), (std::vector<std::string>{"in", "after"}));
}

TEST_F(IncludeName, PlainStringIsTakenAsWritten) {
  open_main("'sub/x.s' y");
  EXPECT_EQ(read_include_file_name(tokens(), file_names()), "sub/x.s");
  EXPECT_EQ(current_token(tokens()).code, tc::string_literal);
}

TEST_F(IncludeName, BracketsNameAFileInTheMainSourcesDirectory) {
  open_main("[\"lib/x.s\"] y");
  // The folder of main.s, then the text.
  EXPECT_EQ(read_include_file_name(tokens(), file_names()), path("") + "lib/x.s");
  EXPECT_EQ(current_token(tokens()).code, tc::right_bracket);
}

TEST_F(IncludeName, BadNames) {
  struct Case {
    std::string source;
    std::string line;
  };
  for (const Case& row : {Case{"x", "Error   2322  (1,1)      filename expected"},
                          Case{"[x]", "Error   2322  (1,2)      filename expected"},
                          Case{"[\"x.s\" y", "Error   2336  (1,8)      ']' expected"}}) {
    // Each row gets a fresh run so that output() holds only that row's error line. The column is
    // where the bad token starts: in "[\"x.s\" y", y is the 8th character.
    fresh_run();
    open_main(row.source);
    EXPECT_EQ(exit_code_of([] { read_include_file_name(tokens(), file_names()); }), 2) << row.source;
    EXPECT_EQ(output(), row.line + "\n");
  }
}
