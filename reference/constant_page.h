#pragma once
// The page of the named constants: each one as a source writes it, with its
// value.
#include <string>

namespace reference {

std::string constant_page();

}  // namespace reference
