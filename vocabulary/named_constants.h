#pragma once
// The named constants of the editor's interface, written in a source between
// underscores (_OVERWRITE_).
#include <cstdint>
#include <optional>
#include <string_view>

namespace vocabulary {

// The value of the named constant; the name is given without its
// underscores, in any letter case. None for a name that is not in the table.
std::optional<std::int32_t> named_constant_value(std::string_view name);

}  // namespace vocabulary
