#pragma once
// The page of the built-in commands: each command as a call with its
// parameters, the ones that may be left out with the value a call then
// passes, its result, and where it is not available.
#include <string>

namespace reference {

std::string command_page();

}  // namespace reference
