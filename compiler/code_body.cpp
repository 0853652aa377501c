/*
 * Brackets every code body, with start_body and end_body sharing cx.body and start_body called
 * first. start_body records where the body begins and emits PARMS when there are parameters, then
 * an ENTER whose word is left at 0. end_body works in a fixed order. It checks a procedure's
 * return and makes sure the body ends in RET. It then closes the local scope, adding debug records
 * for its variables, and resolves the body's block jumps. Last, it patches ENTER with the frame
 * size, or removes ENTER when the frame is empty.
 */
#include "compiler/code_body.h"

#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "codegen/line_table.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/temporaries.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "source/expect.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "symbols/symbol_table.h"
#include "vocabulary/name_order.h"

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

constexpr std::int32_t enter_size = 3;  // ENTER and its word

// PARMS and its word take three bytes before ENTER: a body at 100 with parameters has ENTER at
// 103, and without them at 100.
std::int32_t enter_position(Context& cx) { return cx.body.start + (cx.body.parameter_bytes != 0 ? 3 : 0); }

void read_procedure_end(Context& cx, std::uint32_t result_type, const std::string& name) {
  diagnostics::SourcePosition end_position = read_end_and_name(cx, name);
  if (result_type == 0) return;
  const codegen::CodeBufferState& buffer = cx.code_buffer;
  // A value is returned on every path only when the body ends in RET and no jump targets the
  // position just after it.
  bool returns_at_end = codegen::last_opcode(buffer) == op::RET &&
                        !codegen::jump_target_exists(cx.fixups, codegen::write_position(buffer));
  if (returns_at_end) return;
  diagnostics::report_at(104, "Return value expected", end_position);
  // For a string result an empty literal is loaded, so the RET that end_with_return adds has a
  // string to return.
  if (result_type == symbols::type::string) emit_string_literal(cx, "");
}

void end_with_return(Context& cx) {
  if (codegen::last_opcode(cx.code_buffer) == op::RET) {
    // Jumps to the end, and the line of "end", land on the return that is
    // already there: only the position just past it moves, onto it. The RET
    // itself and everything before it stay where they are.
    codegen::shift_block_positions(cx.fixups, cx.lines, -1, codegen::write_position(cx.code_buffer) - 1);
  } else {
    codegen::emit_opcode(cx.code_buffer, op::RET);
  }
}

void set_frame_size(Context& cx, std::int32_t frame_size) {
  std::int32_t enter = enter_position(cx);
  if (frame_size != 0) {
    codegen::patch_word(cx.code_buffer, enter + 1, frame_size);
    return;
  }
  std::int32_t end = codegen::write_position(cx.code_buffer);
  // An empty frame drops ENTER. With ENTER at 103 and the end at 150, the 44 bytes from 106 move
  // to 103 and the code ends at 147. References and line items after the body's start move back by
  // 3.
  codegen::move_code(cx.code_buffer, enter, enter + enter_size, end - enter - enter_size);
  codegen::truncate(cx.code_buffer, end - enter_size);
  codegen::shift_reference_positions(cx.fixups, -enter_size, cx.body.start);
  codegen::shift_line_items(cx.lines, -enter_size, cx.body.start);
}

}  // namespace

diagnostics::SourcePosition read_end_and_name(Context& cx, const std::string& name) {
  diagnostics::SourcePosition end_position = source::current_token_position(cx.tokens());
  source::expect_keyword(cx.tokens(), code::keyword_end);
  const source::Token& token = source::current_token(cx.tokens());
  // Only an identifier on the same line and in the same file as end counts as the repeated name.
  if (token.code == code::identifier && token.line == end_position.line && token.file == end_position.file) {
    if (!vocabulary::same_name(token.text, name))
      diagnostics::report(336, diagnostics::format_message("identifier '%s' expected", {name}));
    source::next_token(cx.tokens());
  }
  return end_position;
}


void start_body(Context& cx, std::int32_t parameter_bytes) {
  cx.body.start_token = source::current_token(cx.tokens()).code;
  cx.body.start = codegen::write_position(cx.code_buffer);
  cx.body.parameter_bytes = 0;
  cx.body.local_data_size = 0;
  cx.body.length = 0;
  start_body_temporaries(cx);
  cx.compiling.body_begun = true;
  cx.compiling.block.break_label = 0;
  // Clearing keeps a RET from the previous body from passing as this body's last opcode.
  codegen::clear_last_opcode(cx.code_buffer);
  codegen::reset_block_table(cx.fixups, cx.code_buffer, cx.lines);
  if (parameter_bytes != 0) {
    cx.body.parameter_bytes = parameter_bytes;
    codegen::emit_opcode(cx.code_buffer, op::PARMS);
    codegen::emit_word(cx.code_buffer, parameter_bytes);
  }
  codegen::emit_opcode(cx.code_buffer, op::ENTER);
  codegen::emit_word(cx.code_buffer, 0);
}

void end_body(Context& cx, std::uint32_t result_type, const std::string& name) {
  if (cx.compiling.block.context == DeclarationContext::procedure) read_procedure_end(cx, result_type, name);
  end_with_return(cx);
  const int owner = cx.body.procedure ? cx.body.procedure->debug_index : 0;
  symbols::end_local_scope(cx.symbols, !cx.compiling.block.modes.forward,
                           [&cx, owner](const symbols::Symbol& variable) { add_variable_record(cx, variable, owner); });
  codegen::resolve_block_table(cx.fixups, cx.code_buffer, cx.lines, cx.body.start);
  // The frame size is taken after the local scope closes. The length is taken after
  // set_frame_size, which can remove the three bytes of ENTER.
  cx.body.frame_size = frame_size(cx);
  set_frame_size(cx, cx.body.frame_size);
  cx.body.length = codegen::write_position(cx.code_buffer) - cx.body.start;
}

}  // namespace compiler
