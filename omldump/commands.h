#pragma once
// Built-in commands by the code that compiled calls carry, from the
// compiler's own command table.
#include <optional>
#include <string_view>

namespace omldump {

// The name of the first command row with this code; nothing for a code no
// row has (0, which is never emitted, included).
std::optional<std::string_view> command_name(int code);

}  // namespace omldump
