#pragma once
// A scope: its records in declaration order, searchable by name without
// regard to case. Records keep their address while the scope lives.
#include "symbols/symbol.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace symbols {

// The vocabulary's name order: case-insensitive, so that an in-order walk
// lists names the way the publics table needs them.
struct NameOrder {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class Scope {
 public:
  Symbol* find(std::string_view name) const;
  // Adds a record under its name; the name must not be in the scope yet.
  Symbol* add(std::unique_ptr<Symbol> symbol);

  const std::vector<std::unique_ptr<Symbol>>& in_declaration_order() const { return records_; }
  void for_each_in_name_order(const std::function<void(Symbol&)>& visit) const;
  bool empty() const { return records_.empty(); }
  void clear();

 private:
  std::map<std::string_view, Symbol*, NameOrder> by_name_;
  std::vector<std::unique_ptr<Symbol>> records_;
};

}  // namespace symbols
