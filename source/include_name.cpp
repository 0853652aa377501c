/*
 * Reads the file name of an include directive or binary block from the token stream. A name in
 * brackets is taken relative to the main source's directory. Both entry points share one reader
 * and differ only in whether a missing string is reported.
 */
#include "source/include_name.h"

#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "source/expect.h"
#include "source/lexer.h"

namespace source {
namespace {

bool current_is(Tokens tokens, int code) { return current_token(tokens).code == code; }

std::optional<std::string> read_file_name(Tokens tokens, const files::FileNames& names, bool required) {
  std::string name;
  bool bracketed = current_is(tokens, token_code::left_bracket);
  if (bracketed) {
    next_token(tokens);
    // The directory part is put in front of the literal, so a bracketed name resolves next to the
    // main source.
    name = files::directory_part(names.source);
  }
  if (!current_is(tokens, token_code::string_literal)) {
    if (required) diagnostics::report(322, "filename expected");
    return std::nullopt;
  }
  name += current_token(tokens).text;
  if (bracketed) {
    // The "]" is checked without reading past it: the token after it
    // belongs after the included file.
    next_token(tokens);
    require_punctuation(tokens, token_code::right_bracket);
  }
  return name;
}

}  // namespace

std::string read_include_file_name(Tokens tokens, const files::FileNames& names) {
  // After error 322 there is no name, and an empty string is returned.
  return read_file_name(tokens, names, true).value_or(std::string());
}

std::optional<std::string> read_optional_file_name(Tokens tokens, const files::FileNames& names) {
  return read_file_name(tokens, names, false);
}

}  // namespace source
