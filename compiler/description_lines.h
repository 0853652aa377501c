#pragma once
// Description lines: a "$" line at top level describes the compiled file.
// The first is kept for its field in the file's header, every further one
// as a record of the description section.
#include "compiler/context.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace compiler {

inline constexpr std::size_t first_description_capacity = 256;

struct DescriptionState {
  bool has_first_line = false;
  std::string first_line;
  // Every further "$" line as a 16-bit length and its characters.
  std::vector<std::uint8_t> further_lines;
};

// The current token is "$"; the rest of its line, after one character, is
// the description.
void compile_description_line(Context& cx);

}  // namespace compiler
