#pragma once
// Jumps, labels and references whose targets are not known when they are
// emitted. The block table holds the jumps and label markers of the body
// being compiled and is resolved at its end, where every jump that fits is
// shortened to a one-byte displacement and the code is moved together. The
// reference table holds absolute references to named blocks and is
// resolved once, after the whole source.
//
// Destinations are positions (0 and up) or pending labels (-4, -5, ...);
// -1 asks for a new pending label.
#include "codegen/code_buffer.h"
#include "codegen/destination_index.h"
#include "codegen/line_table.h"

#include <cstdint>
#include <vector>

namespace codegen {

inline constexpr std::int32_t new_label = -1;
inline constexpr std::int32_t marker_origin = -1;

struct FixupEntry {
  std::int32_t active = 1;
  std::int32_t kind = 0;         // the requested jump opcode, or 148 for references and markers
  std::int32_t origin = 0;       // the operand to patch; -1 for a label marker
  std::int32_t destination = 0;  // a position, or a pending label
  std::int32_t file = 0;
  std::int32_t line = 0;
  std::int32_t column = 0;
};

struct FixupTable {
  std::vector<FixupEntry> entries;  // in the order they were made
  std::int32_t next_pending_label = -3;
  // The active entries by destination; rebuilt after positions move.
  DestinationIndex waiting;
  bool index_current = true;
};

// The body being compiled: the position where it began, the first
// reference made since, and the earlier references given a position as
// their destination since. A reference made before the body, and not given
// a position in it, lies no further than the body's start, so moving the
// body's code moves only these references, and a body costs no more for
// the bodies compiled before it.
struct BodyReferences {
  std::int32_t start = 0;
  std::size_t first = 0;
  std::vector<std::int32_t> positioned;
};

// References lead to blocks all over the code, each waited for by a few:
// their positions are hashed rather than given slots up to the highest.
inline FixupTable empty_reference_table() {
  FixupTable table;
  table.waiting = DestinationIndex(DestinationIndex::positions_hashed);
  return table;
}

struct FixupState {
  FixupTable block;
  FixupTable reference = empty_reference_table();
  BodyReferences body;
  // The operands a body's resolution shortens, and how many of them lie
  // below each block of its code; kept for their storage.
  std::vector<std::int32_t> shortened;
  std::vector<std::int32_t> shortened_below;
};

// A body's table begins at the write position, and the body's lines with it.
void reset_block_table(FixupState& fixups, const CodeBufferState& buffer, LineTableState& lines);
void initialise_reference_table(FixupState& fixups);
std::int32_t new_pending_label(FixupTable& table);
std::int32_t new_pending_label(FixupState& fixups);  // of the block table

// Appends an active entry at the diagnostics' current position (the token
// being compiled); returns the destination, a new pending label when -1
// was given.
std::int32_t add_entry(FixupTable& table, std::int32_t destination, std::int32_t origin, std::int32_t kind);
void label_marker(FixupState& fixups, std::int32_t position, std::int32_t kind);
std::int32_t add_reference(FixupState& fixups, std::int32_t destination, std::int32_t origin);
// Every active entry of the table (the block or the reference table of
// fixups) waiting for the label gets the position.
void define_label(FixupState& fixups, FixupTable& table, std::int32_t position, std::int32_t label);
// The label is defined at the write position.
void place_label_here(FixupState& fixups, const CodeBufferState& buffer, FixupTable& table, std::int32_t label);
bool jump_target_exists(FixupState& fixups, std::int32_t position);
void drop_last_entry(FixupTable& table);

// Every active origin and destination greater than after moves by delta.
// The block table's shift moves the line table with it.
void shift_block_positions(FixupState& fixups, LineTableState& lines, std::int32_t delta, std::int32_t after);
void shift_reference_positions(FixupState& fixups, std::int32_t delta, std::int32_t after);
// Every active reference with low < origin < high becomes inactive.
void discard_references(FixupState& fixups, std::int32_t low, std::int32_t high);

enum class JumpForm {
  as_requested,  // inside a value: the jump is emitted as it is asked for
  threaded,      // jumps that land on it go straight on to where it leads
  condition,     // threaded, and a NOT just before it is dropped by inverting the jump
};

// Emits JMP, JNZ or JZ with a placeholder displacement into the table.
std::int32_t emit_jump(FixupState& fixups, CodeBufferState& buffer, FixupTable& table, JumpForm form,
                       std::int32_t destination, int opcode);

// Nothing happens when an error has been counted. body_start is the
// position where the body's code begins.
void resolve_block_table(FixupState& fixups, CodeBufferState& buffer, LineTableState& lines, std::int32_t body_start);
void resolve_reference_table(FixupState& fixups, CodeBufferState& buffer);

}  // namespace codegen
