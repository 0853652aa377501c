/*
 * Hands out frame space for temporary strings below the declared locals. allocate_temporary raises
 * top by the capacity plus two bytes and emits the address load, and start_statement drops top
 * back to base. A hidden slot raises base, so later statements keep its bytes until
 * release_hidden_slot restores the earlier base. high_water records the largest top, and
 * frame_size adds it to the locals.
 */
#include "compiler/temporaries.h"

#include "codegen/code_buffer.h"
#include "compiler/code_body.h"
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"

namespace compiler {
namespace {

// Frame offsets are signed words; locals and temporaries together must
// stay within them.
constexpr std::int32_t largest_local_data = 32767;

void check_frame_room(Context& cx) {
  // The sum is widened to 64 bits so that it cannot overflow before the comparison.
  if (static_cast<std::int64_t>(cx.body.local_data_size) + cx.temporaries.area.top > largest_local_data)
    diagnostics::report(347, "Local data exceeds 32767 bytes");
}

}  // namespace


void start_body_temporaries(Context& cx) {
  cx.temporaries.area.base = 0;
  cx.temporaries.area.high_water = 0;
  start_statement(cx);
}

std::int32_t allocate_temporary(Context& cx, std::int32_t capacity) {
  // The whole area is saved, so undo_last_allocation restores top, high_water and last_offset
  // together; only one level of undo is kept.
  cx.temporaries.saved = cx.temporaries.area;
  TemporaryArea& area = cx.temporaries.area;
  // The two extra bytes hold the length word: with 20 bytes of locals and top 0, capacity 10 gives
  // top 12 and offset -(20+12) = -32.
  area.top += capacity + 2;
  check_frame_room(cx);
  if (area.top > area.high_water) area.high_water = area.top;
  area.last_offset = -(cx.body.local_data_size + area.top);
  codegen::load_variable_address(cx.code_buffer, codegen::VariablePlace{area.last_offset, false, 0});
  return area.last_offset;
}

void undo_last_allocation(Context& cx) { cx.temporaries.area = cx.temporaries.saved; }

HiddenSlot reserve_hidden_slot(Context& cx) {
  // The LDLOCADDR that allocate_temporary emits is cut off again, since only the offset is wanted;
  // raising base then keeps start_statement from freeing the four bytes.
  const std::int32_t position = codegen::write_position(cx.code_buffer);
  HiddenSlot slot{cx.temporaries.area.base, allocate_temporary(cx, 2)};
  codegen::truncate(cx.code_buffer, position);
  cx.temporaries.area.base = cx.temporaries.area.top;
  return slot;
}

void release_hidden_slot(Context& cx, const HiddenSlot& slot) { cx.temporaries.area.base = slot.previous_base; }

std::int32_t frame_size(Context& cx) { return cx.body.local_data_size + cx.temporaries.area.high_water; }

}  // namespace compiler
