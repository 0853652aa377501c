#pragma once
// Folding "." and ".." out of a full path by its text alone.
#include <cstddef>
#include <string>

namespace platform {

// The path with its "." and ".." components folded away after the root (its
// first root_length characters, kept as they are); ".." at the root stays
// at the root. Components are separated by directory_separator; a trailing
// separator is kept.
std::string fold_dot_components(const std::string& path, std::size_t root_length);

}  // namespace platform
