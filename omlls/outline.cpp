/*
 * Finds the block structure of a source from the leading keyword of each line, once comments are
 * blanked, and turns it into folding ranges and the document outline. blocks_of keeps a stack of
 * open blocks in a single pass over the lines, and declaration_at then tells which declaration
 * body a line belongs to. document_symbols joins those blocks with the names the check declared
 * and with key binding lines found outside any declaration. StringTracker runs alongside every
 * scan so that quotes and comment marks inside string literals are not taken as code, and
 * positions leave as UTF-16 units through utf16_units.
 */
#include "omlls/outline.h"

#include "omlls/hover.h"
#include "omlls/text_document.h"
#include "vocabulary/letter_case.h"

#include <algorithm>
#include <array>
#include <optional>

namespace omlls {
namespace {

using nlohmann::json;

struct Pair {
  std::string_view opener;
  std::string_view closer;
  bool declaration;
  int kind;  // the outline's symbol kind of a declaration
};

// Each opener maps to the one word that closes it; several openers share "end", and "repeat" is
// closed by "until". Only the declaration rows carry a symbol kind: statement rows fold but are
// not listed in the outline.
constexpr std::array<Pair, 15> pairs = {{
    {"proc", "end", true, 12},     {"keydef", "end", true, 20},  {"cmdmap", "end", true, 19},
    {"menu", "end", true, 19},     {"menubar", "end", true, 19}, {"helpdef", "end", true, 15},
    {"datadef", "end", true, 23},  {"config", "endconfig", true, 3},
    {"if", "endif", false, 0},     {"while", "endwhile", false, 0}, {"loop", "endloop", false, 0},
    {"for", "endfor", false, 0},   {"case", "endcase", false, 0},   {"do", "enddo", false, 0},
    {"repeat", "until", false, 0},
}};

// Linear search; nullptr when the word opens nothing, which is also how blocks_of tells a possible
// closer from an opener.
const Pair* pair_opened_by(std::string_view word) {
  for (const Pair& pair : pairs)
    if (pair.opener == word) return &pair;
  return nullptr;
}

// ASCII only, so any byte of a UTF-8 character ends a word.
bool is_word_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The word at a byte of the line after blanks, in lower case, and where it
// ends.
struct LineWord {
  std::string lower;
  std::size_t start = 0;
  std::size_t end = 0;
};

LineWord word_from(std::string_view line, std::size_t from) {
  LineWord word;
  // find_first_not_of gives npos on a line of blanks, and clamping it to the size yields an empty
  // word. If the first non-blank is not a word character, start equals end and the word is empty
  // too. For "  Proc Foo(" from 0: start 2, end 6, lower "proc".
  word.start = std::min(line.find_first_not_of(" \t", from), line.size());
  word.end = word.start;
  while (word.end < line.size() && is_word_character(line[word.end])) ++word.end;
  for (char c : line.substr(word.start, word.end - word.start)) word.lower += vocabulary::to_lower(c);
  return word;
}

// The keyword that opens or closes a block on this line, past "public" and
// "protected"; a "forward" declaration has no body.
LineWord leading_keyword(std::string_view line) {
  LineWord word = word_from(line, 0);
  while (word.lower == "public" || word.lower == "protected") word = word_from(line, word.end);
  return word;
}

int kind_of_keyword(std::string_view keyword) {
  const Pair* pair = pair_opened_by(keyword);
  // 13 for any word not in the table.
  return pair ? pair->kind : 13;
}

json whole_lines(std::string_view text, int first, int last) {
  std::string_view end_line = line_of(text, last);
  // Runs from column 0 of the first line to past the last character of the last one, in UTF-16
  // units.
  return {{"start", {{"line", first}, {"character", 0}}},
          {"end", {{"line", last}, {"character", utf16_units(end_line, end_line.size())}}}};
}

json span_on(std::string_view text, int line, std::size_t from, std::size_t to) {
  std::string_view line_text = line_of(text, line);
  return {{"start", {{"line", line}, {"character", utf16_units(line_text, from)}}},
          {"end", {{"line", line}, {"character", utf16_units(line_text, to)}}}};
}

json symbol(std::string name, std::string detail, int kind, json range, json selection) {
  // An empty name becomes "?"; children starts as an empty array so that document_symbols can
  // append locals to it.
  return {{"name", name.empty() ? std::string("?") : name}, {"detail", std::move(detail)}, {"kind", kind},
          {"range", std::move(range)}, {"selectionRange", std::move(selection)}, {"children", json::array()}};
}

json symbol_of_name(std::string_view text, const driver::DeclaredName& name, std::string detail) {
  int line = name.position.line - 1;
  // Positions count from 1; the column is clamped at 0 before the cast so that a column of 0
  // cannot wrap the unsigned byte offset.
  std::size_t byte = static_cast<std::size_t>(std::max(name.position.column - 1, 0));
  json at = span_on(text, line, byte, byte + name.name.size());
  return symbol(name.name, std::move(detail), symbol_kind(name), at, at);
}

std::string detail_of(const driver::DeclaredName& name) {
  std::string detail = type_name(name.type);
  if (name.flags & symbols::flag::constant) detail = "constant " + detail;
  return detail;
}

// "<Ctrl K><Ctrl W> WideTabs()": the keys up to the blank after the last
// ">" that belongs to them.
std::optional<json> key_binding(std::string_view text, int line) {
  // The comment is cut first so that a "//" after the command does not end up in the detail.
  std::string_view code = code_part(line_of(text, line));
  std::size_t start = code.find_first_not_of(" \t");
  if (start == std::string_view::npos || code[start] != '<') return std::nullopt;
  std::size_t keys_end = start;
  // Consumes "<…>" groups that follow each other directly: "<F9><F10> Run()" gives the keys
  // "<F9><F10>" and the detail "Run()", while in "<a> <b> X" the blank ends the keys at "<a>". A
  // "<" without its ">" means the line is no binding.
  while (keys_end < code.size() && code[keys_end] == '<') {
    std::size_t close = code.find('>', keys_end + 1);
    if (close == std::string_view::npos) return std::nullopt;
    keys_end = close + 1;
  }
  std::string_view command = code.substr(keys_end);
  std::size_t first = command.find_first_not_of(" \t");
  std::size_t last = command.find_last_not_of(" \t");
  // The command is trimmed of blanks at both ends; a line of keys alone gets an empty detail.
  std::string detail = first == std::string_view::npos ? std::string() : std::string(command.substr(first, last - first + 1));
  return symbol(std::string(code.substr(start, keys_end - start)), detail, 20, whole_lines(text, line, line),
                span_on(text, line, start, keys_end));
}

}  // namespace

bool Block::is_declaration() const {
  const Pair* pair = pair_opened_by(keyword);
  return pair && pair->declaration;
}

std::string_view code_part(std::string_view line) {
  StringTracker strings;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (!strings.takes(line[i]) && line[i] == '/' && i + 1 < line.size() && line[i + 1] == '/') return line.substr(0, i);
  return line;
}

std::string without_comments(std::string_view text) {
  std::string code(text);
  StringTracker strings;
  enum { none, line, block } comment = none;
  for (std::size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    // A newline is never blanked, so the line count holds; it also ends a line comment and any
    // string left unclosed on that line.
    if (c == '\n') {
      strings.end_line();
      if (comment == line) comment = none;
      continue;
    }
    if (comment == block && c == '*' && i + 1 < code.size() && code[i + 1] == '/') {
      code[i] = code[i + 1] = ' ';
      ++i;
      comment = none;
      continue;
    }
    if (comment != none) {
      // Bytes from 0x80 up stay in place so that no multibyte UTF-8 character is split into blanks
      // and stray bytes, and its UTF-16 width is unchanged.
      if (static_cast<unsigned char>(c) < 0x80) code[i] = ' ';
      continue;
    }
    // Inside a comment the tracker is not fed, so quotes in comments never open a string.
    if (!strings.takes(c) && c == '/' && i + 1 < code.size() && (code[i + 1] == '/' || code[i + 1] == '*')) {
      comment = code[i + 1] == '/' ? line : block;
      code[i] = code[i + 1] = ' ';
      ++i;
    }
  }
  return code;
}

std::vector<Block> blocks_of(std::string_view original) {
  std::string code_text = without_comments(original);
  std::string_view text = code_text;
  std::vector<Block> blocks;
  std::vector<std::size_t> open;  // indexes of the blocks not yet closed
  // One more line than newlines: the last line counts even without a trailing newline, and a
  // trailing newline adds an empty last line.
  int line_count = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (int line = 0; line < line_count; ++line) {
    std::string_view code = code_part(line_of(text, line));
    LineWord word = leading_keyword(code);
    // Only the first word of a line can open or close a block, so at most one block starts on a
    // line; a forward declaration is skipped because no end word follows it.
    if (word.lower.empty() || word.lower == "forward") continue;
    if (const Pair* pair = pair_opened_by(word.lower)) {
      // last_line starts at the text's final line, so a block that is never closed runs to the
      // end.
      Block block{word.lower, {}, line, line_count - 1, 0};
      // Declarations other than config are named by the word after the keyword; config and the
      // statements point their selection at the keyword itself.
      if (pair->declaration && word.lower != "config") {
        LineWord name = word_from(code, word.end);
        block.name = std::string(code.substr(name.start, name.end - name.start));
        block.name_byte = name.start;
      } else {
        block.name_byte = word.start;
      }
      open.push_back(blocks.size());
      blocks.push_back(std::move(block));
      continue;
    }
    // A closer ends its own block and whatever was left open inside it.
    auto match = std::find_if(open.rbegin(), open.rend(), [&](std::size_t index) {
      return pair_opened_by(blocks[index].keyword)->closer == word.lower;
    });
    if (match == open.rend()) continue;
    for (auto inner = open.rbegin(); inner != match; ++inner) blocks[*inner].last_line = line;
    blocks[*match].last_line = line;
    // std::next(match).base() is the forward iterator to the matched entry, so it and everything
    // opened after it leave the stack.
    open.erase(std::next(match).base(), open.end());
  }
  return blocks;
}

const Block* declaration_at(const std::vector<Block>& blocks, int line) {
  const Block* found = nullptr;
  for (const Block& block : blocks)
    if (block.is_declaration() && block.first_line <= line && line <= block.last_line) found = &block;
  return found;
}

json folding_ranges(std::string_view text) {
  json ranges = json::array();
  for (const Block& block : blocks_of(text))
    if (block.last_line - 1 > block.first_line)
      ranges.push_back({{"startLine", block.first_line}, {"endLine", block.last_line - 1}, {"kind", "region"}});
  return ranges;
}

int symbol_kind(const driver::DeclaredName& name) {
  switch (name.kind) {
    case symbols::Kind::procedure: return 12;
    case symbols::Kind::key_definition: return 20;
    case symbols::Kind::command_map: return 19;
    case symbols::Kind::menu: return 19;
    case symbols::Kind::help_definition: return 15;
    case symbols::Kind::data_definition: return 23;
    case symbols::Kind::label: return 20;
    // Any other kind gets 14 when flagged constant, else 13.
    default: return name.flags & symbols::flag::constant ? 14 : 13;
  }
}

json document_symbols(std::string_view text, const driver::CheckResult& result, int file_number) {
  std::vector<std::pair<int, json>> by_line;
  std::vector<Block> blocks = blocks_of(text);
  for (const Block& block : blocks) {
    if (!block.is_declaration()) continue;
    // A config block has no name, so its keyword names it and its selection covers the keyword.
    std::size_t name_end = block.name_byte + (block.name.empty() ? block.keyword.size() : block.name.size());
    json entry = symbol(block.name.empty() ? block.keyword : block.name, block.keyword, kind_of_keyword(block.keyword),
                        whole_lines(text, block.first_line, block.last_line),
                        span_on(text, block.first_line, block.name_byte, name_end));
    // Locals are matched by line alone: each local of this file whose line lies inside the block
    // becomes a child, and one on the head line is marked as a parameter.
    for (const driver::DeclaredName& local : result.locals) {
      int line = local.position.line - 1;
      if (local.position.file != file_number || line < block.first_line || line > block.last_line) continue;
      std::string detail = detail_of(local) + (line == block.first_line ? " parameter" : "");
      entry["children"].push_back(symbol_of_name(text, local, detail));
    }
    by_line.emplace_back(block.first_line, std::move(entry));
  }
  for (const driver::DeclaredName& global : result.globals) {
    int line = global.position.line - 1;
    // Only variables of this file with a positive line and outside every declaration block get a
    // top-level entry.
    if (global.position.file != file_number || global.position.line <= 0 || global.kind != symbols::Kind::variable ||
        declaration_at(blocks, line))
      continue;
    by_line.emplace_back(line, symbol_of_name(text, global, detail_of(global)));
  }
  // Key bindings are looked for in the comment-free text, whose lines and columns match the
  // original.
  std::string code = without_comments(text);
  int line_count = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (int line = 0; line < line_count; ++line)
    if (!declaration_at(blocks, line))
      if (auto binding = key_binding(code, line)) by_line.emplace_back(line, std::move(*binding));
  // stable_sort keeps entries of the same line in the order they were added: blocks, then
  // variables, then key bindings.
  std::stable_sort(by_line.begin(), by_line.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  json symbols = json::array();
  for (auto& [line, entry] : by_line) symbols.push_back(std::move(entry));
  return symbols;
}

}  // namespace omlls

namespace omlls {

std::vector<std::size_t> occurrences_in_line(std::string_view line, std::string_view name) {
  std::vector<std::size_t> found;
  // Comments are cut first and the tracker skips the characters of literals, so only words of code
  // are compared.
  std::string_view code = code_part(line);
  StringTracker strings;
  for (std::size_t i = 0; i < code.size();) {
    char c = code[i];
    if (strings.takes(c)) {
      ++i;
    } else if (is_word_character(c)) {
      std::size_t end = i;
      while (end < code.size() && is_word_character(code[end])) ++end;
      std::string_view word = code.substr(i, end - i);
      // Whole words only, since the scan jumps from word end to word end, so "Foo" is not found
      // inside "FooBar"; letter case is ignored. For the line foo(FOO, "foo") and the name "Foo"
      // the result is {0, 4}.
      bool same = word.size() == name.size() &&
                  std::equal(word.begin(), word.end(), name.begin(), [](char a, char b) {
                    return vocabulary::to_lower(a) == vocabulary::to_lower(b);
                  });
      if (same) found.push_back(i);
      i = end;
    } else {
      ++i;
    }
  }
  return found;
}

}  // namespace omlls
