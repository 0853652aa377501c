/*
 * Sends all text to the user through emit, which appends to a capture string when one is set and
 * writes to the console otherwise. The first write that is not silent shows a banner unless quiet
 * is set. A pending-line flag lets progress dots share a line until the next begin_line ends it. A
 * failed console write marks the output as lost and ends the run once.
 */
#include "diagnostics/console.h"

#include "diagnostics/diagnostics.h"
#include "platform/console.h"
#include "platform/thread_binding.h"

namespace diagnostics {
namespace {

ConsoleState& state() { return console_state(); }

constexpr std::string_view banner_first_line = "OML Compiler V4.50.rc18 - 2024 Feb 16";
constexpr std::string_view banner_second_line = "Compiles OML macro sources and editor interfaces";

void emit(std::string_view text) {
  if (state().captured)
    state().captured->append(text);
  else
    platform::console_write(text);
}

// Nothing more can be told to the user: the run ends as failed, once.
void check_written() {
  // Captured output cannot fail, and output_lost makes the run end only on the first failure.
  if (state().output_lost || state().captured || !platform::console_write_failed()) return;
  state().output_lost = true;
  end_run_after_lost_output();
}

void show_banner_once() {
  if (state().banner_shown || state().quiet) return;
  state().banner_shown = true;
  // The empty third line leaves a blank line after the banner.
  for (std::string_view line : {banner_first_line, banner_second_line, std::string_view()}) {
    emit(line);
    emit(platform::console_line_end);
  }
}

}  // namespace


void write_text(std::string_view text) {
  if (state().silent) return;
  show_banner_once();
  emit(text);
  check_written();
}

void end_line() { write_text(platform::console_line_end); }

void write_line(std::string_view text) {
  write_text(text);
  end_line();
}

void begin_line(std::string_view text) {
  end_pending_line();
  write_text(text);
}

void say(std::string_view text) {
  begin_line(text);
  end_line();
}

void progress_dot() {
  write_text(".");
  state().pending_line = true;
}

void write_version_line() {
  // Marking the banner shown first stops write_text from printing the whole banner ahead of the
  // version line.
  state().banner_shown = true;
  write_line(banner_first_line);
}

void set_line_pending() { state().pending_line = true; }

void end_pending_line() {
  if (!state().pending_line) return;
  state().pending_line = false;
  end_line();
}

bool flush_console() {
  if (!state().captured) platform::console_flush();
  check_written();
  // After output is lost this stays false for the rest of the run.
  return !state().output_lost;
}

std::string ask(std::string_view question, std::size_t buffer_size) {
  begin_line(question);
  flush_console();
  std::string answer;
  // One byte of the buffer is kept back from the read, so a buffer size of 0 or 1 reads nothing.
  if (buffer_size > 1) platform::console_read_line(answer, buffer_size - 1);
  // Up to two trailing CR or LF characters are removed, so "yes\r\n" becomes "yes".
  for (int i = 0; i < 2 && !answer.empty() && (answer.back() == '\r' || answer.back() == '\n'); ++i)
    answer.pop_back();
  return answer;
}

}  // namespace diagnostics
