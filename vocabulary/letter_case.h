#pragma once
// Letter case by plain ASCII rules, as the language compares its vocabulary:
// only "A".."Z" and "a".."z" are letters; every other byte is left unchanged
// and is neither a letter nor a digit.
#include <string>
#include <string_view>

namespace vocabulary {

constexpr bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool is_letter(char c) { return is_upper(c) || is_lower(c); }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_letter_or_digit(char c) { return is_letter(c) || is_digit(c); }

constexpr char to_upper(char c) { return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);
void make_upper_case(std::string& text);
void make_lower_case(std::string& text);

}  // namespace vocabulary
