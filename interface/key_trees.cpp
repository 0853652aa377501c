/*
 * Builds key trees and searches them back. bind_key places a single key in the first-key list or,
 * for a two-key sequence, first makes the first key a prefix node and then binds the second key in
 * that node's list; each list keeps an index from key code to position. KeyFinder flattens a
 * finished tree into lookups by binding value and by body bytes, for finding the keys bound to a
 * menu item's code.
 */
#include "interface/key_trees.h"

namespace interface {
namespace {

using vocabulary::KeyCode;

// The node of the key in the list, appended with the value when absent;
// null when the key is there with another value.
template <typename Index>
KeyNode* bind_in_list(std::vector<KeyNode>& list, Index& index, KeyCode key, std::uint32_t value,
                      std::int32_t body_size, bool& added) {
  added = false;
  // The index stores positions, not pointers, so its entries survive reallocation as the list
  // grows.
  auto found = index.find(key);
  if (found != index.end()) {
    KeyNode& node = list[found->second];
    // The same value returns the node with added false (unchanged); a different value returns null
    // (refused).
    return node.value == value ? &node : nullptr;
  }
  index.emplace(key, list.size());
  list.push_back({key, value, body_size, {}, {}});
  added = true;
  return &list.back();
}

}  // namespace

BindOutcome bind_key(KeyTree& tree, KeyCode first, KeyCode second, std::uint32_t value, std::int32_t body_size) {
  bool added = false;
  if (second == 0) {
    if (!bind_in_list(tree.first_keys, tree.first_index, first, value, body_size, added)) return BindOutcome::refused;
    return added ? BindOutcome::bound : BindOutcome::unchanged;
  }
  // A prefix node has prefix_value and body size 0, so a first key already bound alone is refused
  // here; added is overwritten by the next call, so only the second key decides bound.
  KeyNode* prefix = bind_in_list(tree.first_keys, tree.first_index, first, file_format::prefix_value, 0, added);
  if (!prefix) return BindOutcome::refused;
  if (!bind_in_list(prefix->second_keys, prefix->second_index, second, value, body_size, added))
    return BindOutcome::refused;
  return added ? BindOutcome::bound : BindOutcome::unchanged;
}

KeyFinder::KeyFinder(const KeyTree& tree, std::span<const std::uint8_t> code) : code_(code) {
  for (const KeyNode& node : tree.first_keys) {
    if (node.value != file_format::prefix_value) {
      add(node, {node.key, vocabulary::no_key});
      continue;
    }
    // A prefix key itself is not recorded, only its second keys under the two-key sequence.
    for (const KeyNode& second : node.second_keys) add(second, {node.key, second.key});
  }
}

void KeyFinder::add(const KeyNode& node, KeySequence sequence) {
  // emplace keeps an existing entry, so the earliest key in tree order wins for each value or
  // body.
  by_value_.emplace(node.value, sequence);
  if (node.body_size != 0) by_body_.emplace(body_bytes(node.value, node.body_size), sequence);
}

// The body's bytes, or the empty text for a body that does not lie in the
// code (which no body of an item can equal).
std::string KeyFinder::body_bytes(std::uint32_t value, std::int32_t body_size) const {
  if (value < file_format::first_code_value || body_size <= 0) return {};
  const std::size_t start = value - file_format::first_code_value;
  const std::size_t size = static_cast<std::size_t>(body_size);
  // Checked in this order so that start plus size cannot overflow; a body reaching past the code
  // gives the empty text.
  if (start > code_.size() || size > code_.size() - start) return {};
  return std::string(reinterpret_cast<const char*>(code_.data() + start), size);
}

KeySequence KeyFinder::find(std::int32_t body_size, std::uint32_t value) const {
  // A body size of 0 means the item's body went into a command number or call target, so binding
  // values are compared.
  if (body_size == 0) {
    auto found = by_value_.find(value);
    return found == by_value_.end() ? KeySequence{} : found->second;
  }
  const std::string bytes = body_bytes(value, body_size);
  // Returned before the lookup because add may have stored the empty text for a key body outside
  // the code.
  if (bytes.empty()) return {};
  auto found = by_body_.find(bytes);
  return found == by_body_.end() ? KeySequence{} : found->second;
}

}  // namespace interface
