#include "codegen/destination_index.h"

#include <algorithm>
#include <utility>

namespace codegen {
namespace {

constexpr std::size_t smallest_slot_count = 64;
// A body rarely spans more than a few thousand bytes, and labels are made
// one by one, so a few thousand slots serve nearly every destination;
// beyond them a slot of its own would cost memory for every number below.
constexpr std::size_t position_slot_limit = std::size_t{1} << 13;
constexpr std::size_t label_slot_limit = std::size_t{1} << 20;

}  // namespace

void DestinationIndex::clear_from(std::int32_t position_base) {
  position_base_ = position_base;
  if (++generation_ == 0) {
    // After four thousand million bodies the oldest stamps would look
    // current again.
    std::fill(positions_.begin(), positions_.end(), Chain{});
    std::fill(labels_.begin(), labels_.end(), Chain{});
    generation_ = 1;
  }
  // A fresh map: one cleared in place would keep the buckets of the
  // largest body and cost them again for every later one.
  if (!far_.empty()) far_ = {};
  next_.clear();
}

DestinationIndex::Chain& DestinationIndex::grown_chain(std::int32_t destination) {
  std::size_t at = 0;
  std::vector<Chain>* slots = slots_for(*this, destination, at);
  if (slots && at < (destination >= 0 ? position_slot_limit : label_slot_limit)) {
    // Doubling keeps the growth linear in all.
    slots->resize(std::max({at + 1, 2 * slots->size(), smallest_slot_count}));
    Chain& chain = (*slots)[at];
    chain = {generation_, none};
    return chain;
  }
  return far_.try_emplace(destination, Chain{generation_, none}).first->second;
}

void DestinationIndex::link_beyond(std::size_t at, std::int32_t following) {
  next_.resize(at + 1, none);
  next_[at] = following;
}

void DestinationIndex::remove(std::int32_t destination, std::int32_t entry) {
  Chain* chain = find(destination);
  if (!chain) return;
  std::int32_t* link = &chain->first;
  while (*link != none && *link != entry) link = &next_[static_cast<std::size_t>(*link)];
  if (*link == entry) *link = next_[static_cast<std::size_t>(entry)];
}

}  // namespace codegen
