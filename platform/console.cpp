// Console text goes through the C library's standard streams on every
// system: in text mode they write each line end as the system's own ("\r\n"
// on Windows) and read it back as one line feed.
#include "platform/console.h"

#include <cstdio>

namespace platform {

void console_write(std::string_view text) {
  // An empty view may carry a null pointer, which fwrite must never get.
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void console_flush() { std::fflush(stdout); }

bool console_write_failed() { return std::ferror(stdout) != 0; }

bool console_read_line(std::string& line, std::size_t max_chars) {
  line.clear();
  while (line.size() < max_chars) {
    int c = std::fgetc(stdin);
    if (c == EOF) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

}  // namespace platform
