#pragma once
// The keywords of the language with their token codes, looked up without
// regard to letter case through a perfect hash laid out at compile time;
// "defined", a keyword only for a while, through the run's table.
#include "symbols/hash.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace source {

struct KeywordRow {
  std::string_view name;
  int code;
};

inline constexpr std::size_t keyword_count = 66;

// Ordered by name length, then alphabetically.
const std::array<KeywordRow, keyword_count>& keyword_rows();

struct KeywordTableState {
  std::unique_ptr<symbols::hash::Table> table;
};

// Builds the table on first use.
KeywordTableState& keyword_table_state();
// Starts the table afresh, without the words added for a while.
void reset_keyword_table();

// The token code of a keyword written in any letter case; none for any other
// word.
std::optional<int> keyword_code(std::string_view word);
// The same for a word whose hash the lexer made as it read it.
std::optional<int> keyword_code(std::string_view word, std::uint32_t hash);
// The name of the keyword with that code (also "defined"); none for a code
// that belongs to no keyword.
std::optional<std::string_view> keyword_name(int code);

// "defined" is a keyword only while the preprocessor evaluates a condition.
void add_defined_keyword();
void remove_defined_keyword();

}  // namespace source
