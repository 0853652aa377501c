#include "codegen/code_buffer.h"
#include "codegen/fixups.h"
#include "codegen/instructions.h"
#include "codegen/line_table.h"
#include "codegen_test_support.h"
#include "diagnostics/diagnostics.h"
#include "compiler/compiling_state.h"

#include <limits>
#include <set>
#include <utility>
#include <vector>

using namespace codegen;

namespace {

using Bytes = omlc_test::CodeBytes;

class Fixups : public omlc_test::CodegenTest {
 protected:
  void filler(std::size_t count, std::uint8_t value = 0xAA) {
    std::vector<std::uint8_t> bytes(count, value);
    emit_raw(buffer, bytes);
  }
  std::vector<FixupEntry>& block_entries() { return fixups.block.entries; }
};

struct ShorteningCase {
  std::size_t before;  // filler bytes before the jump
  std::size_t after;   // filler bytes between the jump and its target
  bool backward;
  Bytes jump;          // the jump instruction after resolution
  std::int32_t length;
};

// The displacement counts from the operand: a jump at p has its operand at
// p + 1. Forward: target = operand + displacement, so 125 filler bytes after
// the 3-byte jump at 0 put the target at 128, 127 from the operand; once
// shortened the target moves down to 127 (126 from the operand at 1) and
// the body is one byte shorter.
TEST_F(Fixups, ShorteningAtTheByteBoundaries) {
  const ShorteningCase cases[] = {
      // forward 127: JMPS, operand 1, target 128 - 1 = 127 -> displacement 126
      {0, 125, false, {209, 126}, 2 + 125 + 1},
      // forward 128: stays JMP with the word 128
      {0, 126, false, {206, 0x80, 0x00}, 3 + 126 + 1},
      // backward -128: target 0, jump at 127, operand 128
      {127, 0, true, {209, 0x80}, 127 + 2 + 1},
      // backward -129: stays JMP with the word 0xFF7F
      {128, 0, true, {206, 0x7F, 0xFF}, 128 + 3 + 1},
  };
  for (const ShorteningCase& c : cases) {
    truncate(buffer, 0);
    reset_block_table(fixups, buffer, lines);
    filler(c.before);
    std::int32_t jump_at = write_position(buffer);
    std::int32_t label = compiler::emit_jump(cx, false, c.backward ? 0 : new_label, op::JMP);
    filler(c.after);
    if (!c.backward) define_label(fixups, fixups.block, write_position(buffer), label);
    emit_opcode(buffer, op::RET);
    resolve_block_table(fixups, buffer, lines, 0);
    Bytes all = code();
    ASSERT_EQ(static_cast<std::int32_t>(all.size()), c.length) << c.before << "/" << c.after;
    Bytes jump(all.begin() + jump_at, all.begin() + jump_at + static_cast<std::int32_t>(c.jump.size()));
    EXPECT_EQ(jump, c.jump) << c.before << "/" << c.after;
    EXPECT_EQ(all.back(), op::RET);
  }
}

// Body from 10: a short forward JZ, a CALL whose reference waits, a long
// JMP, a label marker, and a short backward JNZ at the end. Each shortening
// moves every later origin, destination, reference and debugger line down
// by one.
//
// Emitted (old positions):
//   10 JZ -> 17         11,12 placeholder
//   13 LDONE            (label marker at 13)
//   14 CALL             15,16 reference to a block not yet placed (-4 = FC FF)
//   17 LDONE
//   18 JMP -> 221       19,20 placeholder
//   21..220             200 filler bytes
//   221 RET
//   222 LDONE
//   223 JNZ -> 222      224,225 placeholder; end 226
// Shortening in table order: JZ (displacement 17 - 11 = 6) shortens and
// everything above 11 moves down: marker 12, reference origin 14, JMP
// origin 18 target 220 (202, stays long), JNZ origin 223 target 221 (-2,
// shortens, moving nothing after it).
// Result: 10 JZS 5 (11 + 5 = 16, the second LDONE), 12 LDONE, 13 CALL
// with the block's position 5, 16 LDONE, 17 JMP 202 (18 + 202 = 220, the
// RET), 20..219 filler, 220 RET, 221 LDONE, 222 JNZS -2 (223 - 2 = 221);
// length 224.
TEST_F(Fixups, ShorteningMovesLaterPositionsAndCompactsTheCode) {
  collect_lines(lines, true);
  for (std::int32_t offset : {11, 12, 225, 226}) add_line_item(lines, 1, 1, offset);
  filler(10, 0);
  std::int32_t skip = compiler::emit_jump(cx, false, new_label, op::JZ);
  label_marker(fixups, write_position(buffer), reference_kind);
  load_literal(buffer, 1);
  emit_opcode(buffer, op::CALL);
  std::int32_t callee = add_reference(fixups, new_label, write_position(buffer));
  emit_range_tested_word(buffer, callee);
  define_label(fixups, fixups.block, write_position(buffer), skip);
  load_literal(buffer, 1);
  std::int32_t to_end = compiler::emit_jump(cx, false, new_label, op::JMP);
  filler(200);
  define_label(fixups, fixups.block, write_position(buffer), to_end);
  emit_opcode(buffer, op::RET);
  std::int32_t loop_top = write_position(buffer);
  load_literal(buffer, 1);
  compiler::emit_jump(cx, false, loop_top, op::JNZ);
  ASSERT_EQ(write_position(buffer), 226);
  EXPECT_EQ(callee, -4);

  resolve_block_table(fixups, buffer, lines, 10);
  define_label(fixups, fixups.reference, 5, callee);
  resolve_reference_table(fixups, buffer);

  Bytes expected(10, 0);
  Bytes body = {211, 5, 165, 153, 0x05, 0x00, 165, 206, 0xCA, 0x00};
  expected.insert(expected.end(), body.begin(), body.end());
  expected.insert(expected.end(), 200, 0xAA);
  Bytes tail = {151, 165, 210, 0xFE};
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(code(), expected);
  EXPECT_TRUE(jump_target_exists(fixups, 12));  // the marker moved with its LDONE
  EXPECT_FALSE(jump_target_exists(fixups, 13));
  // The line table moves with the code: the JZ's operand (11, 12) and the
  // JNZ's (224, 225) each lose their second byte, so 12 moves down by one,
  // 225 (behind the first) by one and then by one more onto 223, and 226 by
  // two.
  std::vector<std::int32_t> line_offsets;
  for (const LineItem& item : line_items(lines)) line_offsets.push_back(item.offset);
  EXPECT_EQ(line_offsets, (std::vector<std::int32_t>{11, 11, 223, 224}));
  EXPECT_EQ(output(), "");
}

// After NOT removal the opcode in the code is the inverse of the requested
// one; the short form replaces what is there (JNZ -> JNZS), not the kind
// kept in the entry (JZ).
TEST_F(Fixups, NotBeforeAConditionalJumpIsFolded) {
  emit_opcode(buffer, op::NOT);
  std::int32_t label = compiler::emit_jump(cx, true, new_label, op::JZ);
  EXPECT_EQ(code(), (Bytes{207, 2, 0}));  // JNZ with the placeholder 2
  EXPECT_EQ(block_entries().back().kind, op::JZ);
  define_label(fixups, fixups.block, write_position(buffer), label);
  emit_opcode(buffer, op::RET);
  resolve_block_table(fixups, buffer, lines, 0);
  // target 3 moves to 2; operand 1 + 1 = 2, the RET
  EXPECT_EQ(code(), (Bytes{210, 1, 151}));
}

struct NotCase {
  bool condition;
  int opcode;
  bool value_context;
  Bytes expected;
};

TEST_F(Fixups, NotStaysWhereFoldingDoesNotApply) {
  const NotCase cases[] = {
      {false, op::JZ, false, {219, 208, 2, 0}},  // not a statement-level test
      {true, op::JMP, false, {219, 206, 2, 0}},  // unconditional
      {true, op::JNZ, true, {219, 207, 2, 0}},   // value context
      {true, op::JNZ, false, {208, 2, 0}},       // folded: JNZ becomes JZ
  };
  for (const NotCase& c : cases) {
    truncate(buffer, 0);
    reset_block_table(fixups, buffer, lines);
    cx.compiling.block.value_context = c.value_context;
    emit_opcode(buffer, op::NOT);
    compiler::emit_jump(cx, c.condition, new_label, c.opcode);
    EXPECT_EQ(code(), c.expected) << c.opcode << " " << c.condition << " " << c.value_context;
  }
}

// A known forward target lies after the removed NOT and moves down with
// it; a backward one does not.
TEST_F(Fixups, FoldingMovesAKnownForwardTarget) {
  filler(5);
  emit_opcode(buffer, op::NOT);  // at 5
  EXPECT_EQ(compiler::emit_jump(cx, true, 10, op::JNZ), 9);
  emit_opcode(buffer, op::NOT);  // at 8
  EXPECT_EQ(compiler::emit_jump(cx, true, 2, op::JNZ), 2);
}

struct ThreadingCase {
  int first_kind;   // kind of the entry that lands on the new jump
  int second;       // the new jump
  bool value_context;
  enum { follows, after_second, unchanged } expected;
};

// The first entry targets position 3, where the second jump begins. When
// both test the same condition, or the second is JMP, the first goes
// straight to the second's target; when the second tests the opposite
// condition it cannot jump, so the first goes to the position after it (6).
TEST_F(Fixups, JumpThreading) {
  const ThreadingCase cases[] = {
      {op::JZ, op::JZ, false, ThreadingCase::follows},
      {op::JNZ, op::JNZ, false, ThreadingCase::follows},
      {op::JZ, op::JMP, false, ThreadingCase::follows},
      {op::JMP, op::JMP, false, ThreadingCase::follows},
      {op::JNZ, op::JZ, false, ThreadingCase::after_second},
      {op::JZ, op::JNZ, false, ThreadingCase::after_second},
      {op::JMP, op::JZ, false, ThreadingCase::unchanged},
      {reference_kind, op::JZ, false, ThreadingCase::unchanged},  // a loop-top marker
      {reference_kind, op::JMP, false, ThreadingCase::follows},
      {op::JZ, op::JZ, true, ThreadingCase::unchanged},  // value context: no threading
  };
  for (const ThreadingCase& c : cases) {
    truncate(buffer, 0);
    reset_block_table(fixups, buffer, lines);
    cx.compiling.block.value_context = false;
    if (c.first_kind == reference_kind) {
      filler(3);
      label_marker(fixups, 3, reference_kind);
    } else {
      std::int32_t label = compiler::emit_jump(cx, false, new_label, c.first_kind);
      define_label(fixups, fixups.block, 3, label);
    }
    cx.compiling.block.value_context = c.value_context;
    std::int32_t target = compiler::emit_jump(cx, false, new_label, c.second);
    std::int32_t expected = c.expected == ThreadingCase::follows        ? target
                            : c.expected == ThreadingCase::after_second ? 6
                                                                        : 3;
    EXPECT_EQ(block_entries().front().destination, expected) << c.first_kind << " -> " << c.second;
  }
}

// Two jumps in a row that both end at the RET: after threading the first
// needs no second hop.
TEST_F(Fixups, ThreadedJumpsResolveToTheFinalTarget) {
  std::int32_t first = compiler::emit_jump(cx, true, new_label, op::JZ);  // 0..2
  define_label(fixups, fixups.block, write_position(buffer), first);
  std::int32_t second = compiler::emit_jump(cx, true, new_label, op::JMP);  // 3..5
  emit_opcode(buffer, op::HALT);                                      // 6
  define_label(fixups, fixups.block, write_position(buffer), second);
  emit_opcode(buffer, op::RET);  // 7
  resolve_block_table(fixups, buffer, lines, 0);
  // Both shorten: JZS at 0 (operand 1), JMPS at 2 (operand 3), HALT 4,
  // RET 5: displacements 4 and 2.
  EXPECT_EQ(code(), (Bytes{211, 4, 209, 2, 152, 151}));
}

TEST_F(Fixups, UnplacedLabelIsUndefinedFixup) {
  filler(4);
  compiler::emit_jump(cx, false, new_label, op::JMP);  // operand at 5, waits for -4
  resolve_block_table(fixups, buffer, lines, 0);
  EXPECT_EQ(output(), "Error   2225  (0,0)      Undefined Fixup  Origin: 5   Destination: -4\n");
  EXPECT_EQ(diagnostics::diagnostics_state().error_count, 1);

  // With an error counted nothing is resolved any more: the placeholder 2
  // stays.
  reset_block_table(fixups, buffer, lines);
  truncate(buffer, 0);
  std::int32_t label = compiler::emit_jump(cx, false, new_label, op::JMP);
  define_label(fixups, fixups.block, 3, label);
  resolve_block_table(fixups, buffer, lines, 0);
  EXPECT_EQ(code(), (Bytes{206, 2, 0}));
}

TEST_F(Fixups, ReferencesArePatchedWithTheirTargetOrReported) {
  emit_opcode(buffer, op::CALL);
  std::int32_t callee = add_reference(fixups, new_label, write_position(buffer));
  emit_range_tested_word(buffer, callee);
  emit_opcode(buffer, op::MENU);
  add_reference(fixups, 0x1234, write_position(buffer));
  emit_range_tested_word(buffer, 0x1234);
  emit_opcode(buffer, op::CALL);
  std::int32_t never = add_reference(fixups, new_label, write_position(buffer));
  emit_range_tested_word(buffer, never);
  define_label(fixups, fixups.reference, 0x0201, callee);
  resolve_reference_table(fixups, buffer);
  EXPECT_EQ(code(), (Bytes{153, 0x01, 0x02, 246, 0x34, 0x12, 153, 0xFB, 0xFF}));
  EXPECT_EQ(output(), "Error   2225  (0,0)      Undefined Fixup  Origin: 7   Destination: -5\n");
}

TEST_F(Fixups, JumpBeyondTheRangeIsFatal) {
  filler(32768);
  compiler::emit_jump(cx, false, 1, op::JMP);  // 32767 back from 32768: still in range
  EXPECT_EQ(output(), "");
  EXPECT_EQ(exit_code_of([&] { compiler::emit_jump(cx, false, 1, op::JMP); }), 2);  // from 32771
  EXPECT_EQ(output(), "Error   2347  (0,0)      Range of loop or goto > 32k, please reduce size\n");
}

TEST_F(Fixups, ResolutionReportsAJumpBeyondTheRange) {
  std::int32_t label = compiler::emit_jump(cx, false, new_label, op::JZ);
  filler(40000);
  define_label(fixups, fixups.block, write_position(buffer), label);
  emit_opcode(buffer, op::RET);
  EXPECT_EQ(exit_code_of([this] { resolve_block_table(fixups, buffer, lines, 0); }), 2);
  EXPECT_EQ(output(), "Error   2347  (0,0)      Range of loop or goto > 32k, please reduce size\n");
}

// Moving a body's code moves the references made in it and those that lead
// into it, whenever they were made; a reference made before the body that
// leads before it stays. The index follows: a label placed on a moved
// destination reaches the entry there.
TEST_F(Fixups, ABodysMovesReachTheReferencesThatLeadIntoIt) {
  filler(10, 0);
  add_reference(fixups, 2, 4);                                  // made before, leads before
  const std::int32_t later = add_reference(fixups, new_label, 6);  // made before, placed in the body
  reset_block_table(fixups, buffer, lines);                                  // the body begins at 10
  emit_opcode(buffer, op::ENTER);
  emit_word(buffer, 0);
  filler(5);
  define_label(fixups, fixups.reference, 15, later);
  add_reference(fixups, 13, 16);                                // made in the body
  shift_reference_positions(fixups, -3, 10);                    // its ENTER goes
  auto positions = [this] {
    std::vector<std::pair<std::int32_t, std::int32_t>> found;
    for (const FixupEntry& entry : fixups.reference.entries) found.emplace_back(entry.origin, entry.destination);
    return found;
  };
  EXPECT_EQ(positions(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 2}, {6, 12}, {13, 10}}));
  define_label(fixups, fixups.reference, 40, 12);
  EXPECT_EQ(fixups.reference.entries[1].destination, 40);
  // A move past a position before the body moves every reference.
  shift_reference_positions(fixups, 1, 3);
  EXPECT_EQ(positions(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{5, 2}, {7, 41}, {14, 11}}));
}

TEST_F(Fixups, TableOperations) {
  // At top level jumps go to the reference table.
  cx.compiling.block.context = compiler::DeclarationContext::top_level;
  compiler::emit_jump(cx, false, new_label, op::JZ);
  EXPECT_EQ(fixups.reference.entries.size(), 1u);
  drop_last_entry(compiler::jump_table(cx));
  EXPECT_TRUE(fixups.reference.entries.empty());
  EXPECT_EQ(exit_code_of([&] { drop_last_entry(compiler::jump_table(cx)); }), 2);
  EXPECT_EQ(output(), "Error   2347  (0,0)      Fixup error\n");
}

TEST_F(Fixups, DiscardReferencesBetweenExclusiveBounds) {
  for (std::int32_t origin : {10, 11, 19, 20}) add_reference(fixups, 100, origin);
  discard_references(fixups, 10, 20);
  std::vector<std::int32_t> active;
  for (const FixupEntry& entry : fixups.reference.entries) active.push_back(entry.active);
  EXPECT_EQ(active, (std::vector<std::int32_t>{1, 0, 0, 1}));
}

// A reference discarded with its body leaves the index: placing its label
// later reaches only the references still active.
TEST_F(Fixups, PlacingALabelPassesOverDiscardedReferences) {
  const std::int32_t label = add_reference(fixups, new_label, 11);
  add_reference(fixups, label, 30);
  discard_references(fixups, 10, 20);  // the first, at 11
  define_label(fixups, fixups.reference, 0x40, label);
  EXPECT_EQ(fixups.reference.entries[0].destination, label);
  EXPECT_EQ(fixups.reference.entries[1].destination, 0x40);
}

TEST_F(Fixups, PendingLabelsAndTheirLimit) {
  EXPECT_EQ(new_pending_label(fixups), -4);
  EXPECT_EQ(new_pending_label(fixups), -5);
  // One pending label placed twice in turn: entries made after the first
  // placement wait for the second.
  add_entry(fixups.block, -6, 1, op::JMP);
  define_label(fixups, fixups.block, 40, -6);
  add_entry(fixups.block, -6, 4, op::JMP);
  define_label(fixups, fixups.block, 50, -6);
  EXPECT_EQ(block_entries()[0].destination, 40);
  EXPECT_EQ(block_entries()[1].destination, 50);

  fixups.block.next_pending_label = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(exit_code_of([this] { new_pending_label(fixups); }), 2);
  EXPECT_EQ(output(), "Error   2337  (0,0)      Fixup table overflow\n");
}

// The entries on a destination's chain, in any order.
std::set<std::int32_t> chain(const DestinationIndex& index, std::int32_t destination) {
  std::set<std::int32_t> entries;
  for (std::int32_t i = index.first(destination); i != DestinationIndex::none; i = index.next(i)) entries.insert(i);
  return entries;
}

TEST(DestinationIndex, EachDestinationChainsItsOwnEntries) {
  DestinationIndex index;
  EXPECT_EQ(index.first(-4), DestinationIndex::none);
  index.add(-4, 0);
  index.add(100, 1);
  index.add(-4, 2);
  index.add(-5, 3);
  EXPECT_EQ(chain(index, -4), (std::set<std::int32_t>{0, 2}));
  EXPECT_EQ(chain(index, 100), (std::set<std::int32_t>{1}));
  EXPECT_EQ(chain(index, 7), (std::set<std::int32_t>{}));

  // Taking a chain empties it; its entries can go on another one.
  std::int32_t taken = index.take(-4);
  EXPECT_TRUE(chain(index, -4).empty());
  for (std::int32_t i = taken; i != DestinationIndex::none;) {
    std::int32_t next = index.next(i);
    index.add(100, i);
    i = next;
  }
  EXPECT_EQ(chain(index, 100), (std::set<std::int32_t>{0, 1, 2}));
  index.remove(100, 1);
  index.remove(100, 3);  // not on that chain: nothing changes
  EXPECT_EQ(chain(index, 100), (std::set<std::int32_t>{0, 2}));
  EXPECT_EQ(chain(index, -5), (std::set<std::int32_t>{3}));

  index.clear();
  EXPECT_TRUE(chain(index, 100).empty());
}

// Positions below the base, far above it and labels far out get no slot
// of their own but keep their chains all the same, until the index is
// cleared; a new base gives the low positions slots.
TEST(DestinationIndex, DestinationsWithoutASlotKeepTheirChains) {
  DestinationIndex index(1000);
  const std::int32_t far_label = std::numeric_limits<std::int32_t>::min();
  index.add(999, 0);
  index.add(1000, 1);
  index.add(1000 + 100000, 2);
  index.add(far_label, 3);
  index.add(999, 4);
  EXPECT_EQ(chain(index, 999), (std::set<std::int32_t>{0, 4}));
  EXPECT_EQ(chain(index, 1000), (std::set<std::int32_t>{1}));
  EXPECT_EQ(chain(index, 101000), (std::set<std::int32_t>{2}));
  EXPECT_EQ(chain(index, far_label), (std::set<std::int32_t>{3}));
  index.remove(999, 0);
  EXPECT_EQ(chain(index, 999), (std::set<std::int32_t>{4}));
  EXPECT_EQ(index.take(101000), 2);
  EXPECT_TRUE(chain(index, 101000).empty());

  index.clear_from(0);
  for (std::int32_t destination : {999, 1000, 101000, far_label}) EXPECT_TRUE(chain(index, destination).empty());
  index.add(999, 0);
  EXPECT_EQ(chain(index, 999), (std::set<std::int32_t>{0}));
}

TEST(DestinationIndex, ManyDestinationsKeepTheirChainsAsTheTableGrows) {
  DestinationIndex index;
  for (std::int32_t d = 0; d < 3000; ++d) {
    index.add(-4 - d, 2 * d);
    index.add(d, 2 * d + 1);
  }
  for (std::int32_t d = 0; d < 3000; ++d) {
    ASSERT_EQ(chain(index, -4 - d), (std::set<std::int32_t>{2 * d})) << d;
    ASSERT_EQ(chain(index, d), (std::set<std::int32_t>{2 * d + 1})) << d;
  }
}

}  // namespace
