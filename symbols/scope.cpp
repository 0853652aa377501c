#include "symbols/scope.h"

#include "symbols/hash.h"
#include "vocabulary/name_order.h"

#include <algorithm>

namespace symbols {
namespace {

constexpr std::size_t smallest_slot_count = 16;
constexpr std::size_t kept_slot_count = 256;

}  // namespace

std::uint32_t name_hash(std::string_view name) { return hash::text_hash_ignoring_case(name); }

Symbol* Scope::add(std::unique_ptr<Symbol> symbol, std::uint32_t hash) {
  Symbol* record = symbol.get();
  records_.push_back(std::move(symbol));
  if (2 * records_.size() > slots_.size()) grow();
  insert(hash, record);
  return record;
}

void Scope::reserve(std::size_t records) {
  records_.reserve(records);
  std::size_t count = std::max(smallest_slot_count, slots_.size());
  while (2 * records > count) count *= 2;
  if (count > slots_.size()) resize_slots(count);
}

void Scope::insert(std::uint32_t hash, Symbol* symbol) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].symbol) i = (i + 1) & mask;
  slots_[i] = {hash, symbol};
}

void Scope::grow() { resize_slots(std::max(smallest_slot_count, 2 * slots_.size())); }

void Scope::resize_slots(std::size_t count) {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(count, Slot{});
  for (const Slot& slot : old)
    if (slot.symbol) insert(slot.hash, slot.symbol);
}

void Scope::for_each_in_name_order(const std::function<void(Symbol&)>& visit) const {
  std::vector<Symbol*> sorted;
  sorted.reserve(records_.size());
  for (const auto& record : records_) sorted.push_back(record.get());
  std::sort(sorted.begin(), sorted.end(),
            [](const Symbol* a, const Symbol* b) { return vocabulary::compare_names(a->name, b->name) < 0; });
  for (Symbol* record : sorted) visit(*record);
}

// A local scope is cleared at the end of every procedure; its slots are
// kept for the next one, unless there are so many that emptying them would
// cost more than the next procedure's few names.
void Scope::clear() {
  if (slots_.size() <= kept_slot_count)
    std::fill(slots_.begin(), slots_.end(), Slot{});
  else
    slots_.clear();
  records_.clear();
}

}  // namespace symbols
