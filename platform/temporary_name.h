#pragma once
// The name of an output's temporary, beside its target.
#include <cstddef>
#include <string>

namespace platform {

// The target's directory part, ".", as much of the target's name part as
// fits and the unique ending. The copy of the name only helps a person who
// finds the file: it is cut to 180 characters, and further where the whole
// path would otherwise reach the system's limit of path_limit characters.
std::string name_beside(const std::string& target, const std::string& unique, std::size_t path_limit);

}  // namespace platform
