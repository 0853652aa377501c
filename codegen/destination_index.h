#pragma once
// The entries of a fixup table by destination: for every destination a
// chain of the entries that wait for it, so that placing a label or
// threading a jump visits those entries and no others. Pending labels are
// numbered down from -4, and the positions a body's jumps lead to lie just
// above the body's start: each of these finds its chain at an index of its
// own, without hashing. Anything else (positions far from the base, such
// as those the references of a whole compilation lead to) is hashed.
// Chains carry the generation they were made in, so that clearing the
// index for the next body starts a new generation and touches nothing.
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace codegen {

class DestinationIndex {
 public:
  static constexpr std::int32_t none = -1;
  // The base of an index that gives no position a slot of its own.
  static constexpr std::int32_t positions_hashed = std::numeric_limits<std::int32_t>::max();

  DestinationIndex() = default;
  explicit DestinationIndex(std::int32_t position_base) : position_base_(position_base) {}

  // Empties the index; positions from position_base on get slots of their
  // own (clear() keeps the base).
  void clear_from(std::int32_t position_base);
  void clear() { clear_from(position_base_); }
  // Puts the entry on the destination's chain.
  void add(std::int32_t destination, std::int32_t entry) {
    Chain& chain = chain_of(destination);
    link(entry, chain.first);
    chain.first = entry;
  }
  // Takes the destination's whole chain off the index and gives its first
  // entry (none when no entry waits); the others follow through next().
  std::int32_t take(std::int32_t destination) {
    Chain* chain = find(destination);
    if (!chain) return none;
    const std::int32_t taken = chain->first;
    chain->first = none;
    return taken;
  }
  // Moves the entries waiting for from onto to's chain, each that keep
  // accepts (it is told the entry); the others leave the index. One pass,
  // with both chains found once.
  template <typename Keep>
  void move_chain(std::int32_t from, std::int32_t to, Keep keep) {
    std::int32_t entry = take(from);
    if (entry == none) return;
    Chain& target = chain_of(to);
    while (entry != none) {
      std::int32_t& link = next_[static_cast<std::size_t>(entry)];
      const std::int32_t following = link;
      if (keep(entry)) {
        link = target.first;
        target.first = entry;
      }
      entry = following;
    }
  }
  std::int32_t first(std::int32_t destination) const {
    const Chain* chain = find(destination);
    return chain ? chain->first : none;
  }
  std::int32_t next(std::int32_t entry) const { return next_[static_cast<std::size_t>(entry)]; }
  // Takes one entry off the destination's chain.
  void remove(std::int32_t destination, std::int32_t entry);

 private:
  // Trivial, so that new slots are zeroed in bulk: generation 0 is never
  // current, so a zeroed slot holds no chain.
  struct Chain {
    std::uint32_t generation;
    std::int32_t first;
  };

  // The slots the destination would have a slot among (its number there
  // in at), or null when it can have none.
  template <typename Index>
  static auto* slots_for(Index& index, std::int32_t destination, std::size_t& at) {
    if (destination >= 0) {
      at = static_cast<std::size_t>(destination) - static_cast<std::size_t>(index.position_base_);
      return destination >= index.position_base_ ? &index.positions_ : nullptr;
    }
    at = static_cast<std::size_t>(-(static_cast<std::int64_t>(destination) + 1));
    return &index.labels_;
  }
  // The destination's chain, made empty when it is missing or stale.
  Chain& chain_of(std::int32_t destination) {
    std::size_t at = 0;
    std::vector<Chain>* slots = slots_for(*this, destination, at);
    if (!slots || at >= slots->size()) return grown_chain(destination);
    Chain& chain = (*slots)[at];
    if (chain.generation != generation_) chain = {generation_, none};
    return chain;
  }
  Chain& grown_chain(std::int32_t destination);
  // The current chain of the destination, or null.
  template <typename Index>
  static auto* find(Index& index, std::int32_t destination) {
    std::size_t at = 0;
    auto* slots = slots_for(index, destination, at);
    if (slots && at < slots->size()) {
      auto& chain = (*slots)[at];
      return chain.generation == index.generation_ ? &chain : nullptr;
    }
    return index.far_.empty() ? nullptr : find_far(index, destination);
  }
  template <typename Index>
  static auto* find_far(Index& index, std::int32_t destination) {
    const auto found = index.far_.find(destination);
    return found != index.far_.end() ? &found->second : nullptr;
  }
  const Chain* find(std::int32_t destination) const { return find(*this, destination); }
  Chain* find(std::int32_t destination) { return find(*this, destination); }
  void link(std::int32_t entry, std::int32_t following) {
    const auto at = static_cast<std::size_t>(entry);
    if (at < next_.size())
      next_[at] = following;
    else if (at == next_.size())
      next_.push_back(following);
    else
      link_beyond(at, following);
  }
  void link_beyond(std::size_t at, std::int32_t following);

  std::int32_t position_base_ = 0;
  std::vector<Chain> positions_;  // from the base up
  std::vector<Chain> labels_;     // at -destination - 1
  std::unordered_map<std::int32_t, Chain> far_;
  std::vector<std::int32_t> next_;  // by entry number
  std::uint32_t generation_ = 1;
};

}  // namespace codegen
