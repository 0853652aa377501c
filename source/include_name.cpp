#include "source/include_name.h"

#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "files/file_names.h"
#include "platform/thread_binding.h"
#include "source/expect.h"
#include "source/lexer.h"

namespace source {
namespace {

bool current_is(int code) { return current_token().code == code; }

std::optional<std::string> read_file_name(bool required) {
  std::string name;
  bool bracketed = current_is(token_code::left_bracket);
  if (bracketed) {
    next_token();
    name = files::directory_part(platform::bound<files::FileNames>().source);
  }
  if (!current_is(token_code::string_literal)) {
    if (required) diagnostics::report(322, "filename expected");
    return std::nullopt;
  }
  name += current_token().text;
  if (bracketed) {
    // The "]" is checked without reading past it: the token after it
    // belongs after the included file.
    next_token();
    require_punctuation(token_code::right_bracket);
  }
  return name;
}

}  // namespace

std::string read_include_file_name() { return read_file_name(true).value_or(std::string()); }

std::optional<std::string> read_optional_file_name() { return read_file_name(false); }

}  // namespace source
