#pragma once
// A chained hash table with typed keys and values. Text keys are hashed with
// djb2 (or its variant that ignores letter case); a lookup compares texts
// only when the full 32-bit hashes agree. The table grows and shrinks by
// powers of two, checking its load only every so many operations.
#include "vocabulary/letter_case.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace symbols::hash {

enum class Kind : std::uint8_t {
  text_referenced = 1,  // the caller keeps the text alive; the table never frees it
  integer = 2,          // held in the entry
  text_copied = 4,      // the table keeps its own copy
};

// A key or value as the caller passes it: the data with its kind.
struct Item {
  Kind kind = Kind::integer;
  std::string_view text;
  std::int32_t integer = 0;

  static Item referenced(std::string_view text) { return {Kind::text_referenced, text, 0}; }
  static Item copied(std::string_view text) { return {Kind::text_copied, text, 0}; }
  static Item number(std::int32_t value) { return {Kind::integer, {}, value}; }
};

// A key or value as an entry holds it.
class Stored {
 public:
  Stored() = default;
  explicit Stored(const Item& item);

  Kind kind() const { return kind_; }
  bool is_text() const { return kind_ != Kind::integer; }
  std::string_view text() const { return kind_ == Kind::text_copied ? std::string_view(copy_) : referenced_; }
  std::int32_t integer() const { return integer_; }

 private:
  Kind kind_ = Kind::integer;
  std::int32_t integer_ = 0;
  std::string_view referenced_;
  std::string copy_;
};

struct Entry {
  std::unique_ptr<Entry> next;  // the next entry of the same bucket
  std::uint32_t hash = 0;       // full hash of the key
  Stored key;
  Stored value;
};

inline constexpr unsigned case_insensitive_keys = 1;
inline constexpr unsigned duplicates_allowed = 2;  // an insertion never replaces
inline constexpr std::uint32_t initial_bucket_count = 32;
inline constexpr std::uint32_t minimum_bucket_count = 32;

using TextHash = std::uint32_t (*)(std::string_view);
using TextEqual = bool (*)(std::string_view, std::string_view);

struct Table {
  Table() = default;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table();

  TextEqual compare = nullptr;
  TextHash hash = nullptr;
  unsigned options = 0;
  std::uint32_t bucket_count = 0;  // a power of two
  std::uint32_t entry_count = 0;
  std::uint32_t used_buckets = 0;  // buckets whose chain is not empty
  std::uint32_t operations_since_check = 0;
  std::vector<std::unique_ptr<Entry>> buckets;
};

// djb2: start with 5381, then for every byte multiply by 33 and add it, in
// 32 bits. The second form adds each byte in upper case.
std::uint32_t text_hash(std::string_view text);

// The second form one byte at a time, for a reader that hashes a word while
// it reads it: start with hash_start and fold in every byte.
// Every word the lexer reads is hashed byte by byte, so the upper case of a
// byte is looked up rather than worked out.
inline constexpr std::uint32_t hash_start = 5381;
inline constexpr std::array<unsigned char, 256> upper_case_bytes = [] {
  std::array<unsigned char, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte)
    table[byte] = static_cast<unsigned char>(vocabulary::to_upper(static_cast<char>(byte)));
  return table;
}();
constexpr std::uint32_t fold_into_hash_ignoring_case(std::uint32_t hash, char c) {
  return hash * 33 + upper_case_bytes[static_cast<unsigned char>(c)];
}
// Constant, so that fixed names are hashed at compile time.
constexpr std::uint32_t text_hash_ignoring_case(std::string_view text) {
  std::uint32_t hash = hash_start;
  for (char c : text) hash = fold_into_hash_ignoring_case(hash, c);
  return hash;
}

std::unique_ptr<Table> create(unsigned options);

// Without duplicates_allowed an entry with an equal key is reused: its key
// and value are replaced and the entry count stays.
bool insert(const Item& value, const Item& key, Table& table);
const Entry* find(const Item& key, const Table& table);
// The same with the key's hash given, as the table's hash function gives it.
const Entry* find(const Item& key, std::uint32_t hash, const Table& table);
// A copied-text key's value as an integer: an integer value as it is, a text
// value read as decimal.
std::optional<std::int32_t> find_integer(std::string_view key_text, const Table& table);
// 1 when an entry was removed, 0 otherwise.
int remove(const Item& key, Table& table);

}  // namespace symbols::hash
