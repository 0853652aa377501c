// Key bindings inside the compiler: the texts of key sequences, and what
// a body that is thrown away leaves behind.
#include "codegen/code_buffer.h"
#include "bound_module_records.h"
#include "codegen/fixups.h"
#include "codegen/line_table.h"
#include "compiler/context.h"
#include "compiler/debug_records.h"
#include "compiler/whole_source.h"
#include "diagnostics/diagnostics.h"
#include "interface/key_sequences.h"
#include "interface/key_trees.h"
#include "source/source_reader.h"
#include "compiler_records.h"

#include <utility>
#include <vector>

namespace {

using omlc_test::CompilerSourceTest;

// A shift combination is one byte (1 Shift ... 7 CtrlAltShift) that counts
// as its name and a blank; a one-character key name is written in upper
// case; Ctrl and a letter after Ctrl and a letter drops its Ctrl.
TEST(KeySequenceText, ShiftBytesNamesAndWidths) {
  struct Case {
    vocabulary::KeyCode first;
    vocabulary::KeyCode second;
    std::string text;
    std::size_t width;
  };
  const Case cases[] = {
      {0x1070, vocabulary::no_key, "F1", 2},                 // F1
      {0x026B, vocabulary::no_key, "\x02K", 6},              // Ctrl k: "Ctrl K"
      {0x026B, 0x0262, "\x02K B", 8},                        // Ctrl K, Ctrl B: "Ctrl K B"
      {0x026B, 0x0078, "\x02K X", 8},                        // Ctrl K, x
      {0x026B, 0x1071, "\x02K F2", 9},                       // Ctrl K, F2
      {0x1370, vocabulary::no_key, "\x03" "F1", 12},          // CtrlShift F1
      {0x0220, vocabulary::no_key, "\x02Spacebar", 13},      // Ctrl Spacebar
      {0x900D, vocabulary::no_key, "GreyEnter", 9},          // GreyEnter
      {0x0041, vocabulary::no_key, "A", 1},                  // A
      {0x1019, vocabulary::no_key, "", 0},                   // a key number without a name
      {0x1070, 0x1019, "", 0},                               // a second key without one
  };
  for (const Case& c : cases) {
    const interface::KeySequenceText text = interface::key_sequence_text(c.first, c.second);
    EXPECT_EQ(text.text, c.text) << std::hex << c.first << " " << c.second;
    EXPECT_EQ(text.width, c.width) << std::hex << c.first << " " << c.second;
  }
}

// An item whose body stayed finds the first key whose body has the same
// bytes; a reduced item finds the first key with the same value. A prefix
// key's second keys are searched in its place.
TEST(KeyFinder, SameBytesOrSameValueInTreeOrder) {
  const std::vector<std::uint8_t> code = {
      0x28, 0x29, 0x97,  // 0: the body of <F1>
      0x2A, 0x97,        // 3: the body of <Ctrl K><x>
      0x28, 0x29, 0x97,  // 5: an item's body, as F1's
      0x2A, 0x97,        // 8: an item's body, as Ctrl K x's
      0x2B, 0x97,        // 10: an item's body that no key has
  };
  interface::KeyTree tree;
  interface::bind_key(tree, 0x1070, 0, 256 + 0, 3);       // <F1>
  interface::bind_key(tree, 0x026B, 0x0078, 256 + 3, 2);  // <Ctrl K><x>
  interface::bind_key(tree, 0x1071, 0, 40, 0);            // <F2> AddLine()
  interface::bind_key(tree, 0x1072, 0, 256 + 5, 3);       // <F3>, a later body with F1's bytes
  const interface::KeyFinder finder(tree, code);
  struct Case {
    std::int32_t body_size;
    std::uint32_t value;
    vocabulary::KeyCode first;
    vocabulary::KeyCode second;
  };
  const Case cases[] = {
      {3, 256 + 5, 0x1070, vocabulary::no_key},  // F1 comes before F3
      {2, 256 + 8, 0x026B, 0x0078},
      {0, 40, 0x1071, vocabulary::no_key},
      {2, 256 + 10, vocabulary::no_key, vocabulary::no_key},
      {0, 41, vocabulary::no_key, vocabulary::no_key},
      {3, 256 + 11, vocabulary::no_key, vocabulary::no_key},  // runs past the code
  };
  for (const Case& c : cases) {
    const interface::KeySequence keys = finder.find(c.body_size, c.value);
    EXPECT_EQ(keys.first, c.first) << c.value;
    EXPECT_EQ(keys.second, c.second) << c.value;
  }
}

class DiscardedBodies : public CompilerSourceTest {};

// The second <F1> is refused and its body, with its call of Second, goes.
// The reference it made lay further on than the one <F2> makes in its
// place; that is no disorder. Its debugger line goes with it, so the line
// of <F2> alone describes the code at 4.
TEST_F(DiscardedBodies, LeaveNeitherReferencesNorLines) {
  codegen::initialise_code_buffer(omlc_test::code_buffer());
  compiler::start_debug_records(cx, true);
  source::open_source(omlc_test::sources(), omlc_test::run_files(), write("main.s",
                            "forward proc First()\n"
                            "forward proc Second(integer n)\n"
                            "forward proc Third()\n"
                            "<F1> First()\n"
                            "<F1> Second(1)\n"
                            "<F2> Third()\n"
                            "proc First()\nend\n"
                            "proc Second(integer n)\nend\n"
                            "proc Third()\nend\n"));
  ASSERT_EQ(exit_code_of([&] { compiler::compile_whole_source(cx); }), -1) << output();
  codegen::resolve_reference_table(omlc_test::fixups(), omlc_test::code_buffer());
  EXPECT_EQ(diagnostics::diagnostics_state().error_count, 0);
  std::vector<std::pair<int, int>> key_lines;  // (line, offset) of the key assignments
  for (const codegen::LineItem& item : codegen::line_items(omlc_test::line_table()))
    if (item.line <= 6) key_lines.emplace_back(item.line, item.offset);
  EXPECT_EQ(key_lines, (std::vector<std::pair<int, int>>{{4, 0}, {6, 4}}));
  // CALL First (at 8), RET; CALL Third (at 13), RET.
  const std::vector<std::uint8_t> keys = {0x99, 0x08, 0x00, 0x97, 0x99, 0x0D, 0x00, 0x97};
  const auto code = codegen::code_bytes(omlc_test::code_buffer());
  EXPECT_EQ(std::vector<std::uint8_t>(code.begin(), code.begin() + 8), keys);
}

}  // namespace
