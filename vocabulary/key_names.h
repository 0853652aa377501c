#pragma once
// Translation between the text of a key literal and its 16-bit key code.
// The key-name tables are not part of the program yet: until they are, no
// text is a known key and only key code 0 has a name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vocabulary {

inline constexpr std::uint16_t no_key = 0xFFFF;

// The key code of the text between the angle brackets. A text that is not
// a key is reported at the current token as "unknown key <%s>" (213) and
// gives no_key; a text of blanks only gives no_key without a report.
std::uint16_t key_code_of_literal(std::string_view text);

// The canonical text of a key code; nothing when the text cannot be given
// now, in which case the caller asks the editor at run time.
std::optional<std::string> key_text_of_code(std::uint16_t code);

}  // namespace vocabulary
