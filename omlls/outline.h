#pragma once
// The shape of a source as its lines show it: the blocks that begin with a
// keyword and close with their end word (proc … end, config … endconfig,
// if … endif, …), the names of the declarations among them, and what the
// editor's outline, folding and symbol search make of it with the names the
// check declared.
#include "driver/check.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace omlls {

struct Block {
  std::string keyword;  // lower case: "proc", "config", "if", …
  std::string name;     // the declared name; empty for statements and config
  int first_line = 0;   // from 0
  int last_line = 0;    // the line of its end word
  std::size_t name_byte = 0;
  bool is_declaration() const;
};

// Every block of the text, outer ones before the ones inside them. A block
// without its end word runs to the last line.
std::vector<Block> blocks_of(std::string_view text);

// The innermost declaration block around a line; nullptr outside them.
const Block* declaration_at(const std::vector<Block>& blocks, int line);

// Follows the string literals ("…" or '…') of a line character by
// character.
class StringTracker {
 public:
  // True for a character of a string literal, its quotes included.
  bool takes(char c) {
    if (quote_) {
      if (c == quote_) quote_ = 0;
      return true;
    }
    if (c != '"' && c != '\'') return false;
    quote_ = c;
    return true;
  }
  void end_line() { quote_ = 0; }

 private:
  char quote_ = 0;
};

// The line without a "//" comment, with the texts of string literals kept.
std::string_view code_part(std::string_view line);
// The text with its comments ("//" to the line end, "/*" to "*/", which do
// not nest) blanked out: their ASCII characters become blanks, so that
// every place keeps its line and column.
std::string without_comments(std::string_view text);

nlohmann::json folding_ranges(std::string_view text);
// The outline: the declarations of the file (number file_number in the
// check) with the parameters and locals of each body, the top-level
// variables and constants, and the key bindings ("<F9> …") at top level.
nlohmann::json document_symbols(std::string_view text, const driver::CheckResult& result, int file_number);
// The LSP symbol kind of a declared name.
int symbol_kind(const driver::DeclaredName& name);

}  // namespace omlls

namespace omlls {

// Where a name (any letter case) stands in a line as a whole word, outside
// string literals and comments: the bytes where each begins.
std::vector<std::size_t> occurrences_in_line(std::string_view line, std::string_view name);

}  // namespace omlls
