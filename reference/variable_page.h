#pragma once
// The page of the editor variables: each one's type, the values a
// configuration section accepts for it, its initial value, and what a macro
// and a configuration section may do with it.
#include <string>

namespace reference {

std::string variable_page();

}  // namespace reference
