#pragma once
// The named constants of the editor's interface, such as the option flags of
// its commands. A source writes them between underscores (_OVERWRITE_), in
// any letter case and with any underscores inside (_Over_Write_).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vocabulary {

struct NamedConstant {
  std::string_view name;  // lower case, without underscores
  std::int32_t value;
};

// Every row in table order; no name occurs twice.
std::span<const NamedConstant> named_constant_rows();

// The value of the named constant; the name is given without its
// underscores, in any letter case. Of rows with the same name the first in
// table order would count. None for a name that is not in the table (the
// empty name among them).
std::optional<std::int32_t> named_constant_value(std::string_view name);

}  // namespace vocabulary
