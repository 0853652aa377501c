#include "compiler/temporaries.h"

#include "codegen/code_buffer.h"
#include "diagnostics/diagnostics.h"

namespace compiler {
namespace {

FrameState state;

// Frame offsets are signed words; locals and temporaries together must
// stay within them.
constexpr std::int32_t largest_local_data = 32767;

void check_frame_room() {
  if (static_cast<std::int64_t>(state.declared_locals) + state.temporaries.top > largest_local_data)
    diagnostics::report(347, "Local data exceeds 32767 bytes");
}

}  // namespace

FrameState& frame_state() { return state; }
void reset_frame_state() { state = FrameState{}; }

void start_statement() {
  state.temporaries.top = state.temporaries.base;
  state.temporaries.last_offset = -state.declared_locals;
}

void start_body() {
  state.temporaries.base = 0;
  state.temporaries.high_water = 0;
  start_statement();
}

std::int32_t allocate_temporary(std::int32_t capacity) {
  state.saved = state.temporaries;
  TemporaryArea& area = state.temporaries;
  area.top += capacity + 2;
  check_frame_room();
  if (area.top > area.high_water) area.high_water = area.top;
  area.last_offset = -(state.declared_locals + area.top);
  codegen::load_variable_address(codegen::VariablePlace{area.last_offset, false, 0});
  return area.last_offset;
}

void undo_last_allocation() { state.temporaries = state.saved; }

HiddenSlot reserve_hidden_slot() {
  const std::int32_t position = codegen::write_position();
  HiddenSlot slot{state.temporaries.base, allocate_temporary(2)};
  codegen::truncate(position);
  state.temporaries.base = state.temporaries.top;
  return slot;
}

void release_hidden_slot(const HiddenSlot& slot) { state.temporaries.base = slot.previous_base; }

std::int32_t frame_size() { return state.declared_locals + state.temporaries.high_water; }

}  // namespace compiler
