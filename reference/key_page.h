#pragma once
// The page of the key names: the shift words, every named key with the
// prefixes it takes, the character keys and what Shift makes of them, each
// with the 16-bit code that the compiled macro holds.
#include <string>

namespace reference {

std::string key_page();

}  // namespace reference
