/*
 * Converts key literals and codes without a key table: a blank literal yields no_key silently, and
 * any other literal is reported as an unknown key and yields no_key. Only code 0 has text, the
 * empty string.
 */
#include "vocabulary/key_names.h"

#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"

namespace vocabulary {
namespace {

bool blank_only(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

std::uint16_t key_code_of_literal(std::string_view text) {
  if (blank_only(text)) return no_key;
  diagnostics::report(213, diagnostics::format_message("unknown key <%s>", {text}));
  return no_key;
}

std::optional<std::string> key_text_of_code(std::uint16_t code) {
  if (code == 0) return std::string();
  return std::nullopt;
}

}  // namespace vocabulary
