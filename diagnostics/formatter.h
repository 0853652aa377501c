#pragma once
// The printf-like formatter that builds message texts: %s and %fs take a
// text, %d the low 16 bits of an integer as signed decimal, %x those bits
// sign-widened to 32 and written in lower-case hex, %lx the full 32 bits in
// hex. A width between "%" and the letter right-aligns the result, and a
// result wider than the field turns into that many "*".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace diagnostics {

class FormatArgument {
 public:
  FormatArgument(std::string_view text) : text_(text) {}
  FormatArgument(const char* text) : text_(text) {}
  FormatArgument(const std::string& text) : text_(text) {}
  FormatArgument(int value) : number_(static_cast<std::int64_t>(value)) {}
  FormatArgument(long value) : number_(static_cast<std::int64_t>(value)) {}
  FormatArgument(long long value) : number_(static_cast<std::int64_t>(value)) {}
  FormatArgument(unsigned value) : number_(static_cast<std::int64_t>(value)) {}
  FormatArgument(unsigned long value) : number_(static_cast<std::int64_t>(value)) {}

  std::string_view text() const { return text_; }
  std::int64_t number() const { return number_; }

 private:
  std::string_view text_;
  std::int64_t number_ = 0;
};

std::string format_message(std::string_view format, std::initializer_list<FormatArgument> arguments = {});

// A text as the console shows it: a control byte (0x00 to 0x1F and 0x7F)
// appears in caret notation, ESC as "^[" and DEL as "^?", so that no text
// taken from a source can move the cursor or command the terminal. The
// line feed, which message texts use as a line end, and the tab, which
// only moves along the line, stay as they are.
std::string visible_text(std::string_view text);

}  // namespace diagnostics
