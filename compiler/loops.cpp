#include "compiler/loops.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/assignments.h"
#include "compiler/compiling_state.h"
#include "compiler/condition.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/expressions.h"
#include "compiler/statements.h"
#include "compiler/temporaries.h"
#include "compiler/variable_operands.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"
#include "vocabulary/name_order.h"

#include <string_view>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;
namespace type = symbols::type;

// The top of a loop: a marker, so that the position moves with the code
// when jumps before it are shortened.
std::int32_t loop_top(Context& cx, int kind) {
  const std::int32_t top = codegen::write_position(cx.code_buffer);
  codegen::label_marker(cx.fixups, top, kind);
  return top;
}

// The body's break leaves to a label placed after the loop; continue goes
// to the given target.
std::int32_t begin_body(Context& cx, std::int32_t continue_target) {
  BlockState& block = cx.compiling.block;
  block.continue_label = continue_target;
  block.break_label = codegen::new_pending_label(cx.fixups);
  return block.break_label;
}

// Words such as "to" and "times" are no tokens of their own.
void expect_word(Context& cx, std::string_view word, std::string_view description) {
  if (vocabulary::same_name(source::current_token(cx.tokens()).text, word)) {
    source::next_token(cx.tokens());
    return;
  }
  diagnostics::report(336, diagnostics::format_message("%s expected", {description}));
}

void load_slot(Context& cx, const HiddenSlot& slot) {
  codegen::load_integer_variable(cx.code_buffer, slot.offset, false);
}
void store_slot(Context& cx, const HiddenSlot& slot) {
  codegen::store_integer_variable(cx.code_buffer, slot.offset, false);
}

// for v = a to b: the variable and its first value.
symbols::Symbol* compile_for_variable(Context& cx) {
  symbols::Symbol* variable = find_assignable_variable(cx);
  if (!variable) return nullptr;
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  // The loop counts: a variable that holds no number cannot be counted.
  if ((variable->type & type::class_mask) != type::integer_class) diagnostics::report_type_mismatch_at(at);
  source::next_token(cx.tokens());
  compile_assignment(cx, *variable, false);
  variable->flags |= symbols::flag::used;
  return variable;
}

// v = v + step (or - step, or INC/DEC), through the reference for a var
// parameter; the store leaves the new value in the accumulator.
void compile_step(Context& cx, const symbols::Symbol& variable, bool upwards, const HiddenSlot* step) {
  const bool by_reference = (variable.type & type::caller_variable) != 0;
  if (by_reference) {
    codegen::load_integer_variable(cx.code_buffer, variable.address, variable.global);
    codegen::push(cx.code_buffer);
  }
  codegen::load_variable_value(cx.code_buffer, variable);
  if (step) {
    codegen::push(cx.code_buffer);
    load_slot(cx, *step);
    codegen::emit_opcode(cx.code_buffer, upwards ? op::ADD : op::SUB);
  } else {
    codegen::emit_opcode(cx.code_buffer, upwards ? op::INC : op::DEC);
  }
  codegen::store_into_variable(cx.code_buffer, variable);
}

}  // namespace

// T: condition, JZ X; body; JMP T; X:. continue goes to the condition.
void compile_while_statement(Context& cx) {
  Block loop(cx.compiling.block);  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(cx, codegen::reference_kind);
  const std::int32_t exit = begin_body(cx, top);
  source::next_token(cx.tokens());
  condition(cx);
  const std::int32_t after = emit_jump(cx, true, codegen::new_label, op::JZ);
  compile_statement_list(cx);
  source::expect_keyword(cx.tokens(), code::keyword_endwhile);
  emit_jump(cx, false, top, op::JMP);
  place_here(cx, after);
  place_here(cx, exit);
}

// T: body; JMP T. A body that nothing can leave is worth a note.
void compile_loop_statement(Context& cx) {
  Block loop(cx.compiling.block);  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(cx, codegen::reference_kind);
  const std::int32_t exit = begin_body(cx, top);
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  source::next_token(cx.tokens());
  bool& exit_seen = cx.statements.exit_seen;
  const bool saved_exit_seen = exit_seen;
  exit_seen = false;
  compile_statement_list(cx);
  if (!exit_seen) diagnostics::report_at(3, "Possibly infinite loop", at);
  source::expect_keyword(cx.tokens(), code::keyword_endloop);
  emit_jump(cx, false, top, op::JMP);
  place_here(cx, exit);
  exit_seen = saved_exit_seen;
}

// T: body; condition; JZ T. continue keeps the enclosing loop's target.
void compile_repeat_statement(Context& cx) {
  Block loop(cx.compiling.block);  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(cx, op::JZ);
  const std::int32_t exit = begin_body(cx, cx.compiling.block.continue_label);
  source::next_token(cx.tokens());
  compile_statement_list(cx);
  record_line(cx, codegen::write_position(cx.code_buffer));
  source::expect_keyword(cx.tokens(), code::keyword_until);
  condition(cx);
  emit_jump(cx, true, top, op::JZ);
  place_here(cx, exit);
}

// v = a; B = b; [S = s;] load v; T: PUSH, load B, [SWAP,] LT, JNZ X; body;
// C: step, JMP T; X:. The step's store leaves v in the accumulator, which
// is what T expects.
void compile_for_statement(Context& cx) {
  source::next_token(cx.tokens());
  symbols::Symbol* variable = compile_for_variable(cx);
  if (!variable) return;
  const bool upwards = vocabulary::same_name(source::current_token(cx.tokens()).text, "to");
  if (!upwards) expect_word(cx, "downto", "'to' or 'downto'");
  else source::next_token(cx.tokens());

  const HiddenSlot bound = reserve_hidden_slot(cx);
  numeric_value(cx);
  store_slot(cx, bound);
  HiddenSlot step{};
  const bool stepped = source::current_token(cx.tokens()).code == code::keyword_by;
  if (stepped) {
    source::next_token(cx.tokens());
    numeric_value(cx);
    step = reserve_hidden_slot(cx);
    store_slot(cx, step);
  }

  codegen::load_variable_value(cx.code_buffer, *variable);
  Block loop(cx.compiling.block);  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(cx, codegen::reference_kind);
  const std::int32_t next = codegen::new_pending_label(cx.fixups);
  const std::int32_t exit = begin_body(cx, next);
  codegen::push(cx.code_buffer);
  load_slot(cx, bound);
  if (upwards) codegen::emit_opcode(cx.code_buffer, op::SWAP);
  codegen::emit_opcode(cx.code_buffer, op::LT);
  const std::int32_t after = emit_jump(cx, false, codegen::new_label, op::JNZ);

  compile_statement_list(cx);
  source::expect_keyword(cx.tokens(), code::keyword_endfor);
  place_here(cx, next);
  compile_step(cx, *variable, upwards, stepped ? &step : nullptr);
  emit_jump(cx, false, top, op::JMP);
  place_here(cx, after);
  place_here(cx, exit);
  if (stepped) release_hidden_slot(cx, step);
  release_hidden_slot(cx, bound);
}

// N = n; [unless n is a constant above 0: 0 < N, JZ Z;] T: body;
// C: N = N - 1, JNZ T; Z:.
void compile_do_statement(Context& cx) {
  source::next_token(cx.tokens());
  const HiddenSlot count = reserve_hidden_slot(cx);
  ExpressionDescriptor n;
  number_expression(cx, n);
  store_slot(cx, count);
  expect_word(cx, "times", "'times'");

  std::int32_t skip = 0;
  const bool runs_at_least_once = n.constant && n.value > 0;
  if (!runs_at_least_once) {
    codegen::push(cx.code_buffer);
    codegen::load_literal(cx.code_buffer, 0);
    codegen::emit_opcode(cx.code_buffer, op::SWAP);
    codegen::emit_opcode(cx.code_buffer, op::LT);
    skip = emit_jump(cx, false, codegen::new_label, op::JZ);
  }

  Block loop(cx.compiling.block);  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(cx, codegen::reference_kind);
  const std::int32_t next = codegen::new_pending_label(cx.fixups);
  const std::int32_t exit = begin_body(cx, next);
  compile_statement_list(cx);
  source::expect_keyword(cx.tokens(), code::keyword_enddo);
  place_here(cx, next);
  load_slot(cx, count);
  codegen::emit_opcode(cx.code_buffer, op::DEC);
  store_slot(cx, count);
  emit_jump(cx, false, top, op::JNZ);
  if (!runs_at_least_once) place_here(cx, skip);
  place_here(cx, exit);
  release_hidden_slot(cx, count);
}

}  // namespace compiler
