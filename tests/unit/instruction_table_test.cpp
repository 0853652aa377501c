#include "codegen/instruction_table.h"

#include "codegen/instructions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using codegen::instruction_row;
using codegen::instruction_rows;
using codegen::Operands;

// 144 to 247 are instructions, except the bytes that the instruction set
// leaves unused: 148 (the fixup kind of markers and references), 154, 177,
// 183, 184, 187, 195, 232 and 245. So 104 - 9 = 95 rows.
TEST(InstructionTable, HasOneRowPerInstructionInOpcodeOrder) {
  const std::set<int> unused = {148, 154, 177, 183, 184, 187, 195, 232, 245};
  EXPECT_EQ(instruction_rows().size(), 95u);
  std::set<std::string> names;
  int previous = 143;
  for (const codegen::InstructionRow& row : instruction_rows()) {
    EXPECT_GT(row.opcode, previous) << row.name;
    EXPECT_LT(row.opcode, codegen::first_command_prefix) << row.name;
    EXPECT_FALSE(unused.contains(row.opcode)) << row.name;
    EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
    previous = row.opcode;
  }
  for (int opcode = 144; opcode < codegen::first_command_prefix; ++opcode)
    EXPECT_EQ(instruction_row(opcode) == nullptr, unused.contains(opcode)) << opcode;
  EXPECT_EQ(instruction_row(143), nullptr);  // a command byte
  EXPECT_EQ(instruction_row(248), nullptr);  // a command prefix
}

struct RowCase {
  int opcode;
  std::string_view name;
  Operands operands;
  std::size_t operand_bytes;
};

// Operand widths from the instruction set: words and the signed byte forms,
// the long literal, the frame offset and capacity of PUSHTEMP, and the
// length word in front of a literal's characters.
TEST(InstructionTable, SampleRowsHaveTheirNamesAndOperandWidths) {
  const RowCase cases[] = {
      {144, "PUSHZERO", Operands::none, 0},
      {146, "CLRSTR", Operands::local_word, 2},
      {147, "CALLEXT", Operands::external, 2},
      {149, "PARMS", Operands::parameter_bytes, 2},
      {150, "ENTER", Operands::frame_size, 2},
      {153, "CALL", Operands::procedure, 2},
      {162, "PUSHTEMP", Operands::temporary, 3},
      {163, "PUSHTEMPMAX", Operands::temporary, 3},
      {166, "LDLITBYTE", Operands::literal_byte, 1},
      {167, "LDLITINT", Operands::literal_word, 2},
      {168, "LDLITLONG", Operands::literal_long, 4},
      {171, "LDLOCB", Operands::local_byte, 1},
      {173, "LDGLBB", Operands::global_byte, 1},
      {174, "LDGLBADDR", Operands::global_word, 2},
      {186, "LDSTR", Operands::string_literal, 2},
      {188, "STSTR", Operands::capacity, 1},
      {198, "QRYINT", Operands::setting, 1},
      {204, "LOOPCMD", Operands::jump_byte, 1},
      {206, "JMP", Operands::jump_word, 2},
      {211, "JZS", Operands::jump_byte, 1},
      {231, "INDEX", Operands::bound, 2},
      {244, "SNE", Operands::none, 0},
      {247, "MENUT", Operands::menu, 2},
  };
  for (const RowCase& c : cases) {
    const codegen::InstructionRow* row = instruction_row(c.opcode);
    ASSERT_NE(row, nullptr) << c.opcode;
    EXPECT_EQ(row->name, c.name);
    EXPECT_EQ(row->operands, c.operands) << c.name;
    EXPECT_EQ(codegen::fixed_operand_bytes(row->operands), c.operand_bytes) << c.name;
  }
}

}  // namespace
