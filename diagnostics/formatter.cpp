/*
 * Builds message texts by walking the format once and taking the next FormatArgument for each
 * conversion. It also rewrites control bytes of a text in caret notation so they can be shown.
 */
#include "diagnostics/formatter.h"

#include <cstdio>

namespace diagnostics {
namespace {

// Nine bytes hold the up to 8 hex digits of a 32-bit value plus the terminator.
std::string hex(std::uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(value));
  return digits;
}

// A width of 3 turns "7" into "  7" and "12345" into "***"; a width of 0 leaves the text as it is.
std::string fit_to_width(std::string converted, std::size_t width) {
  if (width == 0 || converted.size() == width) return converted;
  if (converted.size() > width) return std::string(width, '*');
  return std::string(width - converted.size(), ' ') + converted;
}

}  // namespace

std::string format_message(std::string_view format, std::initializer_list<FormatArgument> arguments) {
  std::string out;
  const FormatArgument* next = arguments.begin();
  // Past the last argument this yields an empty text whose number is 0, so a short list gives
  // empty or zero fields.
  auto take = [&]() -> FormatArgument {
    return next == arguments.end() ? FormatArgument(std::string_view()) : *next++;
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    // A '%' that ends the format is copied as it is.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    ++i;
    std::size_t width = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') width = width * 10 + (format[i++] - '0');
    // A width with no letter after it, such as a trailing "%12", produces nothing.
    if (i == format.size()) break;
    std::string_view rest = format.substr(i);
    std::string converted;
    if (rest.starts_with("fs")) {
      converted = take().text();
      // This skips the second letter of the two-letter conversion.
      ++i;
    } else if (rest.starts_with("lx")) {
      converted = hex(static_cast<std::uint32_t>(take().number()));
      ++i;
    } else if (format[i] == 's') {
      converted = take().text();
    } else if (format[i] == 'd') {
      // Only the low 16 bits count: 70000 becomes 4464, and 0xFFFF becomes -1.
      converted = std::to_string(static_cast<std::int16_t>(take().number() & 0xFFFF));
    } else if (format[i] == 'x') {
      auto low = static_cast<std::int16_t>(take().number() & 0xFFFF);
      // 0xFFFF is taken as -1 and then widened, so it is written as "ffffffff".
      converted = hex(static_cast<std::uint32_t>(static_cast<std::int32_t>(low)));
    } else {
      // An unknown letter is copied as itself, so "%%" gives "%".
      converted = std::string(1, format[i]);
    }
    out += fit_to_width(std::move(converted), width);
  }
  return out;
}

std::string visible_text(std::string_view text) {
  constexpr char delete_byte = 0x7F;
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const bool control = (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') || c == delete_byte;
    if (!control) {
      out += c;
      continue;
    }
    // Caret notation: the byte's partner 0x40 higher, "?" for DEL.
    out += '^';
    // Flipping bit 0x40 turns 0x01 into 'A', which is shown as "^A".
    out += static_cast<char>(c ^ 0x40);
  }
  return out;
}

}  // namespace diagnostics
