#pragma once
// The console: standard output for every message, standard input for the
// menu and the questions.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The line end the compiler writes; the standard stream's text mode turns
// it into the system's own ("\r\n" on Windows).
inline constexpr std::string_view console_line_end = "\n";

void console_write(std::string_view text);
void console_flush();
// True once a write to standard output has failed (a full disk, a closed
// pipe): text the user asked for is lost.
bool console_write_failed();

// Reads characters up to and including a line feed, but at most max_chars of
// them; the rest of a longer line stays for the next read. False at end of
// input when nothing was read.
bool console_read_line(std::string& line, std::size_t max_chars);

bool stdout_is_console();

}  // namespace platform
