/*
 * Maps a type code to the word the pages show; an unknown code is shown in hexadecimal.
 */
#include "reference/type_words.h"

#include "reference/markdown.h"
#include "vocabulary/types.h"

namespace reference {

std::string type_word(std::uint32_t type_code) {
  namespace type = vocabulary::type;
  switch (type_code) {
    case type::none: return "none";
    case type::boolean: return "boolean";
    case type::integer: return "integer";
    case type::character: return "character";
    case type::string: return "string";
    default: return hexadecimal(type_code);
  }
}

}  // namespace reference
