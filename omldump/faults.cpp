/*
 * Builds message text printf-style and writes code positions in hexadecimal.
 */
#include "omldump/faults.h"

#include <cstdarg>
#include <cstdio>

namespace omldump {

std::string format(const char* pattern, ...) {
  va_list arguments;
  va_start(arguments, pattern);
  va_list measuring;
  // vsnprintf uses up its argument list, so a copy measures the length and the original writes the
  // text.
  va_copy(measuring, arguments);
  const int length = std::vsnprintf(nullptr, 0, pattern, measuring);
  va_end(measuring);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The extra byte holds the terminator vsnprintf writes. A negative length gives empty text.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, arguments);
  va_end(arguments);
  return text;
}

// Pads to at least digits places, so 42 gives 0x002a.
std::string hex(std::uint32_t value, int digits) { return format("0x%0*x", digits, value); }

std::string in_code(std::uint32_t offset) { return "code " + hex(offset); }

}  // namespace omldump
