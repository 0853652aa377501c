/*
 * Whole-string case conversion, in place or on a copy, applying to_upper or to_lower to each byte
 * so only ASCII letters change.
 */
#include "vocabulary/letter_case.h"

namespace vocabulary {

void make_upper_case(std::string& text) {
  for (char& c : text) c = to_upper(c);
}

void make_lower_case(std::string& text) {
  for (char& c : text) c = to_lower(c);
}

std::string upper_case(std::string_view text) {
  std::string result(text);
  make_upper_case(result);
  return result;
}

std::string lower_case(std::string_view text) {
  std::string result(text);
  make_lower_case(result);
  return result;
}

}  // namespace vocabulary
