#include "files/file_search.h"
#include "bound_module_records.h"
#include "files/source_provider.h"
#include "source/source_files.h"
#include "source_test_support.h"

using namespace source;
using omlc_test::Lexeme;
using omlc_test::SourceTest;
using omlc_test::tokens;
using omlc_test::sources;
using omlc_test::run_files;
using omlc_test::source_provider;
namespace tc = source::token_code;

namespace {

class SourceProvider : public SourceTest {
 protected:
  void open_main_from(const std::string& name) {
    open_source(sources(), run_files(), name);
    next_token(tokens());
  }
  std::vector<Lexeme> rest() {
    std::vector<Lexeme> all = {current()};
    while (all.back().code != tc::end_of_input) {
      next_token(tokens());
      all.push_back(current());
    }
    return all;
  }
};

}  // namespace

// The editor's text is read in place of the file on disk, and an include
// that exists only in the editor is found and read too, as the preprocessor
// opens it after the name: "c" on line 3 of the include, then "b" where the
// main text left off.
TEST_F(SourceProvider, EditorTextStandsForTheFile) {
  std::string main = write("main.s", "ondisk");
  compilation.memory.set(main, "a b");
  compilation.memory.set(path("inc.sh"), "\n\nc");
  open_main_from(main);
  EXPECT_EQ(current(), (Lexeme{tc::identifier, "a", 1, 1}));
  EXPECT_TRUE(files::file_exists(source_provider(), path("inc.sh")));
  open_source(sources(), run_files(), path("inc.sh"));
  next_token(tokens());
  EXPECT_EQ(rest(), (std::vector<Lexeme>{{tc::identifier, "c", 3, 1},
                                         {tc::identifier, "b", 1, 3},
                                         {tc::end_of_input, "", 1, 4}}));
}

// A text longer than one read block arrives whole; a removed text gives
// the file on disk back.
TEST_F(SourceProvider, LongTextAndRemoval) {
  std::string main = write("main.s", "disk");
  compilation.memory.set(main, std::string(5000, ' ') + "far");
  compilation.memory.remove(path("other.s"));
  open_main_from(main);
  EXPECT_EQ(rest(), (std::vector<Lexeme>{{tc::identifier, "far", 1, 5001}, {tc::end_of_input, "", 1, 5004}}));
  fresh_run();
  compilation.memory.remove(main);
  EXPECT_EQ(files::memory_source(source_provider(), main), nullptr);
  open_main_from(main);
  EXPECT_EQ(current(), (Lexeme{tc::identifier, "disk", 1, 1}));
}
