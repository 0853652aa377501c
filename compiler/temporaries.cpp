#include "compiler/temporaries.h"

#include "codegen/code_buffer.h"
#include "compiler/code_body.h"
#include "compiler/module_records.h"
#include "diagnostics/diagnostics.h"
#include "platform/thread_binding.h"

namespace compiler {
namespace {

TemporaryState& state() { return temporary_state(); }

// The temporaries lie below the locals the body has declared so far.
std::int32_t declared_locals() { return body_state().local_data_size; }

// Frame offsets are signed words; locals and temporaries together must
// stay within them.
constexpr std::int32_t largest_local_data = 32767;

void check_frame_room() {
  if (static_cast<std::int64_t>(declared_locals()) + state().area.top > largest_local_data)
    diagnostics::report(347, "Local data exceeds 32767 bytes");
}

}  // namespace


void start_statement() {
  state().area.top = state().area.base;
  state().area.last_offset = -declared_locals();
}

void start_body_temporaries() {
  state().area.base = 0;
  state().area.high_water = 0;
  start_statement();
}

std::int32_t allocate_temporary(std::int32_t capacity) {
  state().saved = state().area;
  TemporaryArea& area = state().area;
  area.top += capacity + 2;
  check_frame_room();
  if (area.top > area.high_water) area.high_water = area.top;
  area.last_offset = -(declared_locals() + area.top);
  codegen::load_variable_address(code_buffer(), codegen::VariablePlace{area.last_offset, false, 0});
  return area.last_offset;
}

void undo_last_allocation() { state().area = state().saved; }

HiddenSlot reserve_hidden_slot() {
  const std::int32_t position = codegen::write_position(code_buffer());
  HiddenSlot slot{state().area.base, allocate_temporary(2)};
  codegen::truncate(code_buffer(), position);
  state().area.base = state().area.top;
  return slot;
}

void release_hidden_slot(const HiddenSlot& slot) { state().area.base = slot.previous_base; }

std::int32_t frame_size() { return declared_locals() + state().area.high_water; }

}  // namespace compiler
