#include "omlls/text_document.h"

#include <cctype>

namespace omlls {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_word_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Bytes a UTF-8 sequence that begins with this byte takes, and the UTF-16
// units it becomes; a stray byte counts as one unit, as editors show it.
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string path_of_uri(const std::string& uri) {
  std::string_view rest = uri;
  if (rest.substr(0, 7) == "file://") rest.remove_prefix(7);
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 && hex_value(rest[i + 2]) >= 0) {
      path += static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

std::string uri_of_path(const std::string& path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += digits[c >> 4];
      uri += digits[c & 15];
    }
  }
  return uri;
}

// Where the line that begins at the byte ends: its "\r" or "\n", or the
// text's end. A plain loop: find_first_of with a set searches the set once
// for every byte, which a long buffer feels on every edit.
namespace {
std::size_t line_end(std::string_view text, std::size_t from) {
  std::size_t at = from;
  while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
  return at;
}
}  // namespace

std::string_view line_of(std::string_view text, int line) {
  std::size_t start = offset_of(text, line, 0);
  return text.substr(start, line_end(text, start) - start);
}

int utf16_units(std::string_view line, std::size_t bytes) {
  int units = 0;
  for (std::size_t i = 0; i < bytes && i < line.size();) {
    std::size_t length = sequence_length(static_cast<unsigned char>(line[i]));
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

std::size_t bytes_of_units(std::string_view line, int units) {
  std::size_t i = 0;
  while (units > 0 && i < line.size()) {
    std::size_t length = sequence_length(static_cast<unsigned char>(line[i]));
    units -= length == 4 ? 2 : 1;
    i += length;
  }
  return std::min(i, line.size());
}

// Lines end at CR LF, LF or a lone CR, as the compiler counts them.
std::size_t offset_of(std::string_view text, int line, int character) {
  std::size_t at = 0;
  for (int i = 0; i < line && at < text.size(); ++i) {
    std::size_t end = line_end(text, at);
    if (end == text.size()) return text.size();
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return at + bytes_of_units(text.substr(at, line_end(text, at) - at), character);
}

Word word_at(std::string_view line, std::size_t byte) {
  if (byte > line.size()) return {};
  std::size_t start = byte;
  while (start > 0 && is_word_byte(line[start - 1])) --start;
  std::size_t end = byte;
  while (end < line.size() && is_word_byte(line[end])) ++end;
  return {start, std::string(line.substr(start, end - start))};
}

}  // namespace omlls
