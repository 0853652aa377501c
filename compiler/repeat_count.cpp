#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/builtin_calls.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "source/lexer.h"
#include "source/token.h"

#include <cstdint>

namespace compiler {
namespace {

namespace op = codegen::op;

constexpr std::int32_t largest_unrolled_count = 255;

// The count is pushed, the command runs, and LOOPCMD counts the pushed
// value down and jumps back to the command until it reaches 0. Returns the
// length of the command instruction.
std::int32_t emit_counted_loop(Context& cx, const vocabulary::CommandRow& row) {
  codegen::push(cx.code_buffer);
  const std::int32_t command_start = codegen::write_position(cx.code_buffer);
  emit_command_of(cx, row);
  const std::int32_t command_length = codegen::write_position(cx.code_buffer) - command_start;
  codegen::emit_opcode(cx.code_buffer, op::LOOPCMD);
  codegen::emit_byte(cx.code_buffer, -(command_length + 1));  // back to the command, from the displacement byte
  return command_length;
}

// A small constant count is shorter as that many copies of the command
// than as the loop that starts at start.
void unroll_if_shorter(Context& cx, const vocabulary::CommandRow& row, std::int32_t count, std::int32_t command_length,
                       std::int32_t start) {
  const std::int32_t loop_length = codegen::write_position(cx.code_buffer) - start;
  // The product in 64 bits: a large negative count must not wrap round.
  if (count > largest_unrolled_count || std::int64_t{count} * command_length >= loop_length) return;
  codegen::truncate(cx.code_buffer, start);
  for (std::int32_t i = 0; i < count; ++i) emit_command_of(cx, row);
}

}  // namespace

void compile_repeat_count_form(Context& cx, const vocabulary::CommandRow& row) {
  if (source::current_token(cx.tokens()).code == source::token_code::right_parenthesis) {
    emit_command_of(cx, row);
    return;
  }
  // Anything else is left for the caller's ")" check.
  if (!row.takes_repeat_count()) return;
  const std::int32_t start = codegen::write_position(cx.code_buffer);
  ExpressionDescriptor count;
  number_expression(cx, count);
  if (count.constant) {
    const std::int32_t command_length = emit_counted_loop(cx, row);
    unroll_if_shorter(cx, row, count.value, command_length, start);
    return;
  }
  // A zero count must not enter the loop, which would count it down past 0.
  codegen::emit_opcode(cx.code_buffer, op::JZS);
  const std::int32_t skip = codegen::write_position(cx.code_buffer);
  codegen::emit_byte(cx.code_buffer, 0);
  emit_counted_loop(cx, row);
  codegen::patch_byte(cx.code_buffer, skip, codegen::write_position(cx.code_buffer) - skip);
}

}  // namespace compiler
