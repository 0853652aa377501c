#pragma once
// The texts an editor holds open, addressed by URI, and the conversion
// between the compiler's places (line from 1, column in bytes from 1) and the
// protocol's (line and UTF-16 unit from 0).
#include <string>
#include <string_view>

namespace omlls {

std::string path_of_uri(const std::string& uri);
std::string uri_of_path(const std::string& path);

// The line (from 0) of the text, without its line end; empty past the end.
std::string_view line_of(std::string_view text, int line);
// The UTF-16 units of the first bytes of a line, and the other way.
int utf16_units(std::string_view line, std::size_t bytes);
std::size_t bytes_of_units(std::string_view line, int units);
// The byte offset of a protocol position in the text.
std::size_t offset_of(std::string_view text, int line, int character);

// The name-like word (letters, digits, "_") around a byte of a line, from
// its first byte; empty when there is none there.
struct Word {
  std::size_t start = 0;
  std::string text;
};
Word word_at(std::string_view line, std::size_t byte);

}  // namespace omlls
