/*
 * Turns the text of a key literal into a key code with vocabulary::parse_key_text, and reports
 * text that is no key as error 213. Where a key is bound, text that is not a key name may still
 * name an integer constant. A key given by number gets note 5 with its name. key_name_of_code goes
 * from a code back to its text.
 */
#include "compiler/key_literals.h"

#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "symbols/symbol_table.h"

namespace compiler {
namespace {

bool blank_only(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// The word at the offset the status carries, up to the next blank.
std::string_view word_at(std::string_view text, unsigned offset) {
  // An offset past the end gives the empty word.
  if (offset >= text.size()) return {};
  std::string_view rest = text.substr(offset);
  return rest.substr(0, rest.find_first_of(" \t"));
}

void report_unknown_key(std::string_view text, unsigned status) {
  // With both bits set, the word starts at the offset held in the low bits: for "ctrl foo" with
  // offset 5, word_at gives "foo".
  if (status & vocabulary::key_status::report_error && status & vocabulary::key_status::shift_word_and_key_word) {
    std::string_view word = word_at(text, status & vocabulary::key_status::word_offset_mask);
    diagnostics::report(213, diagnostics::format_message("unknown key '%s' in <%s>", {word, text}));
    return;
  }
  diagnostics::report(213, diagnostics::format_message("unknown key <%s>", {text}));
}

bool readable(const vocabulary::ParsedKey& key) {
  // Readable means neither the invalid bit nor the report_error bit is set.
  return (key.status & (vocabulary::key_status::invalid | vocabulary::key_status::report_error)) == 0;
}

// Suggests the name of a key that was written as a number.
void note_key_name(std::string_view text, const vocabulary::ParsedKey& key) {
  if (!(key.status & vocabulary::key_status::given_as_number)) return;
  const vocabulary::KeyText name = vocabulary::key_code_to_text(key.code);
  // The note is given only when key_code_to_text has a name for the code.
  if (name.named) diagnostics::report(5, diagnostics::format_message("ORV name for key <%s> is <%s>", {text, name.text}));
}

const symbols::Symbol* integer_constant_named(Context& cx, std::string_view text) {
  const symbols::Symbol* symbol = symbols::find(cx.symbols, text);
  // Only variables flagged constant qualify; the caller narrows the value to a KeyCode.
  if (!symbol || symbol->kind != symbols::Kind::variable || !symbol->has(symbols::flag::constant)) return nullptr;
  return symbol;
}

}  // namespace

vocabulary::KeyCode key_code_of_literal(std::string_view text) {
  const vocabulary::ParsedKey key = vocabulary::parse_key_text(text);
  // Blank-only text returns the parser's code without a report.
  if (!readable(key) && !blank_only(text)) report_unknown_key(text, key.status);
  return key.code;
}

BoundKey key_of_bound_literal(Context& cx, std::string_view text) {
  const vocabulary::ParsedKey key = vocabulary::parse_key_text(text);
  if (readable(key)) {
    note_key_name(text, key);
    return {key.code, true};
  }
  if (const symbols::Symbol* constant = integer_constant_named(cx, text))
    return {static_cast<vocabulary::KeyCode>(constant->value), true};
  if (!blank_only(text)) report_unknown_key(text, key.status);
  // The default BoundKey: no_key and not readable.
  return {};
}

std::string key_name_of_code(vocabulary::KeyCode code) {
  // Code 0 gives empty text without consulting the vocabulary.
  if (code == 0) return {};
  return vocabulary::key_code_to_text(code).text;
}

}  // namespace compiler
