// Every OML example of the documentation compiles as it says it does, so the
// guide never drifts from the compiler. An example is a fenced block whose
// opening line is ```oml; the words after "oml" say how it is compiled and
// what it shows:
//   ui           compiled as an interface (guide.ui, with -s: the separate
//                files are written into the block's folder)
//   si           compiled in internal mode (guide.si)
//   expect=N,... the diagnostics numbered N (as printed: 1103, 2335) come,
//                every one of them and no other
//   file=NAME    not compiled itself: written as NAME beside every later
//                block of the same document, for #include
// Without expect= a block must compile without any diagnostic, notes
// included, and write its output. Each block is compiled in a folder of its
// own, which is the current directory of the run.
#include "e2e_support.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

enum class Mode { macro, interface, internal };

struct IncludeFile {
  std::string name;
  std::string text;
};

struct Block {
  std::string where;  // document and line of the opening fence: "language.md:12"
  std::vector<std::string> words;  // the fence line's words after "oml"
  std::string text;
};

struct Marker {
  Mode mode = Mode::macro;
  std::set<int> expected;
  std::string include_name;  // set: the block is an include file
};

struct Check {
  int blocks = 0;
  std::vector<std::string> failures;
};

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fenced blocks of a Markdown document whose info string begins with
// the word "oml". Fences of other languages are skipped whole, so that a
// "```oml" line inside them opens nothing.
std::vector<Block> oml_blocks(const std::string& markdown, const std::string& document, Check& check) {
  std::vector<Block> blocks;
  std::istringstream in(markdown);
  bool in_fence = false;
  bool is_oml = false;
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool fence = line.starts_with("```");
    if (!in_fence && fence) {
      std::vector<std::string> words = words_of(line.substr(3));
      in_fence = true;
      is_oml = !words.empty() && words.front() == "oml";
      if (is_oml) blocks.push_back({document + ":" + std::to_string(line_number), {words.begin() + 1, words.end()}, ""});
    } else if (in_fence && fence) {
      if (line.find_first_not_of("` ") != std::string::npos)
        check.failures.push_back(document + ":" + std::to_string(line_number) + ": a fence that closes a block has no words");
      in_fence = false;
    } else if (in_fence && is_oml) {
      blocks.back().text += line + "\n";
    }
  }
  if (in_fence && is_oml) {
    check.failures.push_back(blocks.back().where + ": the block is not closed");
    blocks.pop_back();
  }
  return blocks;
}

std::optional<Marker> marker_of(const Block& block, Check& check) {
  Marker marker;
  bool mode_given = false;
  for (const std::string& word : block.words) {
    if (word == "ui" || word == "si") {
      if (mode_given) check.failures.push_back(block.where + ": more than one of ui and si");
      mode_given = true;
      marker.mode = word == "ui" ? Mode::interface : Mode::internal;
    } else if (word.starts_with("expect=")) {
      std::istringstream numbers(word.substr(7));
      for (std::string number; std::getline(numbers, number, ',');) {
        if (number.size() != 4 || number.find_first_not_of("0123456789") != std::string::npos) {
          check.failures.push_back(block.where + ": '" + number + "' is no diagnostic number");
          return std::nullopt;
        }
        marker.expected.insert(std::stoi(number));
      }
    } else if (word.starts_with("file=") && word.size() > 5) {
      marker.include_name = word.substr(5);
    } else {
      check.failures.push_back(block.where + ": unknown word '" + word + "' after oml");
      return std::nullopt;
    }
  }
  return marker;
}

struct Diagnostic {
  int number;
  std::string line;
};

std::vector<Diagnostic> diagnostics_in(const std::string& console) {
  static const std::regex label("^(Note|Warning|Error) +([0-9]{4}) ");
  std::vector<Diagnostic> found;
  std::istringstream in(console);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, label)) found.push_back({std::stoi(match[2].str()), line});
  }
  return found;
}

// The exit code that the diagnostics give: 2 after an error, 1 after
// warnings only, 0 after notes only.
int exit_code_of(const std::set<int>& numbers) {
  if (std::any_of(numbers.begin(), numbers.end(), [](int n) { return n >= 2000; })) return 2;
  if (std::any_of(numbers.begin(), numbers.end(), [](int n) { return n >= 1000; })) return 1;
  return 0;
}

void write_text(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

void compile_block(const Block& block, const Marker& marker, const std::vector<IncludeFile>& includes,
                   Check& check) {
  omlc_test::ScratchDirectory folder;
  for (const IncludeFile& include : includes) write_text(folder.path() / include.name, include.text);
  const std::string source = marker.mode == Mode::interface ? "guide.ui"
                             : marker.mode == Mode::internal ? "guide.si"
                                                             : "guide.s";
  write_text(folder.path() / source, block.text);
  write_text(folder.path() / ".stdin", "");
  std::vector<std::string> arguments = {"omlc", "-q"};
  if (marker.mode == Mode::interface) arguments.push_back("-s");
  arguments.push_back(source);
  const omlc_e2e::RunResult result =
      omlc_e2e::run_in_directory(OMLC_PROGRAM, arguments, folder.path().string(), folder.at(".stdin"));

  std::set<int> printed;
  for (const Diagnostic& diagnostic : diagnostics_in(result.output)) {
    printed.insert(diagnostic.number);
    if (!marker.expected.contains(diagnostic.number))
      check.failures.push_back(block.where + ": unexpected diagnostic: " + diagnostic.line);
  }
  for (int number : marker.expected)
    if (!printed.contains(number))
      check.failures.push_back(block.where + ": diagnostic " + std::to_string(number) + " did not come");
  if (printed != marker.expected) return;

  const int expected_exit = exit_code_of(marker.expected);
  if (result.exit_code != expected_exit)
    check.failures.push_back(block.where + ": exit code " + std::to_string(result.exit_code) + ", not " +
                             std::to_string(expected_exit) + ":\n" + result.output);
  const bool written = marker.mode == Mode::interface
                           ? fs::exists(folder.path() / "orvui.dat") || fs::exists(folder.path() / "orvcfg.dat")
                           : fs::exists(folder.path() / "guide.mac");
  if (marker.expected.empty() && !written) check.failures.push_back(block.where + ": no output was written");
}

void check_document(const fs::path& file, const std::string& name, Check& check) {
  std::vector<IncludeFile> includes;
  for (const Block& block : oml_blocks(read_text(file), name, check)) {
    ++check.blocks;
    const std::optional<Marker> marker = marker_of(block, check);
    if (!marker) continue;
    if (!marker->include_name.empty())
      includes.push_back({marker->include_name, block.text});
    else
      compile_block(block, *marker, includes, check);
  }
}

// Every Markdown document under the folder, in name order.
Check check_documents(const fs::path& folder) {
  std::vector<fs::path> documents;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".md") documents.push_back(entry.path());
  std::sort(documents.begin(), documents.end());
  Check check;
  for (const fs::path& document : documents)
    check_document(document, document.lexically_relative(folder).generic_string(), check);
  return check;
}

std::string lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += text + "\n";
  return joined;
}

}  // namespace

TEST(DocumentationExamples, EveryOmlBlockCompilesAsItsWordsSay) {
  const Check check = check_documents(OMLC_DOCS);
  EXPECT_GT(check.blocks, 0) << "no ```oml block found under " << OMLC_DOCS;
  EXPECT_EQ(lines(check.failures), "");
}

// A document of blocks that go right and wrong: a clean block, an include
// file with the internal-mode block that includes it, an interface, an
// announced warning (Division by zero, 1103) come as announced; a block in
// another language is not compiled. Each fault is named at the line of its
// block's fence; a block left open is found when the whole document has
// been read, before any block is compiled.
TEST(DocumentationExamples, TheCheckFindsEveryKindOfFault) {
  const Check check = check_documents(fs::path(OMLC_E2E_DATA) / "documentation");
  EXPECT_EQ(check.blocks, 10);
  EXPECT_EQ(lines(check.failures),
            "faults.md:80: the block is not closed\n"
            // cont() is no procedure and no command: error 2335 at (2,3);
            // the 13-character label, the position padded to 12, the text.
            "faults.md:41: unexpected diagnostic: Error   2335  (2,3)      Undefined symbol 'cont' encountered\n"
            "faults.md:49: diagnostic 2335 did not come\n"
            // Beside the announced 1103, Helper is never used: note 1 at (1,6).
            "faults.md:56: unexpected diagnostic: Note    0001  (1,6)      'Helper' declared but never used\n"
            "faults.md:66: unknown word 'uii' after oml\n"
            "faults.md:69: '233' is no diagnostic number\n");
}
