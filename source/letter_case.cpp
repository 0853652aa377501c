/*
 * Converts and compares text one character at a time through to_upper and to_lower, in place or on
 * a copy.
 */
#include "source/letter_case.h"

namespace source {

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

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  // Lengths are checked first, so the loop can index both strings by the same position.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_upper(a[i]) != to_upper(b[i])) return false;
  return true;
}

}  // namespace source
