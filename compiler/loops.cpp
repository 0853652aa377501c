#include "compiler/loops.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/assignments.h"
#include "compiler/compiling_state.h"
#include "compiler/condition.h"
#include "compiler/debug_records.h"
#include "compiler/expressions.h"
#include "compiler/module_records.h"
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
std::int32_t loop_top(int kind) {
  const std::int32_t top = codegen::write_position(code_buffer());
  codegen::label_marker(fixups(), top, kind);
  return top;
}

// The body's break leaves to a label placed after the loop; continue goes
// to the given target.
std::int32_t begin_body(std::int32_t continue_target) {
  BlockState& block = block_state();
  block.continue_label = continue_target;
  block.break_label = codegen::new_pending_label(fixups());
  return block.break_label;
}

// Words such as "to" and "times" are no tokens of their own.
void expect_word(std::string_view word, std::string_view description) {
  if (vocabulary::same_name(source::current_token(tokens()).text, word)) {
    source::next_token(tokens());
    return;
  }
  diagnostics::report(336, diagnostics::format_message("%s expected", {description}));
}

void load_slot(const HiddenSlot& slot) { codegen::load_integer_variable(code_buffer(), slot.offset, false); }
void store_slot(const HiddenSlot& slot) { codegen::store_integer_variable(code_buffer(), slot.offset, false); }

// for v = a to b: the variable and its first value.
symbols::Symbol* compile_for_variable() {
  symbols::Symbol* variable = find_assignable_variable();
  if (!variable) return nullptr;
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  // The loop counts: a variable that holds no number cannot be counted.
  if ((variable->type & type::class_mask) != type::integer_class) diagnostics::report_type_mismatch_at(at);
  source::next_token(tokens());
  compile_assignment(*variable, false);
  variable->flags |= symbols::flag::used;
  return variable;
}

// v = v + step (or - step, or INC/DEC), through the reference for a var
// parameter; the store leaves the new value in the accumulator.
void compile_step(const symbols::Symbol& variable, bool upwards, const HiddenSlot* step) {
  const bool by_reference = (variable.type & type::caller_variable) != 0;
  if (by_reference) {
    codegen::load_integer_variable(code_buffer(), variable.address, variable.global);
    codegen::push(code_buffer());
  }
  codegen::load_variable_value(code_buffer(), variable);
  if (step) {
    codegen::push(code_buffer());
    load_slot(*step);
    codegen::emit_opcode(code_buffer(), upwards ? op::ADD : op::SUB);
  } else {
    codegen::emit_opcode(code_buffer(), upwards ? op::INC : op::DEC);
  }
  codegen::store_into_variable(code_buffer(), variable);
}

}  // namespace

// T: condition, JZ X; body; JMP T; X:. continue goes to the condition.
void compile_while_statement() {
  Block loop;  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(codegen::reference_kind);
  const std::int32_t exit = begin_body(top);
  source::next_token(tokens());
  condition();
  const std::int32_t after = emit_jump(true, codegen::new_label, op::JZ);
  compile_statement_list();
  source::expect_keyword(tokens(), code::keyword_endwhile);
  emit_jump(false, top, op::JMP);
  place_here(after);
  place_here(exit);
}

// T: body; JMP T. A body that nothing can leave is worth a note.
void compile_loop_statement() {
  Block loop;  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(codegen::reference_kind);
  const std::int32_t exit = begin_body(top);
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  source::next_token(tokens());
  bool& exit_seen = statement_state().exit_seen;
  const bool saved_exit_seen = exit_seen;
  exit_seen = false;
  compile_statement_list();
  if (!exit_seen) diagnostics::report_at(3, "Possibly infinite loop", at);
  source::expect_keyword(tokens(), code::keyword_endloop);
  emit_jump(false, top, op::JMP);
  place_here(exit);
  exit_seen = saved_exit_seen;
}

// T: body; condition; JZ T. continue keeps the enclosing loop's target.
void compile_repeat_statement() {
  Block loop;  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(op::JZ);
  const std::int32_t exit = begin_body(block_state().continue_label);
  source::next_token(tokens());
  compile_statement_list();
  record_line(codegen::write_position(code_buffer()));
  source::expect_keyword(tokens(), code::keyword_until);
  condition();
  emit_jump(true, top, op::JZ);
  place_here(exit);
}

// v = a; B = b; [S = s;] load v; T: PUSH, load B, [SWAP,] LT, JNZ X; body;
// C: step, JMP T; X:. The step's store leaves v in the accumulator, which
// is what T expects.
void compile_for_statement() {
  source::next_token(tokens());
  symbols::Symbol* variable = compile_for_variable();
  if (!variable) return;
  const bool upwards = vocabulary::same_name(source::current_token(tokens()).text, "to");
  if (!upwards) expect_word("downto", "'to' or 'downto'");
  else source::next_token(tokens());

  const HiddenSlot bound = reserve_hidden_slot();
  numeric_value();
  store_slot(bound);
  HiddenSlot step{};
  const bool stepped = source::current_token(tokens()).code == code::keyword_by;
  if (stepped) {
    source::next_token(tokens());
    numeric_value();
    step = reserve_hidden_slot();
    store_slot(step);
  }

  codegen::load_variable_value(code_buffer(), *variable);
  Block loop;  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(codegen::reference_kind);
  const std::int32_t next = codegen::new_pending_label(fixups());
  const std::int32_t exit = begin_body(next);
  codegen::push(code_buffer());
  load_slot(bound);
  if (upwards) codegen::emit_opcode(code_buffer(), op::SWAP);
  codegen::emit_opcode(code_buffer(), op::LT);
  const std::int32_t after = emit_jump(false, codegen::new_label, op::JNZ);

  compile_statement_list();
  source::expect_keyword(tokens(), code::keyword_endfor);
  place_here(next);
  compile_step(*variable, upwards, stepped ? &step : nullptr);
  emit_jump(false, top, op::JMP);
  place_here(after);
  place_here(exit);
  if (stepped) release_hidden_slot(step);
  release_hidden_slot(bound);
}

// N = n; [unless n is a constant above 0: 0 < N, JZ Z;] T: body;
// C: N = N - 1, JNZ T; Z:.
void compile_do_statement() {
  source::next_token(tokens());
  const HiddenSlot count = reserve_hidden_slot();
  ExpressionDescriptor n;
  number_expression(n);
  store_slot(count);
  expect_word("times", "'times'");

  std::int32_t skip = 0;
  const bool runs_at_least_once = n.constant && n.value > 0;
  if (!runs_at_least_once) {
    codegen::push(code_buffer());
    codegen::load_literal(code_buffer(), 0);
    codegen::emit_opcode(code_buffer(), op::SWAP);
    codegen::emit_opcode(code_buffer(), op::LT);
    skip = emit_jump(false, codegen::new_label, op::JZ);
  }

  Block loop;  // the enclosing loop's targets come back when this one ends
  const std::int32_t top = loop_top(codegen::reference_kind);
  const std::int32_t next = codegen::new_pending_label(fixups());
  const std::int32_t exit = begin_body(next);
  compile_statement_list();
  source::expect_keyword(tokens(), code::keyword_enddo);
  place_here(next);
  load_slot(count);
  codegen::emit_opcode(code_buffer(), op::DEC);
  store_slot(count);
  emit_jump(false, top, op::JNZ);
  if (!runs_at_least_once) place_here(skip);
  place_here(exit);
  release_hidden_slot(count);
}

}  // namespace compiler
