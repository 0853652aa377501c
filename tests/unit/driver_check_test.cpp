#include "driver/check.h"
#include "files/source_provider.h"
#include "source_test_support.h"
#include "test_support.h"

#include <algorithm>
#include <filesystem>
#include "compiler_records.h"

namespace {

// The unit tests keep their own list of every record up to compiler/; a
// record missing from it would leave a module unbound in those tests, so
// it must name the records a compilation holds, in any order.
template <typename T, typename... Records>
constexpr bool one_of = (std::is_same_v<T, Records> || ...);
template <typename A, typename B>
struct SameRecords;
template <typename... A, typename... B>
struct SameRecords<std::tuple<A...>, std::tuple<B...>> {
  static constexpr bool value = sizeof...(A) == sizeof...(B) && (one_of<A, B...> && ...) && (one_of<B, A...> && ...);
};
static_assert(SameRecords<driver::ModuleRecords::Values, omlc_test::CompilerRecordList::Values>::value,
              "tests/unit/compiler_records.h must list the records of driver::ModuleRecords");

class Check : public omlc_test::SourceTestOn<omlc_test::TestCompilation> {
 protected:
  // The names in the scratch folder: a check writes none.
  std::vector<std::string> folder() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path("")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

struct Brief {
  diagnostics::Severity severity;
  int number;
  std::string text;
  int file, line, column;
  bool operator==(const Brief&) const = default;
};

void PrintTo(const Brief& brief, std::ostream* out) {
  *out << static_cast<int>(brief.severity) << " " << brief.number << " \"" << brief.text << "\" " << brief.file << " ("
       << brief.line << "," << brief.column << ")";
}

std::vector<Brief> briefly(const driver::CheckResult& result) {
  std::vector<Brief> all;
  for (const auto& record : result.records)
    all.push_back({record.severity, record.number, record.text, record.position.file, record.position.line,
                   record.position.column});
  return all;
}

}  // namespace

// The editor's text is checked, not the file on disk, and nothing at all is
// written beside it: "break" outside a loop is error 208, shown 2208, at the
// "b" of line 2, column 3 after two blanks.
TEST_F(Check, ChecksTheEditorTextAndWritesNothing) {
  std::string main = write("main.s", "proc Main()\nend\n");
  compilation.memory.set(main, "proc Main()\n  break\nend\n");
  driver::CheckResult result = driver::check_source(main, {}, &compilation.memory);
  EXPECT_EQ(briefly(result), (std::vector<Brief>{{diagnostics::Severity::error, 2208,
                                                  "'Break' statement only allowed in loops", 0, 2, 3}}));
  EXPECT_EQ(folder(), std::vector<std::string>{"main.s"});
  EXPECT_EQ(result.source_files.at(0), main);
}

// A diagnostic in an include names the include (file 1) and the line of
// the main source's "#include" that leads to it; the globals of both come
// back with their places.
TEST_F(Check, IncludeDiagnosticsCarryTheirChain) {
  std::string include = write("inc.sh", "proc Helper()\n  counter = counter + 1\n  break\nend\n");
  std::string main = write("main.s", "integer counter\n#include \"" + include + "\"\nproc Main()\n  Helper()\nend\n");
  driver::CheckResult result = driver::check_source(main);
  ASSERT_EQ(result.records.size(), 1u);
  EXPECT_EQ(briefly(result)[0], (Brief{diagnostics::Severity::error, 2208, "'Break' statement only allowed in loops", 1,
                                       3, 3}));
  ASSERT_EQ(result.records[0].include_chain.size(), 1u);
  EXPECT_EQ(result.records[0].include_chain[0].file, 0);
  EXPECT_EQ(result.records[0].include_chain[0].line, 2);
  EXPECT_EQ(result.source_files, (std::vector<std::string>{main, include}));
  std::vector<std::string> names;
  for (const auto& declared : result.globals)
    if (declared.position.line > 0) names.push_back(declared.name + "@" + std::to_string(declared.position.file) + ":" +
                                                    std::to_string(declared.position.line));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Helper@1:1", "Main@0:3", "counter@0:1"}));
}

// Internal mode follows the ".si" extension: an internal command is known
// there and nowhere else. An interface (".ui") is checked as for burning in,
// and the editor is not touched: nothing appears beside the source.
TEST_F(Check, EveryKindOfSource) {
  const std::string body = "proc Main()\n  DisablePromptKeys()\nend\n";
  EXPECT_TRUE(driver::check_source(write("internal.si", body)).records.empty());
  EXPECT_FALSE(driver::check_source(write("ordinary.s", body)).records.empty());
  driver::CheckResult interface = driver::check_source(write("interface.ui", "proc Main()\n  Toggle(Insert)\nend\n"));
  EXPECT_TRUE(interface.records.empty());
  EXPECT_EQ(folder(), (std::vector<std::string>{"interface.ui", "internal.si", "ordinary.s"}));
}

// A fatal diagnostic ends the check with its record, as it ends a run.
TEST_F(Check, FatalDiagnosticEndsTheCheck) {
  driver::CheckResult result = driver::check_source(write("main.s", "proc Main()\n  x = 1\n  y = 2\nend\n"));
  ASSERT_EQ(result.records.size(), 1u);
  EXPECT_EQ(briefly(result)[0],
            (Brief{diagnostics::Severity::fatal, 2335, "Undefined symbol 'x' encountered", 0, 2, 3}));
}
