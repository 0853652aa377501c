#include "compiler/conditionals.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/comparison_step.h"
#include "compiler/compiling_state.h"
#include "compiler/condition.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/expressions.h"
#include "compiler/statements.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/token.h"

#include <vector>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

constexpr std::int32_t not_made = codegen::new_label;

// A label made at its first use and placed wherever it is due; placing it
// again later serves the jumps made since.
struct LazyLabel {
  std::int32_t label = not_made;
  void jump(Context& cx, bool condition, int opcode) { label = emit_jump(cx, condition, label, opcode); }
  void place(Context& cx) const {
    if (label != not_made) place_here(cx, label);
  }
};

// One value or range of a when: the selector is on the stack and stays
// there; each test works on a copy of it.
struct WhenLabels {
  LazyLabel body;     // B: the selector matches
  LazyLabel next;     // N: the last single value does not match
  LazyLabel outside;  // R: the selector lies outside a range
};

bool same_kind(const ExpressionDescriptor& a, const ExpressionDescriptor& b) {
  return (is_numeric(a) && is_numeric(b)) || (is_string_like(a) && is_string_like(b));
}

// After the DUP: the next token and a value of the selector's kind.
void read_when_value(Context& cx, const ExpressionDescriptor& selector, ExpressionDescriptor& value) {
  source::next_token(cx.tokens());
  const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
  expression(cx, value);
  if (!same_kind(selector, value)) diagnostics::report_type_mismatch_at(at);
  normalise(cx, value);
}

// Returns false after the last value of the when.
bool compile_when_value(Context& cx, const ExpressionDescriptor& selector, WhenLabels& labels) {
  codegen::emit_opcode(cx.code_buffer, op::DUP);
  ExpressionDescriptor low;
  read_when_value(cx, selector, low);
  if (source::current_token(cx.tokens()).code != code::range) {
    comparison_step(cx, selector, low, Comparison::equal, false);
    release(low);
    const bool more = source::current_token(cx.tokens()).code == code::comma;
    if (more) {
      codegen::emit_opcode(cx.code_buffer, op::NOT);
      labels.body.jump(cx, true, op::JZ);
    } else {
      labels.next.jump(cx, true, op::JZ);
    }
    return more;
  }
  // Below the low end: out.
  comparison_step(cx, selector, low, Comparison::less, false);
  release(low);
  codegen::emit_opcode(cx.code_buffer, op::NOT);
  labels.outside.jump(cx, true, op::JZ);
  codegen::emit_opcode(cx.code_buffer, op::DUP);
  ExpressionDescriptor high;
  read_when_value(cx, selector, high);
  // high < selector: above the high end.
  comparison_step(cx, selector, high, Comparison::less, true);
  release(high);
  const bool more = source::current_token(cx.tokens()).code == code::comma;
  if (more) {
    labels.body.jump(cx, true, op::JZ);
  } else {
    codegen::emit_opcode(cx.code_buffer, op::NOT);
    labels.outside.jump(cx, true, op::JZ);
  }
  return more;
}

// when values: DROP, body, JMP END; the failing tests go on after it.
void compile_when(Context& cx, const ExpressionDescriptor& selector, LazyLabel& end) {
  record_line(cx, codegen::write_position(cx.code_buffer));
  WhenLabels labels;
  while (compile_when_value(cx, selector, labels)) labels.outside.place(cx);
  labels.body.place(cx);
  codegen::emit_opcode(cx.code_buffer, op::DROP);
  compile_statement_list(cx);
  end.jump(cx, false, op::JMP);
  labels.next.place(cx);
  labels.outside.place(cx);
}

}  // namespace

// if c: JZ F; then; [JMP E; F: else-part; E:] endif. An elseif chain
// compiles as if each elseif were an if nested in the else part of the one
// before; the ends of all of them are placed together after the last part.
void compile_if_statement(Context& cx) {
  std::vector<std::int32_t> ends;
  for (;;) {
    source::next_token(cx.tokens());
    condition(cx);
    const std::int32_t otherwise = emit_jump(cx, true, codegen::new_label, op::JZ);
    compile_statement_list(cx);
    const int token = source::current_token(cx.tokens()).code;
    if (token == code::keyword_else) {
      source::next_token(cx.tokens());
      const std::int32_t end = emit_jump(cx, false, codegen::new_label, op::JMP);
      place_here(cx, otherwise);
      compile_statement_list(cx);
      place_here(cx, end);
      break;
    }
    if (token != code::keyword_elseif) {
      place_here(cx, otherwise);
      break;
    }
    ends.push_back(emit_jump(cx, false, codegen::new_label, op::JMP));
    place_here(cx, otherwise);
  }
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) place_here(cx, *end);
  source::expect_keyword(cx.tokens(), code::keyword_endif);
}

// case e: the selector stays stacked while the alternatives test it; the
// temporaries it needs stay reserved until endcase.
void compile_case_statement(Context& cx) {
  TemporaryArea& temporaries = cx.temporaries.area;
  const std::int32_t saved_base = temporaries.base;
  source::next_token(cx.tokens());
  ExpressionDescriptor selector;
  expression(cx, selector);
  // The alternatives compare numbers with the selector.
  normalise(cx, selector);
  temporaries.base = temporaries.top;
  codegen::push(cx.code_buffer);
  LazyLabel end;
  while (source::current_token(cx.tokens()).code == code::keyword_when) compile_when(cx, selector, end);
  codegen::emit_opcode(cx.code_buffer, op::DROP);
  if (source::current_token(cx.tokens()).code == code::keyword_otherwise) {
    record_line(cx, codegen::write_position(cx.code_buffer));
    source::next_token(cx.tokens());
    compile_statement_list(cx);
  }
  source::expect_keyword(cx.tokens(), code::keyword_endcase);
  end.place(cx);
  release(selector);
  temporaries.base = saved_base;
}

}  // namespace compiler
