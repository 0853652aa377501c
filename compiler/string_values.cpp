/*
 * Reads a value of a required kind through expression, then checks and converts it. Strings are
 * converted with character_to_string and characters with string_to_character. Constant strings are
 * checked by the descriptor's constant flag, and capacities are read with constant_expression. The
 * value forms and constant_string_length use a scratch descriptor for callers that need only the
 * code or the length.
 */
#include "compiler/string_values.h"

#include "codegen/code_buffer.h"
#include "compiler/character_conversions.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "diagnostics/diagnostics.h"
#include "source/positions.h"

namespace compiler {
namespace {

constexpr std::int32_t largest_capacity = 255;

}  // namespace

std::int32_t string_expression(Context& cx, ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  // The length starts at 0 so that expression fills it.
  d.length = 0;
  expression(cx, d);
  if (!is_string_like(d)) diagnostics::report_type_mismatch_at(at);
  // The conversion still runs after a reported mismatch.
  character_to_string(cx, d, true);
  return d.length;
}

void string_value(Context& cx) {
  ExpressionDescriptor scratch;
  string_expression(cx, scratch);
}

std::int32_t constant_string(Context& cx, ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  const std::int32_t length = string_expression(cx, d);
  if (d.constant) return length;
  diagnostics::report_at(212, "constant string required", at);
  return 0;
}

std::int32_t constant_string_length(Context& cx) {
  ExpressionDescriptor scratch;
  return constant_string(cx, scratch);
}

std::string constant_string_text(Context& cx) {
  // The saved write position lets the constant's code be truncated away, so only its text remains.
  // A non-constant gives an empty string after error 212.
  const std::int32_t start = codegen::write_position(cx.code_buffer);
  ExpressionDescriptor d;
  constant_string(cx, d);
  std::string text = d.constant ? std::move(d.text) : std::string();
  codegen::truncate(cx.code_buffer, start);
  return text;
}

void character_expression(Context& cx, ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  expression(cx, d);
  if (!is_string_like(d)) diagnostics::report_type_mismatch_at(at);
  string_to_character(cx, d, true);
}

void character_value(Context& cx) {
  ExpressionDescriptor scratch;
  character_expression(cx, scratch);
}

std::int32_t string_capacity(Context& cx) {
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  const std::int32_t capacity = constant_expression(cx);
  // Example: 256 or -1 reports error 329, and the value is still returned unchanged.
  if (capacity < 0 || capacity > largest_capacity) diagnostics::report_at(329, "invalid string length", at);
  return capacity;
}

}  // namespace compiler
