#include "codegen/destination_index.h"

#include <algorithm>
#include <utility>

namespace codegen {
namespace {

constexpr std::size_t smallest_slot_count = 64;

// Neighbouring labels and positions land far apart (Fibonacci hashing).
std::size_t spread(std::int32_t destination, std::size_t mask) {
  const std::uint32_t h = static_cast<std::uint32_t>(destination) * 2654435769u;
  return (h ^ (h >> 16)) & mask;
}

}  // namespace

// Every body clears the block table's index, so the table is kept for the
// next body, unless it is much larger than what it held: clearing costs
// no more than filling did.
void DestinationIndex::clear() {
  if (slots_.size() > smallest_slot_count && 8 * used_ < slots_.size())
    slots_ = {};
  else
    std::fill(slots_.begin(), slots_.end(), Slot{});
  used_ = 0;
  next_.clear();
}

std::size_t DestinationIndex::slot_of(std::int32_t destination) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = spread(destination, mask);
  while (slots_[i].used && slots_[i].destination != destination) i = (i + 1) & mask;
  return i;
}

void DestinationIndex::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max(smallest_slot_count, 2 * old.size()), Slot{});
  for (const Slot& slot : old)
    if (slot.used) slots_[slot_of(slot.destination)] = slot;
}

void DestinationIndex::add(std::int32_t destination, std::int32_t entry) {
  if (2 * (used_ + 1) > slots_.size()) grow();
  Slot& slot = slots_[slot_of(destination)];
  if (!slot.used) {
    slot = {true, destination, none};
    ++used_;
  }
  const auto at = static_cast<std::size_t>(entry);
  if (at >= next_.size()) next_.resize(at + 1, none);
  next_[at] = slot.first;
  slot.first = entry;
}

std::int32_t DestinationIndex::first(std::int32_t destination) const {
  if (slots_.empty()) return none;
  const Slot& slot = slots_[slot_of(destination)];
  return slot.used ? slot.first : none;
}

std::int32_t DestinationIndex::take(std::int32_t destination) {
  if (slots_.empty()) return none;
  Slot& slot = slots_[slot_of(destination)];
  if (!slot.used) return none;
  return std::exchange(slot.first, none);
}

void DestinationIndex::remove(std::int32_t destination, std::int32_t entry) {
  if (slots_.empty()) return;
  Slot& slot = slots_[slot_of(destination)];
  if (!slot.used) return;
  std::int32_t* link = &slot.first;
  while (*link != none && *link != entry) link = &next_[static_cast<std::size_t>(*link)];
  if (*link == entry) *link = next_[static_cast<std::size_t>(entry)];
}

}  // namespace codegen
