#pragma once
// The keywords of the language with their token codes, looked up without
// regard to letter case through a perfect hash laid out at compile time;
// "defined", a keyword only for a while, through the run's table.
#include "source/source_state.h"

#include <array>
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


// Whether the word is one of the 66 keywords, in any letter case; for
// callers outside a compilation, which have no table.
bool is_keyword(std::string_view word);

// The token code of a keyword written in any letter case; none for any other
// word.
std::optional<int> keyword_code(const KeywordTableState& keywords, std::string_view word);
// The same for a word whose hash the lexer made as it read it.
std::optional<int> keyword_code(const KeywordTableState& keywords, std::string_view word, std::uint32_t hash);
// The lexer's lookup of every word it reads: the keyword's token code, or
// that of an identifier.
int word_token_code(const KeywordTableState& keywords, std::string_view word, std::uint32_t hash);
// The name of the keyword with that code (also "defined"); none for a code
// that belongs to no keyword.
std::optional<std::string_view> keyword_name(int code);

// "defined" is a keyword only while the preprocessor evaluates a condition.
void add_defined_keyword(KeywordTableState& keywords);
void remove_defined_keyword(KeywordTableState& keywords);

}  // namespace source
