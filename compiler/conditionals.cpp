#include "compiler/conditionals.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "compiler/comparison_step.h"
#include "compiler/compiling_state.h"
#include "compiler/condition.h"
#include "compiler/debug_records.h"
#include "compiler/expressions.h"
#include "compiler/module_records.h"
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
  void jump(bool condition, int opcode) { label = emit_jump(condition, label, opcode); }
  void place() const {
    if (label != not_made) place_here(label);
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
void read_when_value(const ExpressionDescriptor& selector, ExpressionDescriptor& value) {
  source::next_token(tokens());
  const diagnostics::SourcePosition at = source::current_token_position(tokens());
  expression(value);
  if (!same_kind(selector, value)) diagnostics::report_type_mismatch_at(at);
  normalise(value);
}

// Returns false after the last value of the when.
bool compile_when_value(const ExpressionDescriptor& selector, WhenLabels& labels) {
  codegen::emit_opcode(code_buffer(), op::DUP);
  ExpressionDescriptor low;
  read_when_value(selector, low);
  if (source::current_token(tokens()).code != code::range) {
    comparison_step(selector, low, Comparison::equal, false);
    release(low);
    const bool more = source::current_token(tokens()).code == code::comma;
    if (more) {
      codegen::emit_opcode(code_buffer(), op::NOT);
      labels.body.jump(true, op::JZ);
    } else {
      labels.next.jump(true, op::JZ);
    }
    return more;
  }
  // Below the low end: out.
  comparison_step(selector, low, Comparison::less, false);
  release(low);
  codegen::emit_opcode(code_buffer(), op::NOT);
  labels.outside.jump(true, op::JZ);
  codegen::emit_opcode(code_buffer(), op::DUP);
  ExpressionDescriptor high;
  read_when_value(selector, high);
  // high < selector: above the high end.
  comparison_step(selector, high, Comparison::less, true);
  release(high);
  const bool more = source::current_token(tokens()).code == code::comma;
  if (more) {
    labels.body.jump(true, op::JZ);
  } else {
    codegen::emit_opcode(code_buffer(), op::NOT);
    labels.outside.jump(true, op::JZ);
  }
  return more;
}

// when values: DROP, body, JMP END; the failing tests go on after it.
void compile_when(const ExpressionDescriptor& selector, LazyLabel& end) {
  record_line(codegen::write_position(code_buffer()));
  WhenLabels labels;
  while (compile_when_value(selector, labels)) labels.outside.place();
  labels.body.place();
  codegen::emit_opcode(code_buffer(), op::DROP);
  compile_statement_list();
  end.jump(false, op::JMP);
  labels.next.place();
  labels.outside.place();
}

}  // namespace

// if c: JZ F; then; [JMP E; F: else-part; E:] endif. An elseif chain
// compiles as if each elseif were an if nested in the else part of the one
// before; the ends of all of them are placed together after the last part.
void compile_if_statement() {
  std::vector<std::int32_t> ends;
  for (;;) {
    source::next_token(tokens());
    condition();
    const std::int32_t otherwise = emit_jump(true, codegen::new_label, op::JZ);
    compile_statement_list();
    const int token = source::current_token(tokens()).code;
    if (token == code::keyword_else) {
      source::next_token(tokens());
      const std::int32_t end = emit_jump(false, codegen::new_label, op::JMP);
      place_here(otherwise);
      compile_statement_list();
      place_here(end);
      break;
    }
    if (token != code::keyword_elseif) {
      place_here(otherwise);
      break;
    }
    ends.push_back(emit_jump(false, codegen::new_label, op::JMP));
    place_here(otherwise);
  }
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) place_here(*end);
  source::expect_keyword(tokens(), code::keyword_endif);
}

// case e: the selector stays stacked while the alternatives test it; the
// temporaries it needs stay reserved until endcase.
void compile_case_statement() {
  TemporaryArea& temporaries = temporary_state().area;
  const std::int32_t saved_base = temporaries.base;
  source::next_token(tokens());
  ExpressionDescriptor selector;
  expression(selector);
  // The alternatives compare numbers with the selector.
  normalise(selector);
  temporaries.base = temporaries.top;
  codegen::push(code_buffer());
  LazyLabel end;
  while (source::current_token(tokens()).code == code::keyword_when) compile_when(selector, end);
  codegen::emit_opcode(code_buffer(), op::DROP);
  if (source::current_token(tokens()).code == code::keyword_otherwise) {
    record_line(codegen::write_position(code_buffer()));
    source::next_token(tokens());
    compile_statement_list();
  }
  source::expect_keyword(tokens(), code::keyword_endcase);
  end.place();
  release(selector);
  temporaries.base = saved_base;
}

}  // namespace compiler
