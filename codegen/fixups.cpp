#include "codegen/fixups.h"

#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "codegen/line_table.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>

namespace codegen {
namespace {

constexpr std::int32_t jump_range = 32767;
constexpr std::int32_t placeholder = 2;
constexpr std::int32_t short_jump_offset = op::JMPS - op::JMP;

bool out_of_jump_range(std::int64_t distance) { return distance > jump_range || distance < -jump_range; }

constexpr std::string_view jump_range_text = "Range of loop or goto > 32k, please reduce size";

void report_undefined_fixup(std::int32_t origin, std::int32_t destination) {
  diagnostics::report_without_position(
      225, diagnostics::format_message("Undefined Fixup  Origin: %d   Destination: %d", {origin, destination}));
}

void report_invalid_jump() { diagnostics::report(348, "Invalid jump"); }

bool is_jump_kind(std::int32_t kind) { return kind >= op::JMP && kind <= op::JZS; }
bool is_short_kind(std::int32_t kind) { return kind >= op::JMPS && kind <= op::JZS; }
// The short form of a long or short jump opcode; -1 for anything else.
int short_form(std::int32_t opcode) {
  if (!is_jump_kind(opcode)) return -1;
  return is_short_kind(opcode) ? opcode : opcode + short_jump_offset;
}

// The entries resolution looks at: active, with an operand to patch.
bool is_patched(const FixupEntry& entry) { return entry.active && entry.origin != marker_origin; }

void rebuild_index(FixupTable& table) {
  table.waiting.clear();
  for (std::size_t i = 0; i < table.entries.size(); ++i)
    if (table.entries[i].active) table.waiting.add(table.entries[i].destination, static_cast<std::int32_t>(i));
  table.index_current = true;
}

// The index of the entries by destination, rebuilt when positions have
// moved since it was made.
DestinationIndex& waiting_entries(FixupTable& table) {
  if (!table.index_current) rebuild_index(table);
  return table.waiting;
}

// A reference made before the body being compiled that now leads to a
// position, maybe one in the body.
void note_positioned(FixupState& fixups, std::int32_t entry, std::int32_t destination) {
  BodyReferences& body = fixups.body;
  if (destination >= 0 && static_cast<std::size_t>(entry) < body.first) body.positioned.push_back(entry);
}

// Gives each entry now waiting for from the destination that destination_of
// picks for it (from itself leaves it waiting). The chain is taken once and
// every entry goes straight onto its new chain; a discarded entry leaves
// the index on the way.
template <typename DestinationOf>
void redirect(FixupState& fixups, FixupTable& table, std::int32_t from, DestinationOf destination_of) {
  DestinationIndex& waiting = waiting_entries(table);
  std::int32_t i = waiting.take(from);
  if (i == DestinationIndex::none) return;
  const bool references = &table == &fixups.reference;
  while (i != DestinationIndex::none) {
    const std::int32_t next = waiting.next(i);
    FixupEntry& entry = table.entries[static_cast<std::size_t>(i)];
    if (entry.active) {
      const std::int32_t to = destination_of(entry);
      if (to != from) {
        entry.destination = to;
        if (references) note_positioned(fixups, i, to);
      }
      waiting.add(entry.destination, i);
    }
    i = next;
  }
}

// Moves every active entry's origin and destination; the index is made
// again when it is next needed.
template <typename MoveOrigin, typename MoveDestination>
void move_all_entries(FixupTable& table, MoveOrigin&& move_origin, MoveDestination&& move_destination) {
  table.index_current = false;
  for (FixupEntry& entry : table.entries) {
    if (!entry.active) continue;
    entry.origin = move_origin(entry.origin);
    entry.destination = move_destination(entry.destination);
  }
}

// Moves the references that can lie past a position of the body, the
// index kept in step. A move past an earlier position moves them all.
template <typename Move>
void move_references_past(FixupState& fixups, std::int32_t after, Move&& move) {
  if (after < fixups.body.start) {
    move_all_entries(fixups.reference, move, move);
    return;
  }
  FixupTable& table = fixups.reference;
  std::vector<std::int32_t>& positioned = fixups.body.positioned;
  std::sort(positioned.begin(), positioned.end());
  positioned.erase(std::unique(positioned.begin(), positioned.end()), positioned.end());
  auto move_entry = [&](std::int32_t i) {
    if (static_cast<std::size_t>(i) >= table.entries.size()) return;  // dropped since
    FixupEntry& entry = table.entries[static_cast<std::size_t>(i)];
    if (!entry.active) return;
    entry.origin = move(entry.origin);
    const std::int32_t destination = move(entry.destination);
    if (destination == entry.destination) return;
    if (table.index_current) {
      table.waiting.remove(entry.destination, i);
      table.waiting.add(destination, i);
    }
    entry.destination = destination;
  };
  for (std::int32_t i : positioned) move_entry(i);
  for (std::size_t i = fixups.body.first; i < table.entries.size(); ++i) move_entry(static_cast<std::int32_t>(i));
}

// The move of a shift: every position greater than after, by delta.
auto shifted_past(std::int32_t delta, std::int32_t after) {
  return [delta, after](std::int32_t position) { return position > after ? position + delta : position; };
}

void check_jump_ranges(const FixupTable& table) {
  for (const FixupEntry& entry : table.entries) {
    if (!is_patched(entry) || !is_jump_kind(entry.kind)) continue;
    if (!out_of_jump_range(static_cast<std::int64_t>(entry.destination) - entry.origin)) continue;
    diagnostics::report_at(347, jump_range_text, {entry.file, entry.line, entry.column});
  }
}

// The operand of a block-table jump lies inside the body: its opcode at
// origin - 1 no lower than the body start, its two bytes before the end.
bool inside_body(const FixupEntry& entry, std::int32_t body_start, std::int32_t body_end) {
  return entry.origin - 1 >= body_start && entry.origin + 2 <= body_end;
}

// Reports entries whose label was never placed and entries out of origin
// order. Returns false when an entry cannot be where the table says, so
// that the code must not be moved.
bool check_order_and_definition(const CodeBufferState& buffer, const FixupTable& table, bool block_table,
                                std::int32_t body_start) {
  bool well_formed = true;
  std::int32_t previous_origin = 0;
  const std::int32_t body_end = write_position(buffer);
  for (const FixupEntry& entry : table.entries) {
    if (is_patched(entry)) {
      bool out_of_order = previous_origin > entry.origin;
      bool misplaced = block_table && !inside_body(entry, body_start, body_end);
      if (out_of_order || misplaced || entry.destination < 0) report_undefined_fixup(entry.origin, entry.destination);
      if (out_of_order || misplaced) well_formed = false;
    }
    // A reference discarded with the body it lay in says nothing about the
    // order: the next body is compiled over the same positions.
    if (entry.active) previous_origin = entry.origin;
  }
  return well_formed;
}

// True when no entry gives the two checks above anything to report: every
// jump placed, in range, in origin order and inside the body, as the
// compiler makes them. One pass then stands for both.
bool plainly_well_formed(const CodeBufferState& buffer, const FixupTable& table, std::int32_t body_start) {
  std::int32_t previous_origin = 0;
  const std::int32_t body_end = write_position(buffer);
  for (const FixupEntry& entry : table.entries) {
    if (is_patched(entry)) {
      if (entry.destination < 0 || previous_origin > entry.origin || !inside_body(entry, body_start, body_end))
        return false;
      if (is_jump_kind(entry.kind) && out_of_jump_range(static_cast<std::int64_t>(entry.destination) - entry.origin))
        return false;
    }
    if (entry.active) previous_origin = entry.origin;
  }
  return true;
}

// Where a position ends up once the jumps whose operands start at the
// given positions (sorted) have each lost one byte.
std::int32_t moved_position(std::int32_t position, const std::vector<std::int32_t>& shortened) {
  // The jumps are shortened in the order of their operands, so most
  // positions asked for lie past every one shortened so far.
  if (shortened.empty() || position > shortened.back()) return position - static_cast<std::int32_t>(shortened.size());
  auto before = std::lower_bound(shortened.begin(), shortened.end(), position) - shortened.begin();
  return position - static_cast<std::int32_t>(before);
}

// The same move once every jump is decided, in a few steps for any
// position: the number of shortened operands below the start of each
// 16-byte block from the first of them is tabled, and those within the
// block are counted one by one. A jump takes three bytes, so a block holds
// at most six of them; the table costs one entry per 16 bytes of code.
class PositionMove {
 public:
  PositionMove(std::span<const std::int32_t> shortened, std::vector<std::int32_t>& counts)
      : shortened_(shortened), counts_(counts) {
    const std::int32_t first = shortened.front();
    const auto blocks = static_cast<std::size_t>(std::max(0, shortened.back() - first) >> block_shift) + 1;
    counts.resize(blocks);
    std::size_t below = 0;
    for (std::size_t block = 0; block < blocks; ++block) {
      const std::int32_t block_start = first + static_cast<std::int32_t>(block << block_shift);
      while (below < shortened.size() && shortened[below] < block_start) ++below;
      counts[block] = static_cast<std::int32_t>(below);
    }
  }

  std::int32_t operator()(std::int32_t position) const {
    if (position <= shortened_.front()) return position;
    if (position > shortened_.back()) return position - static_cast<std::int32_t>(shortened_.size());
    auto below = static_cast<std::size_t>(counts_[static_cast<std::size_t>(position - shortened_.front()) >> block_shift]);
    while (below < shortened_.size() && shortened_[below] < position) ++below;
    return position - static_cast<std::int32_t>(below);
  }

 private:
  static constexpr int block_shift = 4;
  std::span<const std::int32_t> shortened_;
  const std::vector<std::int32_t>& counts_;
};

// The move of positions asked for mostly in increasing order (the origins
// of a table, the offsets of lines): the count below the last one is
// carried on to the next, and only a position below it is looked up.
class AscendingMove {
 public:
  AscendingMove(const PositionMove& move, std::span<const std::int32_t> shortened)
      : move_(move), shortened_(shortened) {}

  std::int32_t operator()(std::int32_t position) {
    if (position < last_) return move_(position);
    last_ = position;
    while (below_ < shortened_.size() && shortened_[below_] < position) ++below_;
    return position - static_cast<std::int32_t>(below_);
  }

 private:
  const PositionMove& move_;
  std::span<const std::int32_t> shortened_;
  std::int32_t last_ = std::numeric_limits<std::int32_t>::min();
  std::size_t below_ = 0;
};

void apply_shortening(FixupState& fixups, LineTableState& lines, std::span<const std::int32_t> shortened) {
  if (shortened.empty()) return;
  const PositionMove move(shortened, fixups.shortened_below);
  AscendingMove origins(move, shortened);
  move_all_entries(fixups.block, origins, move);
  move_references_past(fixups, shortened.front(), move);
  AscendingMove offsets(move, shortened);
  for (LineItem& item : body_line_items(lines)) item.offset = offsets(item.offset);
}

// A jump whose displacement fits a signed byte loses one operand byte. The
// entries are in origin order, so each is tested with the positions that
// the jumps shortened before it have already moved.
bool shorten_jumps(FixupState& fixups, LineTableState& lines) {
  std::vector<std::int32_t>& shortened = fixups.shortened;  // operand positions before any move, increasing
  shortened.clear();
  for (FixupEntry& entry : fixups.block.entries) {
    if (!is_patched(entry)) continue;
    std::int64_t displacement = static_cast<std::int64_t>(moved_position(entry.destination, shortened)) -
                                moved_position(entry.origin, shortened);
    if (displacement < -128 || displacement > 127) continue;
    int short_kind = short_form(entry.kind);
    if (short_kind < 0) {
      apply_shortening(fixups, lines, shortened);
      report_invalid_jump();
      return false;
    }
    shortened.push_back(entry.origin);
    entry.kind = short_kind;
  }
  apply_shortening(fixups, lines, shortened);
  return true;
}

// Moves the code together over the dropped operand bytes and writes every
// displacement. Bytes from the write cursor on have not moved yet: a byte
// whose final position is q >= write still sits at q + shortened. Once an
// entry passes the checks below, every byte it touches lies below the old
// end but for the part it moves down, so the code is rewritten in place
// and only that part is checked (by move_code, which reports it).
void compact_and_patch(const FixupState& fixups, CodeBufferState& buffer, std::int32_t body_start) {
  const std::span<std::uint8_t> code = writable_code_bytes(buffer);
  const std::int32_t old_end = write_position(buffer);
  std::int32_t length = old_end - body_start;
  std::int32_t write = body_start;
  std::int32_t read = body_start;
  std::int32_t shortened = 0;
  for (const FixupEntry& entry : fixups.block.entries) {
    if (!is_patched(entry)) continue;
    std::int32_t displacement = entry.destination - entry.origin;
    if (entry.origin - 1 < write) {
      report_invalid_jump();
      return;
    }
    if (!is_short_kind(entry.kind)) {
      patch_word(buffer, entry.origin + shortened, displacement);
      continue;
    }
    std::int32_t count = entry.origin - write + 1;  // up to and including the first operand byte
    if (read + count > old_end) {
      move_code(buffer, write, read, count);
      return;
    }
    std::memmove(code.data() + write, code.data() + read, static_cast<std::size_t>(count));
    read += count + 1;
    write += count;
    ++shortened;
    --length;
    std::uint8_t& opcode = code[static_cast<std::size_t>(entry.origin - 1)];
    const int short_opcode = short_form(opcode);
    if (short_opcode < 0) {
      report_invalid_jump();
      return;
    }
    opcode = static_cast<std::uint8_t>(short_opcode);
    code[static_cast<std::size_t>(entry.origin)] = static_cast<std::uint8_t>(displacement);
  }
  move_code(buffer, write, read, old_end - read);
  truncate(buffer, body_start + length);
}

void patch_references(const FixupState& fixups, CodeBufferState& buffer) {
  for (const FixupEntry& entry : fixups.reference.entries) {
    if (!is_patched(entry)) continue;
    if (entry.origin < 0 || entry.origin + 2 > write_position(buffer)) {
      report_undefined_fixup(entry.origin, entry.destination);
      continue;
    }
    patch_word(buffer, entry.origin, entry.destination);
  }
}

void thread_jumps(FixupState& fixups, const CodeBufferState& buffer, std::int32_t start, int opcode,
                  std::int32_t destination) {
  // A jump of the same kind (or any jump, onto an unconditional one) goes
  // on to where this one leads; the inverse condition falls through it.
  const std::int32_t after_jump = write_position(buffer);
  const int inverse = inverse_jump(opcode);
  redirect(fixups, fixups.block, start, [&](const FixupEntry& entry) {
    if (entry.kind == opcode || opcode == op::JMP) return destination;
    return entry.kind == inverse ? after_jump : start;
  });
}

bool errors_counted() { return diagnostics::diagnostics_state().error_count != 0; }

}  // namespace

// The block table is emptied for every body; its storage stays for the next.
void reset_block_table(FixupState& fixups, const CodeBufferState& buffer, LineTableState& lines) {
  FixupTable& table = fixups.block;
  table.entries.clear();
  table.next_pending_label = FixupTable{}.next_pending_label;
  fixups.body.start = write_position(buffer);
  // The body's jumps lead to positions just above its start.
  table.waiting.clear_from(fixups.body.start);
  table.index_current = true;
  fixups.body.first = fixups.reference.entries.size();
  fixups.body.positioned.clear();
  begin_body_lines(lines, fixups.body.start);
}

void initialise_reference_table(FixupState& fixups) {
  fixups.reference = empty_reference_table();
  fixups.body = BodyReferences{};
}

std::int32_t new_pending_label(FixupTable& table) {
  if (table.next_pending_label == std::numeric_limits<std::int32_t>::min()) {
    diagnostics::report(337, "Fixup table overflow");
    return table.next_pending_label;
  }
  return --table.next_pending_label;
}

std::int32_t new_pending_label(FixupState& fixups) { return new_pending_label(fixups.block); }

std::int32_t add_entry(FixupTable& table, std::int32_t destination, std::int32_t origin, std::int32_t kind) {
  if (destination == new_label) destination = new_pending_label(table);
  diagnostics::SourcePosition at = diagnostics::current_position();
  table.entries.push_back(FixupEntry{1, kind, origin, destination, at.file, at.line, at.column});
  if (table.index_current) table.waiting.add(destination, static_cast<std::int32_t>(table.entries.size() - 1));
  return destination;
}

void label_marker(FixupState& fixups, std::int32_t position, std::int32_t kind) {
  add_entry(fixups.block, position, marker_origin, kind);
}

std::int32_t add_reference(FixupState& fixups, std::int32_t destination, std::int32_t origin) {
  return add_entry(fixups.reference, destination, origin, reference_kind);
}

void define_label(FixupState& fixups, FixupTable& table, std::int32_t position, std::int32_t label) {
  if (position == label) return;
  const bool references = &table == &fixups.reference;
  waiting_entries(table).move_chain(label, position, [&](std::int32_t i) {
    FixupEntry& entry = table.entries[static_cast<std::size_t>(i)];
    if (!entry.active) return false;
    entry.destination = position;
    if (references) note_positioned(fixups, i, position);
    return true;
  });
}

void place_label_here(FixupState& fixups, const CodeBufferState& buffer, FixupTable& table, std::int32_t label) {
  define_label(fixups, table, write_position(buffer), label);
}

bool jump_target_exists(FixupState& fixups, std::int32_t position) {
  const DestinationIndex& waiting = waiting_entries(fixups.block);
  for (std::int32_t i = waiting.first(position); i != DestinationIndex::none; i = waiting.next(i))
    if (fixups.block.entries[static_cast<std::size_t>(i)].active) return true;
  return false;
}

void drop_last_entry(FixupTable& table) {
  if (table.entries.empty()) {
    diagnostics::internal_error("Fixup error");
    return;
  }
  const std::size_t last = table.entries.size() - 1;
  if (table.index_current) table.waiting.remove(table.entries[last].destination, static_cast<std::int32_t>(last));
  table.entries.pop_back();
}

void shift_block_positions(FixupState& fixups, LineTableState& lines, std::int32_t delta, std::int32_t after) {
  const auto move = shifted_past(delta, after);
  move_all_entries(fixups.block, move, move);
  shift_line_items(lines, delta, after);
}

void shift_reference_positions(FixupState& fixups, std::int32_t delta, std::int32_t after) {
  move_references_past(fixups, after, shifted_past(delta, after));
}

void discard_references(FixupState& fixups, std::int32_t low, std::int32_t high) {
  for (FixupEntry& entry : fixups.reference.entries)
    if (entry.active && low < entry.origin && entry.origin < high) entry.active = 0;
}

std::int32_t emit_jump(FixupState& fixups, CodeBufferState& buffer, FixupTable& table, JumpForm form,
                       std::int32_t destination, int opcode) {
  if (destination > 0 && out_of_jump_range(static_cast<std::int64_t>(destination) - write_position(buffer)))
    diagnostics::report(347, jump_range_text);
  if (form == JumpForm::as_requested) {
    emit_opcode(buffer, opcode);
    std::int32_t result = add_entry(table, destination, write_position(buffer), opcode);
    emit_word(buffer, placeholder);
    return result;
  }
  const std::int32_t start = write_position(buffer);
  int emitted = opcode;
  // "not x" tested by a conditional jump: drop the NOT, invert the jump.
  if (form == JumpForm::condition && opcode != op::JMP && last_opcode(buffer) == op::NOT) {
    unemit(buffer);
    emitted = inverse_jump(opcode);
    if (destination >= write_position(buffer)) --destination;
  }
  emit_opcode(buffer, emitted);
  std::int32_t result = add_entry(table, destination, write_position(buffer), opcode);
  emit_word(buffer, placeholder);
  // Jumps that land on this jump go straight on to where it leads.
  thread_jumps(fixups, buffer, start, opcode, result);
  return result;
}

void resolve_block_table(FixupState& fixups, CodeBufferState& buffer, LineTableState& lines,
                         std::int32_t body_start) {
  if (errors_counted()) return;
  if (!plainly_well_formed(buffer, fixups.block, body_start)) {
    check_jump_ranges(fixups.block);
    // Entries that cannot be where the table says would make the code move
    // wrong; the error is counted, so nothing is written and the code may
    // stay as it is.
    if (!check_order_and_definition(buffer, fixups.block, true, body_start)) return;
  }
  if (!shorten_jumps(fixups, lines)) return;
  compact_and_patch(fixups, buffer, body_start);
}

void resolve_reference_table(FixupState& fixups, CodeBufferState& buffer) {
  if (errors_counted()) return;
  check_jump_ranges(fixups.reference);
  check_order_and_definition(buffer, fixups.reference, false, 0);
  patch_references(fixups, buffer);
}

}  // namespace codegen
