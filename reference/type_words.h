#pragma once
// The words the reference pages use for the type codes of results,
// variables and values.
#include <cstdint>
#include <string>

namespace reference {

// "none", "boolean", "integer", "character" or "string"; any other code in
// hexadecimal.
std::string type_word(std::uint32_t type_code);

}  // namespace reference
