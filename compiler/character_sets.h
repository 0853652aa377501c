#pragma once
// chrset("...") and tabset("...") turn a descriptive text into a 256-bit
// set at compile time, a string of 32 bytes.
#include "compiler/context.h"
#include "compiler/expression_descriptor.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace compiler {

enum class SetKind { characters, tabs };

inline constexpr std::size_t bit_set_bytes = 32;
using BitSet = std::array<std::uint8_t, bit_set_bytes>;

struct BuiltSet {
  BitSet bits{};
  bool valid = true;  // false: built up to the fault, which is reported
};

// "a-z", "~a-z", escapes such as "\d065", "\x41", "\t".
BuiltSet build_character_set(std::string_view text);
// Tab positions 1 to 255 separated by blanks: "5 9 17".
BuiltSet build_tab_set(std::string_view text);

// Compiles the operand that starts at the keyword chrset or tabset.
void set_operand(Context& cx, SetKind kind, ExpressionDescriptor& d);

}  // namespace compiler
