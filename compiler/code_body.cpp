#include "compiler/code_body.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "codegen/line_table.h"
#include "compiler/compiling_state.h"
#include "compiler/debug_records.h"
#include "compiler/module_records.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "platform/thread_binding.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "symbols/symbol_table.h"
#include "vocabulary/name_order.h"

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

BodyState& state() { return body_state(); }

constexpr std::int32_t enter_size = 3;  // ENTER and its word

std::int32_t enter_position() { return state().start + (state().parameter_bytes != 0 ? 3 : 0); }

void read_procedure_end(std::uint32_t result_type, const std::string& name) {
  diagnostics::SourcePosition end_position = read_end_and_name(name);
  if (result_type == 0) return;
  const codegen::CodeBufferState& buffer = code_buffer();
  bool returns_at_end =
      codegen::last_opcode(buffer) == op::RET && !codegen::jump_target_exists(fixups(), codegen::write_position(buffer));
  if (returns_at_end) return;
  diagnostics::report_at(104, "Return value expected", end_position);
  if (result_type == symbols::type::string) emit_string_literal("");
}

void end_with_return() {
  if (codegen::last_opcode(code_buffer()) == op::RET) {
    // Jumps to the end, and the line of "end", land on the return that is
    // already there: only the position just past it moves, onto it. The RET
    // itself and everything before it stay where they are.
    codegen::shift_block_positions(fixups(), line_table(), -1, codegen::write_position(code_buffer()) - 1);
  } else {
    codegen::emit_opcode(code_buffer(), op::RET);
  }
}

void set_frame_size(std::int32_t frame_size) {
  std::int32_t enter = enter_position();
  if (frame_size != 0) {
    codegen::patch_word(code_buffer(), enter + 1, frame_size);
    return;
  }
  std::int32_t end = codegen::write_position(code_buffer());
  codegen::move_code(code_buffer(), enter, enter + enter_size, end - enter - enter_size);
  codegen::truncate(code_buffer(), end - enter_size);
  codegen::shift_reference_positions(fixups(), -enter_size, state().start);
  codegen::shift_line_items(line_table(), -enter_size, state().start);
}

}  // namespace

diagnostics::SourcePosition read_end_and_name(const std::string& name) {
  diagnostics::SourcePosition end_position = source::current_token_position(tokens());
  source::expect_keyword(tokens(), code::keyword_end);
  const source::Token& token = source::current_token(tokens());
  if (token.code == code::identifier && token.line == end_position.line && token.file == end_position.file) {
    if (!vocabulary::same_name(token.text, name))
      diagnostics::report(336, diagnostics::format_message("identifier '%s' expected", {name}));
    source::next_token(tokens());
  }
  return end_position;
}


void start_body(std::int32_t parameter_bytes) {
  state().start_token = source::current_token(tokens()).code;
  state().start = codegen::write_position(code_buffer());
  state().parameter_bytes = 0;
  state().local_data_size = 0;
  state().length = 0;
  start_body_temporaries();
  compiling_state().body_begun = true;
  block_state().break_label = 0;
  codegen::clear_last_opcode(code_buffer());
  codegen::reset_block_table(fixups(), code_buffer(), line_table());
  if (parameter_bytes != 0) {
    state().parameter_bytes = parameter_bytes;
    codegen::emit_opcode(code_buffer(), op::PARMS);
    codegen::emit_word(code_buffer(), parameter_bytes);
  }
  codegen::emit_opcode(code_buffer(), op::ENTER);
  codegen::emit_word(code_buffer(), 0);
}

void end_body(std::uint32_t result_type, const std::string& name) {
  if (declaration_context() == DeclarationContext::procedure) read_procedure_end(result_type, name);
  end_with_return();
  const int owner = state().procedure ? state().procedure->debug_index : 0;
  symbols::end_local_scope(symbol_table(), !declaration_modes().forward,
                           [owner](const symbols::Symbol& variable) { add_variable_record(variable, owner); });
  codegen::resolve_block_table(fixups(), code_buffer(), line_table(), state().start);
  state().frame_size = frame_size();
  set_frame_size(state().frame_size);
  state().length = codegen::write_position(code_buffer()) - state().start;
}

}  // namespace compiler
