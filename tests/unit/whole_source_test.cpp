#include "compiler/whole_source.h"

#include "bound_module_records.h"
#include "compiler/context.h"
#include "compiler/description_lines.h"
#include "compiler_records.h"

using omlc_test::CompilerSourceTest;

namespace {

class WholeSource : public CompilerSourceTest {};

}  // namespace

TEST_F(WholeSource, DescriptionLinesSkipOneCharacterAfterTheDollar) {
  source::open_source(omlc_test::sources(), omlc_test::run_files(),
                      write("main.s", "$Xabc\n$ second line\r\n$\tthird"));
  compiler::compile_whole_source(cx);
  const compiler::DescriptionState& descriptions = cx.descriptions;
  EXPECT_EQ(descriptions.first_line, "abc");
  // Further lines: a 16-bit length, then the text.
  std::string records = std::string("\x0B\x00", 2) + "second line" + std::string("\x05\x00", 2) + "third";
  EXPECT_EQ(std::string(descriptions.further_lines.begin(), descriptions.further_lines.end()), records);
  // The "File: " line before it counts as open, so "Compiling..." starts a
  // line of its own and is left open for the progress dots.
  EXPECT_EQ(output(), "\nCompiling...");
}

TEST_F(WholeSource, FirstDescriptionLineIsCutToItsField) {
  source::open_source(omlc_test::sources(), omlc_test::run_files(),
                      write("main.s", "$ " + std::string(300, 'a') + "\n"));
  compiler::compile_whole_source(cx);
  EXPECT_EQ(cx.descriptions.first_line, std::string(256, 'a'));
}
