#pragma once
// The top-level loop of one compilation: the source is a flat sequence of
// declarations, directives and description lines, each handed by its first
// token to the compiler that owns it.
#include <cstdint>
#include <string>
#include <vector>

namespace driver {

inline constexpr std::size_t first_description_capacity = 256;

struct DescriptionState {
  bool has_first_line = false;
  std::string first_line;
  // Every further "$" line as a 16-bit length and its characters.
  std::vector<std::uint8_t> further_lines;
};

DescriptionState& description_state();
void reset_descriptions();

// The table of declaration heads as the compilers of every folder register
// them, with the description line ("$") of this one.
void register_declaration_heads();

// Compiles the whole source; returns at the end of input with the include
// stack empty.
void compile_whole_source();

}  // namespace driver
