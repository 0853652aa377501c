#include "compiler/substrings.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "compiler/context.h"
#include "compiler/expressions.h"
#include "compiler/temporaries.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/token.h"

#include <algorithm>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

constexpr std::int64_t largest_capacity = 255;

// A part whose size is not known at compile time can be as long as the
// string: a parameter's string can be of any capacity. A global string
// sized by its initial text may be longer than any temporary.
std::int32_t capacity_of(const symbols::Symbol& variable) {
  if (variable.type & symbols::type::address_in_slot) return static_cast<std::int32_t>(largest_capacity);
  return static_cast<std::int32_t>(std::min<std::int64_t>(variable.size, largest_capacity));
}

std::int32_t constant_capacity(std::int32_t start, std::int64_t count, bool fits) {
  if (start < 1 || !fits || count < 1) return 0;
  return static_cast<std::int32_t>(std::min(count, largest_capacity));
}

// s[i:n]: the source address, the start and the count are on the stack.
std::int32_t counted_part(Context& cx, const symbols::Symbol& variable, const ExpressionDescriptor& start) {
  source::next_token(cx.tokens());
  codegen::push(cx.code_buffer);
  ExpressionDescriptor count;
  number_expression(cx, count);
  codegen::push(cx.code_buffer);
  if (start.constant && count.constant) return constant_capacity(start.value, count.value, true);
  return capacity_of(variable);
}

// s[i..j]: with constants the end itself is passed as the count, and
// SUBSTR cuts the copy to the capacity, j - i + 1; otherwise the count is
// computed at run time from a second copy of the start.
std::int32_t ranged_part(Context& cx, const symbols::Symbol& variable, const ExpressionDescriptor& start) {
  source::next_token(cx.tokens());
  codegen::push(cx.code_buffer);
  const std::int32_t second_start = codegen::write_position(cx.code_buffer);
  codegen::push_again(cx.code_buffer);
  ExpressionDescriptor end;
  number_expression(cx, end);
  if (start.constant && end.constant) {
    codegen::truncate(cx.code_buffer, second_start);
    codegen::load_literal(cx.code_buffer, end.value);
    codegen::push(cx.code_buffer);
    const std::int64_t count = static_cast<std::int64_t>(end.value) - start.value + 1;
    return constant_capacity(start.value, count, end.value >= 1);
  }
  codegen::emit_opcode(cx.code_buffer, op::SUB);
  codegen::emit_opcode(cx.code_buffer, op::NEG);
  codegen::emit_opcode(cx.code_buffer, op::INC);
  codegen::push(cx.code_buffer);
  return capacity_of(variable);
}

}  // namespace

void substring(Context& cx, const symbols::Symbol& variable, ExpressionDescriptor& d) {
  codegen::push(cx.code_buffer);
  source::next_token(cx.tokens());
  ExpressionDescriptor start;
  number_expression(cx, start);
  // s[i] is s[i:1]: the lexer delivers the number 1 and the "]" again.
  if (source::current_token(cx.tokens()).code == code::right_bracket) {
    source::inject_pair(cx.tokens());
    source::current_token(cx.tokens()).code = code::colon;
  }
  std::int32_t capacity = 0;
  if (source::current_token(cx.tokens()).code == code::colon) {
    capacity = counted_part(cx, variable, start);
  } else if (source::current_token(cx.tokens()).code == code::range) {
    capacity = ranged_part(cx, variable, start);
  } else {
    source::expect_right_bracket(cx.tokens());
    return;
  }
  allocate_temporary(cx, capacity);
  codegen::emit_opcode(cx.code_buffer, op::SUBSTR);
  codegen::emit_byte(cx.code_buffer, capacity);
  source::expect_right_bracket(cx.tokens());
  d.type = symbols::type::string;
  d.length = capacity;
  d.constant = false;
  d.temporary = false;
}

}  // namespace compiler
