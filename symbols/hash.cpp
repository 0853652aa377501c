/*
 * A chained hash table keyed by text or by integer, whose owner picks case-insensitive text keys
 * or duplicate keys through the options given to create. Insert, find and remove hash the key,
 * mask the hash to a bucket and walk that bucket's singly linked chain, in which new entries go to
 * the head. Entry, used-bucket and operation counters are shared by insert, remove and
 * resize_check, which doubles or halves the bucket array through rehash once the entries drift a
 * tenth past the bucket count.
 */
#include "symbols/hash.h"

#include "vocabulary/letter_case.h"
#include "vocabulary/name_order.h"

#include <algorithm>

namespace symbols::hash {
namespace {

constexpr std::uint32_t djb2_factor = 33;
constexpr std::uint32_t smallest_check_interval = 16;

bool equal_exactly(std::string_view a, std::string_view b) { return a == b; }

// Integer keys hash as their decimal text under text_hash, whatever the table's hash function, so
// integer 42 and text "42" share a bucket; matches still keeps them apart by kind.
std::uint32_t key_hash(const Item& key, const Table& table) {
  if (key.kind == Kind::integer) return text_hash(std::to_string(key.integer));
  return table.hash(key.text);
}

// The mask keeps the low bits of the hash: with 64 buckets, hash 4660 goes to bucket 4660 & 63 =
// 52.
std::uint32_t bucket_of(std::uint32_t hash, std::uint32_t bucket_count) { return hash & (bucket_count - 1); }

bool matches(const Entry& entry, const Item& key, std::uint32_t hash, const Table& table) {
  if (entry.key.kind() != key.kind) return false;
  if (key.kind == Kind::integer) return entry.key.integer() == key.integer;
  return entry.hash == hash && table.compare(entry.key.text(), key.text);
}

Entry* find_entry(const Item& key, std::uint32_t hash, const Table& table) {
  for (Entry* entry = table.buckets[bucket_of(hash, table.bucket_count)].get(); entry; entry = entry->next.get())
    if (matches(*entry, key, hash, table)) return entry;
  return nullptr;
}

// Moves every entry, bucket by bucket and along each chain from its head,
// to the head of its bucket in the new array.
void rehash(Table& table, std::uint32_t new_size) {
  // Entry and used-bucket counts are rebuilt from scratch; entries meeting in one new bucket end
  // up in reverse of the order they were met.
  std::vector<std::unique_ptr<Entry>> old = std::move(table.buckets);
  table.buckets = std::vector<std::unique_ptr<Entry>>(new_size);
  table.bucket_count = new_size;
  table.entry_count = 0;
  table.used_buckets = 0;
  for (std::unique_ptr<Entry>& head : old) {
    while (head) {
      std::unique_ptr<Entry> entry = std::move(head);
      head = std::move(entry->next);
      std::unique_ptr<Entry>& target = table.buckets[bucket_of(entry->hash, new_size)];
      if (!target) ++table.used_buckets;
      entry->next = std::move(target);
      target = std::move(entry);
      ++table.entry_count;
    }
  }
}

enum class Direction { grow, shrink };

// Does its arithmetic only once every interval operations; the interval is a
// sixteenth of the bucket count, but at least 16.
void resize_check(Table& table, Direction direction) {
  // An empty table skips the check without advancing the operation counter.
  if (table.entry_count == 0 || table.used_buckets == 0) return;
  ++table.operations_since_check;
  std::uint32_t interval = std::max(table.bucket_count / 16, smallest_check_interval);
  if (table.operations_since_check <= interval) return;
  table.operations_since_check = 0;
  // With 256 buckets: the interval is 16 and a tenth is 25, so growth to 512 needs at least 281
  // entries, and shrinking to 128 at most 231.
  std::uint32_t tenth = table.bucket_count / 10;
  std::uint32_t new_size = 0;
  if (direction == Direction::grow) {
    if (table.entry_count < table.bucket_count + tenth) return;
    new_size = table.bucket_count * 2;
  } else {
    if (table.entry_count > table.bucket_count - tenth) return;
    new_size = table.bucket_count / 2;
  }
  if (new_size < minimum_bucket_count || new_size == table.bucket_count) return;
  rehash(table, new_size);
}

// Reads an optional sign and then digits up to the first non-digit: "-12x" gives -12, "+7" gives
// 7, "" gives 0.
std::int32_t decimal_value(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  std::uint32_t value = 0;
  for (char c : text) {
    if (!vocabulary::is_digit(c)) break;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace

Stored::Stored(const Item& item) : kind_(item.kind) {
  switch (item.kind) {
    case Kind::text_referenced: referenced_ = item.text; break;
    case Kind::text_copied: copy_ = std::string(item.text); break;
    case Kind::integer: integer_ = item.integer; break;
  }
}

// Chains are taken apart one entry at a time, so that a long chain (many
// duplicates of one key) cannot exhaust the stack.
Table::~Table() {
  for (std::unique_ptr<Entry>& head : buckets)
    while (head) head = std::move(head->next);
}

std::uint32_t text_hash(std::string_view text) {
  // Each byte, taken unsigned, is added after multiplying by 33: a one-letter "a" gives hash_start
  // * 33 + 97, wrapping modulo 2^32.
  std::uint32_t hash = hash_start;
  for (char c : text) hash = hash * djb2_factor + static_cast<unsigned char>(c);
  return hash;
}

std::unique_ptr<Table> create(unsigned options) {
  auto table = std::make_unique<Table>();
  table->options = options;
  bool ignore_case = (options & case_insensitive_keys) != 0;
  table->compare = ignore_case ? vocabulary::same_name : equal_exactly;
  table->hash = ignore_case ? text_hash_ignoring_case : text_hash;
  table->bucket_count = initial_bucket_count;
  table->buckets = std::vector<std::unique_ptr<Entry>>(initial_bucket_count);
  return table;
}

bool insert(const Item& value, const Item& key, Table& table) {
  // The check runs before hashing because a rehash changes the bucket count that bucket_of masks
  // with.
  resize_check(table, Direction::grow);
  std::uint32_t hash = key_hash(key, table);
  // Without duplicates_allowed, an existing key is overwritten in place, keeping its chain
  // position; with it, each insert adds a new head entry, which find then meets first.
  Entry* entry = (table.options & duplicates_allowed) ? nullptr : find_entry(key, hash, table);
  if (!entry) {
    auto fresh = std::make_unique<Entry>();
    std::unique_ptr<Entry>& head = table.buckets[bucket_of(hash, table.bucket_count)];
    if (!head) ++table.used_buckets;
    fresh->next = std::move(head);
    head = std::move(fresh);
    entry = head.get();
    ++table.entry_count;
  }
  entry->hash = hash;
  entry->key = Stored(key);
  entry->value = Stored(value);
  return true;
}

const Entry* find(const Item& key, const Table& table) { return find_entry(key, key_hash(key, table), table); }

// The given hash must equal what the table's own hash gives for the key, or the search looks in
// the wrong bucket.
const Entry* find(const Item& key, std::uint32_t hash, const Table& table) { return find_entry(key, hash, table); }

std::optional<std::int32_t> find_integer(std::string_view key_text, const Table& table) {
  const Entry* entry = find(Item::copied(key_text), table);
  if (!entry) return std::nullopt;
  if (entry->value.kind() == Kind::integer) return entry->value.integer();
  return decimal_value(entry->value.text());
}

int remove(const Item& key, Table& table) {
  std::uint32_t hash = key_hash(key, table);
  std::unique_ptr<Entry>* link = &table.buckets[bucket_of(hash, table.bucket_count)];
  while (*link && !matches(**link, key, hash, table)) link = &(*link)->next;
  if (!*link) return 0;
  std::unique_ptr<Entry> removed = std::move(*link);
  *link = std::move(removed->next);
  --table.entry_count;
  // The bucket is emptied only when its last entry went, which is when the used-bucket count
  // drops.
  if (!table.buckets[bucket_of(hash, table.bucket_count)]) --table.used_buckets;
  resize_check(table, Direction::shrink);
  return 1;
}

}  // namespace symbols::hash
