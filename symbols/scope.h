#pragma once
// A scope: its records in declaration order, found by name without regard
// to case. Records keep their address while the scope lives.
#include "symbols/symbol.h"
#include "vocabulary/name_order.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace symbols {

// The hash a scope files a name under: the same for every spelling of the
// name, so that a caller looking in several scopes hashes it once.
std::uint32_t name_hash(std::string_view name);

class Scope {
 public:
  Symbol* find(std::string_view name) const { return find(name, name_hash(name)); }
  // Inline: every name the compiler reads is looked up here, most of them
  // in two scopes.
  Symbol* find(std::string_view name, std::uint32_t hash) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].symbol; i = (i + 1) & mask)
      if (slots_[i].hash == hash && vocabulary::same_name(slots_[i].symbol->name, name)) return slots_[i].symbol;
    return nullptr;
  }
  // Adds a record under its name; the name must not be in the scope yet.
  Symbol* add(std::unique_ptr<Symbol> symbol) {
    // Hashed first: the record may be moved away before another argument
    // is worked out.
    const std::uint32_t hash = name_hash(symbol->name);
    return add(std::move(symbol), hash);
  }
  // The same with the name's hash made by the caller.
  Symbol* add(std::unique_ptr<Symbol> symbol, std::uint32_t hash);
  // Makes room for that many records without growing again.
  void reserve(std::size_t records);

  const std::vector<std::unique_ptr<Symbol>>& in_declaration_order() const { return records_; }
  // The vocabulary's name order (case-insensitive), as the publics table
  // lists names.
  void for_each_in_name_order(const std::function<void(Symbol&)>& visit) const;
  bool empty() const { return records_.empty(); }
  void clear();

 private:
  // Open addressing with linear probing; never more than half full, so a
  // search ends at an empty slot soon.
  struct Slot {
    std::uint32_t hash = 0;
    Symbol* symbol = nullptr;
  };
  void insert(std::uint32_t hash, Symbol* symbol);
  void grow();
  void resize_slots(std::size_t count);  // a power of two

  std::vector<Slot> slots_;  // a power of two in size, or empty
  std::vector<std::unique_ptr<Symbol>> records_;
};

}  // namespace symbols
