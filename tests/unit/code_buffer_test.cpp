#include "codegen/code_buffer.h"
#include "codegen/instructions.h"
#include "codegen_test_support.h"
#include "compiler/compiling_state.h"
#include "files/termination.h"
#include "symbols/scope.h"

#include <functional>
#include <vector>

using namespace codegen;

namespace {

using Bytes = omlc_test::CodeBytes;
using CodeBuffer = omlc_test::CodegenTest;

struct LiteralCase {
  std::int32_t value;
  Bytes expected;
};

// 0 and 1 have opcodes of their own; then the narrowest signed width that
// holds the value, little-endian.
TEST_F(CodeBuffer, LiteralsTakeTheShortestForm) {
  const LiteralCase cases[] = {
      {0, {164}},                           // LDZERO
      {1, {165}},                           // LDONE
      {-1, {166, 0xFF}},                    // LDLITBYTE
      {127, {166, 0x7F}},                   // largest signed byte
      {-128, {166, 0x80}},                  // smallest signed byte
      {128, {167, 0x80, 0x00}},             // LDLITINT 0x0080
      {-129, {167, 0x7F, 0xFF}},            // 0xFF7F
      {32767, {167, 0xFF, 0x7F}},           // largest signed word
      {-32768, {167, 0x00, 0x80}},          // smallest signed word
      {32768, {168, 0x00, 0x80, 0x00, 0x00}},  // LDLITLONG 0x00008000
      {-32769, {168, 0xFF, 0x7F, 0xFF, 0xFF}},  // 0xFFFF7FFF
  };
  for (const LiteralCase& c : cases) {
    truncate(buffer, 0);
    load_literal(buffer, c.value);
    EXPECT_EQ(code(), c.expected) << c.value;
  }
}

struct AccessCase {
  bool store;
  bool global;
  std::int32_t offset;
  Bytes expected;
};

// Globals are code positions: an unsigned byte up to 255. Locals are frame
// offsets: a signed byte from -128 to 127. Beyond that a word.
TEST_F(CodeBuffer, VariableAccessTakesTheShortestForm) {
  const AccessCase cases[] = {
      {false, true, 255, {173, 0xFF}},           // LDGLBB
      {false, true, 256, {172, 0x00, 0x01}},     // LDGLB 0x0100
      {true, true, 255, {182, 0xFF}},            // STGLBB
      {true, true, 256, {181, 0x00, 0x01}},      // STGLB
      {false, false, 127, {171, 0x7F}},          // LDLOCB
      {false, false, 128, {169, 0x80, 0x00}},    // LDLOC
      {false, false, -128, {171, 0x80}},         // LDLOCB
      {true, false, -128, {180, 0x80}},          // STLOCB
      {true, false, -129, {179, 0x7F, 0xFF}},    // STLOC 0xFF7F
      {true, false, 127, {180, 0x7F}},           // STLOCB
      {true, false, 128, {179, 0x80, 0x00}},     // STLOC
  };
  for (const AccessCase& c : cases) {
    truncate(buffer, 0);
    if (c.store)
      store_integer_variable(buffer, c.offset, c.global);
    else
      load_integer_variable(buffer, c.offset, c.global);
    EXPECT_EQ(code(), c.expected) << (c.store ? "store " : "load ") << (c.global ? "global " : "local ") << c.offset;
  }
}

TEST_F(CodeBuffer, GlobalOffsetBeyondSixteenBitsIsMacroTooLong) {
  EXPECT_EQ(exit_code_of([this] { load_integer_variable(buffer, 65536, true); }), 2);
  EXPECT_EQ(output(), "Error   2332  (0,0)      Macro too long\n");
}

TEST_F(CodeBuffer, SymbolAccessFollowsTheTypeBits) {
  // An integer passed by reference: the slot holds an address.
  const VariablePlace by_address{16, false, symbols::type::integer_reference};
  load_variable_value(buffer, by_address);
  store_into_variable(buffer, by_address);
  EXPECT_EQ(code(), (Bytes{171, 16, 178, 185}));  // LDLOCB 16, LDIND; STIND

  truncate(buffer, 0);
  const VariablePlace plain{-4, false, symbols::type::integer};
  load_variable_value(buffer, plain);
  store_into_variable(buffer, plain);
  EXPECT_EQ(code(), (Bytes{171, 0xFC, 180, 0xFC}));  // LDLOCB -4; STLOCB -4

  // A symbol gives its address, scope and type.
  truncate(buffer, 0);
  symbols::Symbol global;
  global.kind = symbols::Kind::variable;
  global.type = symbols::type::integer;
  global.global = true;
  global.address = 20;
  load_variable_value(buffer, global);
  store_into_variable(buffer, global);
  EXPECT_EQ(code(), (Bytes{173, 20, 182, 20}));  // LDGLBB 20; STGLBB 20

  truncate(buffer, 0);
  load_variable_address(buffer, {300, true, symbols::type::string});
  load_variable_address(buffer, {-40, false, symbols::type::string});
  // LDGLBADDR 0x012C; LDLOCADDR 0xFFD8
  EXPECT_EQ(code(), (Bytes{174, 0x2C, 0x01, 170, 0xD8, 0xFF}));
}

TEST_F(CodeBuffer, PushAfterZeroOrOneBecomesOneByte) {
  load_literal(buffer, 0);
  push(buffer);
  load_literal(buffer, 1);
  push(buffer);
  load_literal(buffer, 5);
  push(buffer);
  EXPECT_EQ(code(), (Bytes{144, 145, 166, 5, 157}));  // PUSHZERO, PUSHONE, LDLITBYTE 5, PUSH
  EXPECT_EQ(last_opcode(buffer), op::PUSH);

  // A join point between the load and the push keeps both.
  truncate(buffer, 0);
  load_literal(buffer, 0);
  clear_last_opcode(buffer);
  push(buffer);
  EXPECT_EQ(code(), (Bytes{164, 157}));
}

// Codes up to 255 are one byte; above, the prefix 247 + high byte and the
// low byte: 256 = 1*256 + 0, 1402 = 5*256 + 122, 2303 = 8*256 + 255.
TEST_F(CodeBuffer, CommandEncoding) {
  const std::pair<int, Bytes> cases[] = {
      {106, {106}}, {255, {255}}, {256, {248, 0}}, {511, {248, 255}}, {1402, {252, 122}}, {2303, {255, 255}}, {-1, {}},
  };
  for (const auto& [command, expected] : cases) {
    truncate(buffer, 0);
    emit_command(buffer, command);
    EXPECT_EQ(code(), expected) << command;
  }
}

TEST_F(CodeBuffer, StringLiteralIsAnInstructionOnlyInsideBodies) {
  using compiler::DeclarationContext;
  const std::pair<DeclarationContext, Bytes> cases[] = {
      {DeclarationContext::top_level, {0x02, 0x00, 'a', 'b'}},
      {DeclarationContext::help_or_data, {0x02, 0x00, 'a', 'b'}},
      {DeclarationContext::configuration, {0x02, 0x00, 'a', 'b'}},
      {DeclarationContext::procedure, {186, 0x02, 0x00, 'a', 'b'}},
      {DeclarationContext::key_definition, {186, 0x02, 0x00, 'a', 'b'}},
      {DeclarationContext::menu, {186, 0x02, 0x00, 'a', 'b'}},
      {DeclarationContext::command_map, {186, 0x02, 0x00, 'a', 'b'}},
  };
  for (const auto& [context, expected] : cases) {
    cx.compiling.block.context = context;
    truncate(buffer, 0);
    compiler::emit_string_literal(cx, "ab");
    EXPECT_EQ(code(), expected) << static_cast<int>(context);
  }
  truncate(buffer, 0);
  cx.compiling.block.context = DeclarationContext::procedure;
  compiler::emit_string_literal(cx, "");
  EXPECT_EQ(code(), (Bytes{186, 0x00, 0x00}));
}

TEST_F(CodeBuffer, UnemitTruncateAndReemit) {
  load_literal(buffer, 7);
  load_literal(buffer, 1000);
  unemit(buffer);  // removes LDLITINT and its word
  EXPECT_EQ(code(), (Bytes{166, 7}));
  EXPECT_EQ(last_opcode(buffer), no_opcode);
  unemit(buffer);  // the marker is gone: nothing more is removed
  EXPECT_EQ(write_position(buffer), 2);

  // 5 + 3 folded: the operand code is replaced by the sum.
  push(buffer);
  load_literal(buffer, 3);
  emit_opcode(buffer, op::ADD);
  reemit_integer_constant(buffer, 0, 8);
  EXPECT_EQ(code(), (Bytes{166, 8}));
  compiler::reemit_string_constant(cx, 0, "x");
  EXPECT_EQ(code(), (Bytes{186, 0x01, 0x00, 'x'}));

  EXPECT_EQ(exit_code_of([this] { truncate(buffer, 5); }), 2);  // forward is not a truncation
}

// The buffer holds 65504 bytes: with one byte left a byte fits, a word
// does not, and the failed emit writes nothing.
TEST_F(CodeBuffer, RoomChecksAtTheEndOfTheBuffer) {
  ASSERT_EQ(code_capacity(buffer), 65504);
  std::vector<std::uint8_t> filler(65500, 0);
  emit_raw(buffer, filler);
  emit_long(buffer, -1);  // 65500 < 65504 - 3: fits exactly
  EXPECT_EQ(write_position(buffer), 65504);
  truncate(buffer, 65503);
  emit_byte(buffer, 1);
  EXPECT_EQ(write_position(buffer), 65504);

  const std::pair<std::int32_t, std::function<void()>> no_room[] = {
      {65504, [this] { emit_opcode(buffer, op::RET); }},
      {65503, [this] { emit_word(buffer, 1); }},
      {65501, [this] { emit_long(buffer, 1); }},
  };
  for (const auto& [position, action] : no_room) {
    omlc_test::termination().done = false;
    diagnostics::diagnostics_state().run_ending = false;
    truncate(buffer, position);
    EXPECT_EQ(exit_code_of(action), 2) << position;
    EXPECT_EQ(write_position(buffer), position);
    EXPECT_EQ(output(), "Error   2332  (0,0)      Macro too long\n");
  }
}

// The request halves while the allocation fails; once it is 16 or less
// the run ends with "Out of Memory".
TEST_F(CodeBuffer, AllocationFallsBackToHalfTheSize) {
  std::vector<std::size_t> requests;
  initialise_code_buffer(buffer, [&](std::size_t size) {
    requests.push_back(size);
    return size > 8000 ? nullptr : std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]());
  });
  EXPECT_EQ(requests, (std::vector<std::size_t>{65504, 32752, 16376, 8188, 4094}));
  EXPECT_EQ(code_capacity(buffer), 4094);

  requests.clear();
  int exit_code = exit_code_of([&] {
    initialise_code_buffer(buffer, [&](std::size_t size) {
      requests.push_back(size);
      return std::unique_ptr<std::uint8_t[]>();
    });
  });
  EXPECT_EQ(exit_code, 2);
  EXPECT_EQ(requests.back(), 31u);  // 31 / 2 = 15 is not tried
  EXPECT_EQ(output(), "Error   2304  (0,0)      Out of Memory\n");
}

TEST_F(CodeBuffer, PatchesOutsideTheCodeAreRefused) {
  emit_word(buffer, 0x1234);
  patch_word(buffer, 0, 0x5678);
  EXPECT_EQ(code(), (Bytes{0x78, 0x56}));
  EXPECT_EQ(exit_code_of([this] { patch_word(buffer, 1, 0); }), 2);
  EXPECT_EQ(output(), "Error   2347  (0,0)      Invalid code position\n");
}

}  // namespace
