#pragma once
// The temporary strings of the body being compiled: frame space below the
// declared locals in which intermediate string values live while one
// statement runs, and the hidden slots that loops and membership tests keep
// for the length of their construct.
#include "compiler/code_body.h"
#include "compiler/context.h"

#include <cstdint>

namespace compiler {

struct TemporaryArea {
  std::int32_t base = 0;         // bytes kept by enclosing constructs
  std::int32_t top = 0;          // bytes in use
  std::int32_t high_water = 0;   // most bytes in use at once in this body
  std::int32_t last_offset = 0;  // frame offset of the latest temporary
};

struct TemporaryState {
  TemporaryArea area;
  // The area as it was before the latest allocation, for undoing it.
  TemporaryArea saved;
};

// Before every statement: the temporaries of the previous one are free.
// Inline, as it is a pair of stores before every statement.
inline void start_statement(Context& cx) {
  cx.temporaries.area.top = cx.temporaries.area.base;
  cx.temporaries.area.last_offset = -cx.body.local_data_size;
}
// At the start of a body: nothing is reserved and nothing was used.
void start_body_temporaries(Context& cx);

// Reserves a temporary string of the capacity (capacity + 2 bytes) and
// emits LDLOCADDR of it, so that the accumulator holds its address.
// Returns the temporary's frame offset.
std::int32_t allocate_temporary(Context& cx, std::int32_t capacity);
// Gives back the latest allocation; the caller removes its LDLOCADDR.
void undo_last_allocation(Context& cx);

struct HiddenSlot {
  std::int32_t previous_base = 0;
  std::int32_t offset = 0;  // frame offset of the integer slot
};
// Four bytes that stay reserved until the construct releases them.
HiddenSlot reserve_hidden_slot(Context& cx);
void release_hidden_slot(Context& cx, const HiddenSlot& slot);

// What the body's ENTER reserves: its declared locals and the temporaries'
// high-water mark.
std::int32_t frame_size(Context& cx);

}  // namespace compiler
