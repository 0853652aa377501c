/*
 * Scans characters 0 to 255 in order for the first one in the class; the end-of-input class is
 * never found, since 256 is excluded.
 */
#include "source/character_classes.h"

namespace source {

std::optional<char> first_character_of(CharacterClass character_class) {
  for (int c = 0; c < end_of_input_character; ++c)
    if (class_of(c) == character_class) return static_cast<char>(c);
  return std::nullopt;
}

}  // namespace source
