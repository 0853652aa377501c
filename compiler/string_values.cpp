#include "compiler/string_values.h"

#include "codegen/code_buffer.h"
#include "compiler/character_conversions.h"
#include "compiler/expressions.h"
#include "compiler/module_records.h"
#include "diagnostics/diagnostics.h"
#include "source/positions.h"

namespace compiler {
namespace {

constexpr std::int32_t largest_capacity = 255;

}  // namespace

std::int32_t string_expression(ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  d.length = 0;
  expression(d);
  if (!is_string_like(d)) diagnostics::report_type_mismatch_at(at);
  character_to_string(d, true);
  return d.length;
}

void string_value() {
  ExpressionDescriptor scratch;
  string_expression(scratch);
}

std::int32_t constant_string(ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  const std::int32_t length = string_expression(d);
  if (d.constant) return length;
  diagnostics::report_at(212, "constant string required", at);
  return 0;
}

std::int32_t constant_string_length() {
  ExpressionDescriptor scratch;
  return constant_string(scratch);
}

std::string constant_string_text() {
  const std::int32_t start = codegen::write_position(code_buffer());
  ExpressionDescriptor d;
  constant_string(d);
  std::string text = d.constant ? std::move(d.text) : std::string();
  codegen::truncate(code_buffer(), start);
  return text;
}

void character_expression(ExpressionDescriptor& d) {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  expression(d);
  if (!is_string_like(d)) diagnostics::report_type_mismatch_at(at);
  string_to_character(d, true);
}

void character_value() {
  ExpressionDescriptor scratch;
  character_expression(scratch);
}

std::int32_t string_capacity() {
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  const std::int32_t capacity = constant_expression();
  if (capacity < 0 || capacity > largest_capacity) diagnostics::report_at(329, "invalid string length", at);
  return capacity;
}

}  // namespace compiler
