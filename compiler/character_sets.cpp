#include "compiler/character_sets.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/string_values.h"
#include "compiler/temporaries.h"
#include "compiler/text_routines.h"
#include "diagnostics/diagnostics.h"
#include "source/expect.h"
#include "vocabulary/letter_case.h"
#include "source/lexer.h"
#include "source/positions.h"

#include <optional>
#include <string>

namespace compiler {
namespace {

namespace op = codegen::op;

constexpr int chrset_command = 854;
constexpr int largest_character = 255;

// The letters after a backslash. The first three select a character code
// written in digits (decimal, hexadecimal, octal); from index 7 on the
// index is the character itself (\a is 7, \r is 13). The "x" fillers are
// never matched, since the first "x" is found first.
constexpr std::string_view escape_letters = "dxoxxxxabtnvfr";

struct DigitForm {
  int base;
  std::size_t digits;
};
constexpr DigitForm digit_forms[] = {{10, 3}, {16, 2}, {8, 3}};
constexpr std::size_t first_named_escape = 7;

// Reads one character of a set text at the cursor and moves past it;
// nothing when it is not a valid character code.
std::optional<int> decode_character(std::string_view text, std::size_t& cursor) {
  const char c = text[cursor++];
  if (c != '\\') return static_cast<unsigned char>(c);
  if (cursor >= text.size()) return std::nullopt;
  const char escape = text[cursor++];
  const std::size_t index = escape_letters.find(vocabulary::to_lower(escape));
  if (index == std::string_view::npos) return static_cast<unsigned char>(escape);
  if (index >= first_named_escape) return static_cast<int>(index);
  const DigitForm form = digit_forms[index];
  const NumberRead number = read_number(text.substr(cursor), form.base, form.digits);
  cursor += number.characters;
  if (number.characters != form.digits) return std::nullopt;
  // A code such as \d999 names no character of the set.
  if (number.value < 0 || number.value > largest_character) return std::nullopt;
  return number.value;
}

void mark_range(BitSet& bits, int low, int high, bool clearing) {
  for (int bit = low; bit <= high; ++bit) {
    if (clearing)
      clear_bit(bits, bit);
    else
      set_bit(bits, bit);
  }
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr int first_tab = 1;
constexpr int last_tab = 255;

std::string_view text_of(const BitSet& bits) {
  return {reinterpret_cast<const char*>(bits.data()), bits.size()};
}

// The set as a constant string of 32 bytes.
void compile_constant_set(Context& cx, SetKind kind, ExpressionDescriptor& d, diagnostics::SourcePosition argument_at) {
  const std::string text = std::move(d.text);
  codegen::truncate(cx.code_buffer, d.start);
  const BuiltSet set = kind == SetKind::characters ? build_character_set(text) : build_tab_set(text);
  if (!set.valid)
    diagnostics::report_at(206, kind == SetKind::characters ? "Invalid Character Set" : "Invalid Tab Set", argument_at);
  source::expect_right_parenthesis(cx.tokens());
  d.text = std::string(text_of(set.bits));
  d.type = symbols::type::string;
  d.length = static_cast<std::int32_t>(bit_set_bytes);
  d.constant = true;
  d.temporary = false;
  emit_string_literal(cx, d.text);
}

// The editor builds a character set from a text known only at run time.
void compile_run_time_set(Context& cx, SetKind kind, ExpressionDescriptor& d, diagnostics::SourcePosition argument_at) {
  if (kind == SetKind::tabs) diagnostics::report_at(212, "constant string required", argument_at);
  codegen::push(cx.code_buffer);
  allocate_temporary(cx, static_cast<std::int32_t>(bit_set_bytes));
  codegen::emit_opcode(cx.code_buffer, op::SWAP);
  codegen::emit_opcode(cx.code_buffer, op::PUSHSTR);
  codegen::emit_command(cx.code_buffer, chrset_command);
  source::expect_right_parenthesis(cx.tokens());
  // The value is the set's own temporary of 32 bytes, which a
  // concatenation must not take for a 255-character one.
  d.length = static_cast<std::int32_t>(bit_set_bytes);
  d.temporary = false;
}

}  // namespace

BuiltSet build_character_set(std::string_view text) {
  BuiltSet set;
  if (text.empty()) return set;
  std::size_t cursor = 0;
  bool clearing = false;
  if (text[0] == '~') {
    set.bits.fill(0xFF);
    clearing = true;
    cursor = 1;
  }
  while (cursor < text.size()) {
    const std::optional<int> low = decode_character(text, cursor);
    std::optional<int> high = low;
    if (cursor + 1 < text.size() && text[cursor] == '-') {
      ++cursor;
      high = decode_character(text, cursor);
    }
    if (!low || !high || *high < *low) {
      set.valid = false;
      return set;
    }
    mark_range(set.bits, *low, *high, clearing);
  }
  return set;
}

BuiltSet build_tab_set(std::string_view text) {
  BuiltSet set;
  std::size_t cursor = 0;
  while (cursor < text.size()) {
    if (is_blank(text[cursor])) {
      ++cursor;
      continue;
    }
    const NumberRead number = read_number(text.substr(cursor), 10, text.size() - cursor);
    cursor += number.characters;
    const int tab = static_cast<std::int16_t>(number.value & 0xFFFF);
    if (number.characters == 0 || tab < first_tab || tab > last_tab) {
      set.valid = false;
      return set;
    }
    set_bit(set.bits, tab);
  }
  return set;
}

void set_operand(Context& cx, SetKind kind, ExpressionDescriptor& d) {
  const std::int32_t start = d.start;
  source::next_token(cx.tokens());
  source::expect_left_parenthesis(cx.tokens());
  const diagnostics::SourcePosition argument_at = source::current_token_position(cx.tokens());
  string_expression(cx, d);
  d.start = start;
  if (d.constant)
    compile_constant_set(cx, kind, d, argument_at);
  else
    compile_run_time_set(cx, kind, d, argument_at);
}

}  // namespace compiler
