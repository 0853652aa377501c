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
#include <cstdint>
#include <functional>
#include <unordered_map>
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
  // The entries by destination, so that placing a label or threading a
  // jump does not scan the whole table; rebuilt after positions move.
  std::unordered_map<std::int32_t, std::vector<std::size_t>> by_destination;
  bool index_current = true;
};

// Moves the debugger's line records: every recorded code position greater
// than after moves by delta.
using LineShift = std::function<void(std::int32_t delta, std::int32_t after)>;

struct FixupState {
  FixupTable block;
  FixupTable reference;
  std::int32_t break_label = 0;     // pending label of the enclosing loop's exit; 0 outside loops
  std::int32_t continue_label = 0;  // saved and restored by each loop that sets it
  // While the value of an assignment, a return or an iif branch is
  // compiled, jumps are emitted as requested: no not-folding, no threading.
  bool value_context = false;
  // Installed while debugger information is collected.
  LineShift debugger_line_shift;
};

FixupState& fixup_state();
void reset_fixups();

void reset_block_table();
void initialise_reference_table();
// The table that jumps and drop-last-entry use: the reference table at top
// level, the block table everywhere else.
FixupTable& table_for_jumps();

std::int32_t new_pending_label(FixupTable& table);
std::int32_t new_pending_label();  // of the block table

// Appends an active entry at the current token's position; returns the
// destination, a new pending label when -1 was given.
std::int32_t add_entry(FixupTable& table, std::int32_t destination, std::int32_t origin, std::int32_t kind);
void label_marker(std::int32_t position, std::int32_t kind);
std::int32_t add_reference(std::int32_t destination, std::int32_t origin);
// Every active entry waiting for the label gets the position.
void define_label(FixupTable& table, std::int32_t position, std::int32_t label);
bool jump_target_exists(std::int32_t position);
void drop_last_entry();

// Every active origin and destination greater than after moves by delta.
// The block table's shift moves the debugger's line records with it.
void shift_block_positions(std::int32_t delta, std::int32_t after);
void shift_reference_positions(std::int32_t delta, std::int32_t after);
void shift_debugger_lines(std::int32_t delta, std::int32_t after);
// Every active reference with low < origin < high becomes inactive.
void discard_references(std::int32_t low, std::int32_t high);

// Emits JMP, JNZ or JZ with a placeholder displacement; condition is set by
// statement-level tests, which allows removing a NOT before the jump.
std::int32_t emit_jump(bool condition, std::int32_t destination, int opcode);

// Nothing happens when an error has been counted. body_start is the
// position where the body's code begins.
void resolve_block_table(std::int32_t body_start);
void resolve_reference_table();

}  // namespace codegen
