#include "source/include_name.h"

#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "files/run_settings.h"
#include "source/expect.h"
#include "source/lexer.h"

namespace source {
namespace {

bool current_is(int code) { return current_token().code == code; }

void report_filename_expected() { diagnostics::report(322, "filename expected"); }

}  // namespace

std::string read_include_file_name() {
  if (current_is(token_code::string_literal)) return current_token().text;
  if (!current_is(token_code::left_bracket)) {
    report_filename_expected();
    return {};
  }
  next_token();
  if (!current_is(token_code::string_literal)) {
    report_filename_expected();
    return {};
  }
  std::string name = files::directory_part(files::run_settings().source_name) + current_token().text;
  // The "]" is checked without reading past it: the token after it belongs
  // after the included file.
  next_token();
  require_punctuation(token_code::right_bracket);
  return name;
}

}  // namespace source
