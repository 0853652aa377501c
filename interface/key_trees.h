#pragma once
// Key trees: the keys a source binds, collected while it is compiled. The
// first keys form a list in the order of their first binding; a prefix key
// owns the list of the keys that may follow it. There are two levels at
// most. The top-level key assignments form one tree, every key definition
// another.
#include "file_format/key_table_layout.h"
#include "vocabulary/key_codes.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace interface {

struct KeyNode {
  vocabulary::KeyCode key = 0;
  // A binding value of the key-table layout (file_format::prefix_value for
  // a prefix key).
  std::uint32_t value = 0;
  // Bytes of the body that stayed in the code for this key; 0 when the
  // body was replaced by a command number or a call target.
  std::int32_t body_size = 0;
  std::vector<KeyNode> second_keys;  // a prefix key's
  std::unordered_map<vocabulary::KeyCode, std::size_t> second_index;
};

struct KeyTree {
  std::vector<KeyNode> first_keys;
  std::unordered_map<vocabulary::KeyCode, std::size_t> first_index;
};

enum class BindOutcome {
  bound,      // a new node
  unchanged,  // the key was bound to the same value already
  refused,    // bound to another value, or a prefix key bound alone (or the reverse)
};

// second is 0 for a single key.
BindOutcome bind_key(KeyTree& tree, vocabulary::KeyCode first, vocabulary::KeyCode second, std::uint32_t value,
                     std::int32_t body_size);

struct KeySequence {
  vocabulary::KeyCode first = vocabulary::no_key;
  vocabulary::KeyCode second = vocabulary::no_key;
};

// Finds keys bound to the same code as a menu item: with a body size, a
// key whose body that stayed has the same bytes; without, a key with the
// same binding value. The first key in the tree's order wins (a prefix
// key's second keys in its place). Built once per tree over the code as
// it stands when the labels are placed.
class KeyFinder {
 public:
  KeyFinder(const KeyTree& tree, std::span<const std::uint8_t> code);
  // no_key as first key when nothing is bound to that code.
  KeySequence find(std::int32_t body_size, std::uint32_t value) const;

 private:
  void add(const KeyNode& node, KeySequence sequence);
  std::string body_bytes(std::uint32_t value, std::int32_t body_size) const;

  std::span<const std::uint8_t> code_;
  std::unordered_map<std::uint32_t, KeySequence> by_value_;
  std::unordered_map<std::string, KeySequence> by_body_;
};

}  // namespace interface
