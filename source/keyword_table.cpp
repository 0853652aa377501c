#include "source/keyword_table.h"

#include "source/token.h"
#include "vocabulary/name_order.h"

#include <algorithm>

namespace source {
namespace {

namespace tc = source::token_code;

constexpr std::array<KeywordRow, keyword_count> rows = {{
    {"by", tc::keyword_by},
    {"do", tc::keyword_do},
    {"if", tc::keyword_if},
    {"in", tc::keyword_in},
    {"or", tc::keyword_or},
    {"abs", tc::keyword_abs},
    {"and", tc::keyword_and},
    {"asc", tc::keyword_asc},
    {"chr", tc::keyword_chr},
    {"dll", tc::keyword_dll},
    {"end", tc::keyword_end},
    {"for", tc::keyword_for},
    {"iif", tc::keyword_iif},
    {"max", tc::keyword_max},
    {"min", tc::keyword_min},
    {"mod", tc::keyword_mod},
    {"not", tc::keyword_not},
    {"shl", tc::keyword_shl},
    {"shr", tc::keyword_shr},
    {"str", tc::keyword_str},
    {"var", tc::keyword_var},
    {"case", tc::keyword_case},
    {"else", tc::keyword_else},
    {"goto", tc::keyword_goto},
    {"halt", tc::keyword_halt},
    {"loop", tc::keyword_loop},
    {"menu", tc::keyword_menu},
    {"proc", tc::keyword_proc},
    {"when", tc::keyword_when},
    {"break", tc::keyword_break},
    {"color", tc::keyword_color},
    {"enddo", tc::keyword_enddo},
    {"endif", tc::keyword_endif},
    {"until", tc::keyword_until},
    {"while", tc::keyword_while},
    {"binary", tc::keyword_binary},
    {"cfgint", tc::keyword_cfgint},
    {"cfgstr", tc::keyword_cfgstr},
    {"chrset", tc::keyword_chrset},
    {"cmdmap", tc::keyword_cmdmap},
    {"config", tc::keyword_config},
    {"elseif", tc::keyword_elseif},
    {"endfor", tc::keyword_endfor},
    {"keydef", tc::keyword_keydef},
    {"length", tc::keyword_length},
    {"public", tc::keyword_public},
    {"repeat", tc::keyword_repeat},
    {"return", tc::keyword_return},
    {"sizeof", tc::keyword_sizeof},
    {"string", tc::keyword_string},
    {"tabset", tc::keyword_tabset},
    {"datadef", tc::keyword_datadef},
    {"endcase", tc::keyword_endcase},
    {"endloop", tc::keyword_endloop},
    {"forward", tc::keyword_forward},
    {"helpdef", tc::keyword_helpdef},
    {"integer", tc::keyword_integer},
    {"keyname", tc::keyword_keyname},
    {"menubar", tc::keyword_menubar},
    {"constant", tc::keyword_constant},
    {"continue", tc::keyword_continue},
    {"endwhile", tc::keyword_endwhile},
    {"register", tc::keyword_register},
    {"endconfig", tc::keyword_endconfig},
    {"otherwise", tc::keyword_otherwise},
    {"protected", tc::keyword_protected},
}};

constexpr std::string_view defined_word = "defined";

// The rows are found through a perfect hash laid out at compile time: a
// word's slot is the top bits of its case-insensitive hash (the one the
// lexer makes as it reads the word) times a multiplier, the first from the
// search below that gives every keyword a slot of its own. A word then
// costs one slot and at most one comparison of names.
constexpr int slot_bits = 9;
constexpr std::uint8_t no_row = 0xFF;

constexpr std::size_t slot_of(std::uint32_t hash, std::uint32_t multiplier) {
  return static_cast<std::uint32_t>(hash * multiplier) >> (32 - slot_bits);
}

struct PerfectHash {
  std::uint32_t multiplier = 0;
  std::array<std::uint8_t, std::size_t{1} << slot_bits> row_of_slot{};
  std::array<std::uint32_t, keyword_count> row_hash{};  // most other words differ from the row's already here
};

constexpr PerfectHash perfect_hash = [] {
  PerfectHash found;
  for (std::uint32_t multiplier = 0x9E3779B1;; multiplier += 2) {
    found.multiplier = multiplier;
    found.row_of_slot.fill(no_row);
    bool distinct = true;
    for (std::size_t row = 0; row < rows.size() && distinct; ++row) {
      std::uint8_t& slot = found.row_of_slot[slot_of(symbols::hash::text_hash_ignoring_case(rows[row].name), multiplier)];
      distinct = slot == no_row;
      slot = static_cast<std::uint8_t>(row);
      found.row_hash[row] = symbols::hash::text_hash_ignoring_case(rows[row].name);
    }
    if (distinct) return found;
  }
}();

// The row whose keyword has the hash, or no_row; the word may still be
// another with the same hash.
std::uint8_t row_hashed_as(std::uint32_t hash) {
  const std::uint8_t row = perfect_hash.row_of_slot[slot_of(hash, perfect_hash.multiplier)];
  return row != no_row && perfect_hash.row_hash[row] == hash ? row : no_row;
}

// The fixed keywords are not in it: it holds only the words that are
// keywords for a while ("defined").
symbols::hash::Table& built_table(KeywordTableState& keywords) {
  if (!keywords.table) keywords.table = symbols::hash::create(symbols::hash::case_insensitive_keys);
  return *keywords.table;
}

}  // namespace

const std::array<KeywordRow, keyword_count>& keyword_rows() { return rows; }

bool is_keyword(std::string_view word) {
  const std::uint8_t row = row_hashed_as(symbols::hash::text_hash_ignoring_case(word));
  return row != no_row && vocabulary::same_name(rows[row].name, word);
}

std::optional<int> keyword_code(const KeywordTableState& keywords, std::string_view word) {
  return keyword_code(keywords, word, symbols::hash::text_hash_ignoring_case(word));
}

std::optional<int> keyword_code(const KeywordTableState& keywords, std::string_view word, std::uint32_t hash) {
  const int code = word_token_code(keywords, word, hash);
  if (code == tc::identifier) return std::nullopt;
  return code;
}

namespace {

// The slower cases of word_token_code, apart so that the common one (a
// name that no keyword's hash matches) costs a few instructions.
[[gnu::noinline]] int code_of_row_named(std::string_view word, std::uint8_t row) {
  return vocabulary::same_name(rows[row].name, word) ? rows[row].code : tc::identifier;
}

// A table not built yet holds no word.
[[gnu::noinline]] int code_of_word_hashed_as_defined(const KeywordTableState& keywords, std::string_view word,
                                                     std::uint32_t hash) {
  if (!keywords.table || !vocabulary::same_name(word, defined_word)) return tc::identifier;
  const symbols::hash::Entry* entry = symbols::hash::find(symbols::hash::Item::referenced(word), hash, *keywords.table);
  return entry ? entry->value.integer() : tc::identifier;
}

}  // namespace

// A word whose hash is a keyword's is then that keyword or a name, never
// "defined".
static_assert(std::none_of(rows.begin(), rows.end(), [](const KeywordRow& row) {
  return symbols::hash::text_hash_ignoring_case(row.name) == symbols::hash::text_hash_ignoring_case(defined_word);
}));

int word_token_code(const KeywordTableState& keywords, std::string_view word, std::uint32_t hash) {
  const std::uint8_t row = row_hashed_as(hash);
  if (row != no_row) return code_of_row_named(word, row);
  if (hash != symbols::hash::text_hash_ignoring_case(defined_word)) return tc::identifier;
  return code_of_word_hashed_as_defined(keywords, word, hash);
}

std::optional<std::string_view> keyword_name(int code) {
  if (code == tc::keyword_defined) return defined_word;
  for (const KeywordRow& row : rows)
    if (row.code == code) return row.name;
  return std::nullopt;
}

void add_defined_keyword(KeywordTableState& keywords) {
  symbols::hash::insert(symbols::hash::Item::number(tc::keyword_defined), symbols::hash::Item::referenced(defined_word),
               built_table(keywords));
}

void remove_defined_keyword(KeywordTableState& keywords) {
  symbols::hash::remove(symbols::hash::Item::referenced(defined_word), built_table(keywords));
}

}  // namespace source
