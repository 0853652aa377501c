#include "symbols/scope.h"

#include "vocabulary/name_order.h"

namespace symbols {

bool NameOrder::operator()(std::string_view a, std::string_view b) const {
  return vocabulary::compare_names(a, b) < 0;
}

Symbol* Scope::find(std::string_view name) const {
  auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

Symbol* Scope::add(std::unique_ptr<Symbol> symbol) {
  Symbol* record = symbol.get();
  records_.push_back(std::move(symbol));
  by_name_.emplace(std::string_view(record->name), record);
  return record;
}

void Scope::for_each_in_name_order(const std::function<void(Symbol&)>& visit) const {
  for (const auto& [name, record] : by_name_) visit(*record);
}

void Scope::clear() {
  by_name_.clear();
  records_.clear();
}

}  // namespace symbols
