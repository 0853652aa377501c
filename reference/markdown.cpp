/*
 * Implements the Markdown helpers: code spans fenced to fit their text, table lines with escaped
 * bars, joining of parts, and hexadecimal formatting.
 */
#include "reference/markdown.h"

#include <algorithm>

namespace reference {
namespace {

std::size_t longest_backquote_run(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (char c : text) {
    // A run restarts at any other character; "a``b`" gives 2, so `code()` fences it with three
    // backquotes.
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

std::string line_of(const std::vector<std::string>& cells) {
  std::string line = "|";
  for (const std::string& cell : cells) {
    std::string escaped;
    for (char c : cell) {
      // A backslash is put before each "|", so a bar inside a cell does not split the cell.
      if (c == '|') escaped += '\\';
      escaped += c;
    }
    line += " " + escaped + " |";
  }
  return line + "\n";
}

}  // namespace

std::string code(std::string_view text) {
  const std::string fence(longest_backquote_run(text) + 1, '`');
  const bool padded = !text.empty() && (text.front() == '`' || text.back() == '`');
  const std::string pad = padded ? " " : "";
  return fence + pad + std::string(text) + pad + fence;
}

std::string table_head(const std::vector<std::string>& columns) {
  // The rule line has one "---" per column, so the head and the rule always have the same number
  // of cells.
  return line_of(columns) + line_of(std::vector<std::string>(columns.size(), "---"));
}

std::string table_row(const std::vector<std::string>& cells) { return line_of(cells); }

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  // The separator is skipped while the text is still empty, so empty leading parts leave no
  // separator: {"", "a"} joined with ", " gives "a".
  for (const std::string& part : parts) text += (text.empty() ? "" : std::string(separator)) + part;
  return text;
}

std::string hexadecimal(std::uint32_t value, int digits) {
  static constexpr char hex_digits[] = "0123456789ABCDEF";
  std::string text;
  // The do-while writes at least one digit, so 0 gives "0x0". Zeros are then added on the left up
  // to `digits`, so 0x70 with 4 gives "0x0070".
  do {
    text.insert(text.begin(), hex_digits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return "0x" + text;
}

}  // namespace reference
