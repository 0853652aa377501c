// The table of named constants is not filled in yet: every name is unknown.
#include "vocabulary/named_constants.h"

namespace vocabulary {

std::optional<std::int32_t> named_constant_value(std::string_view) { return std::nullopt; }

}  // namespace vocabulary
