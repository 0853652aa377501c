/*
 * Holds one row per emitted instruction opcode, sorted by opcode, and answers two questions with
 * it: which row an opcode byte has, found by binary search, and how many fixed operand bytes
 * follow the opcode for a given operand layout. A reader walks code by looking up the row of each
 * opcode byte and skipping one byte plus fixed_operand_bytes of the row's layout, plus the
 * characters for a string literal.
 */
#include "codegen/instruction_table.h"

#include "codegen/instructions.h"

#include <algorithm>

namespace codegen {
namespace {

using enum Operands;

// clang-format off
constexpr InstructionRow rows[] = {
    {op::PUSHZERO,    "PUSHZERO",    none},
    {op::PUSHONE,     "PUSHONE",     none},
    {op::CLRSTR,      "CLRSTR",      local_word},
    {op::CALLEXT,     "CALLEXT",     external},
    {op::PARMS,       "PARMS",       parameter_bytes},
    {op::ENTER,       "ENTER",       frame_size},
    {op::RET,         "RET",         none},
    {op::HALT,        "HALT",        none},
    {op::CALL,        "CALL",        procedure},
    {op::EXTARGS,     "EXTARGS",     none},
    {op::DROP,        "DROP",        none},
    {op::PUSH,        "PUSH",        none},
    {op::PUSHCHAR,    "PUSHCHAR",    none},
    {op::PUSHINT,     "PUSHINT",     none},
    {op::PUSHLONG,    "PUSHLONG",    none},
    {op::PUSHSTR,     "PUSHSTR",     none},
    {op::PUSHTEMP,    "PUSHTEMP",    temporary},
    {op::PUSHTEMPMAX, "PUSHTEMPMAX", temporary},
    {op::LDZERO,      "LDZERO",      none},
    {op::LDONE,       "LDONE",       none},
    {op::LDLITBYTE,   "LDLITBYTE",   literal_byte},
    {op::LDLITINT,    "LDLITINT",    literal_word},
    {op::LDLITLONG,   "LDLITLONG",   literal_long},
    {op::LDLOC,       "LDLOC",       local_word},
    {op::LDLOCADDR,   "LDLOCADDR",   local_word},
    {op::LDLOCB,      "LDLOCB",      local_byte},
    {op::LDGLB,       "LDGLB",       global_word},
    {op::LDGLBB,      "LDGLBB",      global_byte},
    {op::LDGLBADDR,   "LDGLBADDR",   global_word},
    {op::LDCHR,       "LDCHR",       none},
    {op::STRLEN,      "STRLEN",      none},
    {op::LDIND,       "LDIND",       none},
    {op::STLOC,       "STLOC",       local_word},
    {op::STLOCB,      "STLOCB",      local_byte},
    {op::STGLB,       "STGLB",       global_word},
    {op::STGLBB,      "STGLBB",      global_byte},
    {op::STIND,       "STIND",       none},
    {op::LDSTR,       "LDSTR",       string_literal},
    {op::STSTR,       "STSTR",       capacity},
    {op::STSTRV,      "STSTRV",      none},
    {op::CATSTR,      "CATSTR",      capacity},
    {op::STCHR,       "STCHR",       capacity},
    {op::STCHRV,      "STCHRV",      none},
    {op::CATCHR,      "CATCHR",      capacity},
    {op::SUBSTR,      "SUBSTR",      capacity},
    {op::REPSTR,      "REPSTR",      capacity},
    {op::REPSTRV,     "REPSTRV",     none},
    {op::QRYINT,      "QRYINT",      setting},
    {op::QRYSTR,      "QRYSTR",      setting},
    {op::SETINT,      "SETINT",      setting},
    {op::SETSTR,      "SETSTR",      setting},
    {op::TOGGLE,      "TOGGLE",      setting},
    {op::DUP,         "DUP",         none},
    {op::LOOPCMD,     "LOOPCMD",     jump_byte},
    {op::SWAP,        "SWAP",        none},
    {op::JMP,         "JMP",         jump_word},
    {op::JNZ,         "JNZ",         jump_word},
    {op::JZ,          "JZ",          jump_word},
    {op::JMPS,        "JMPS",        jump_byte},
    {op::JNZS,        "JNZS",        jump_byte},
    {op::JZS,         "JZS",         jump_byte},
    {op::MIN,         "MIN",         none},
    {op::MAX,         "MAX",         none},
    {op::INC,         "INC",         none},
    {op::DEC,         "DEC",         none},
    {op::BOOL,        "BOOL",        none},
    {op::ABS,         "ABS",         none},
    {op::BNOT,        "BNOT",        none},
    {op::NOT,         "NOT",         none},
    {op::NEG,         "NEG",         none},
    {op::MUL,         "MUL",         none},
    {op::MOD,         "MOD",         none},
    {op::DIV,         "DIV",         none},
    {op::ADD,         "ADD",         none},
    {op::SUB,         "SUB",         none},
    {op::BAND,        "BAND",        none},
    {op::BXOR,        "BXOR",        none},
    {op::BOR,         "BOR",         none},
    {op::SHL,         "SHL",         none},
    {op::SHR,         "SHR",         none},
    {op::INDEX,       "INDEX",       bound},
    {op::LT,          "LT",          none},
    {op::GT,          "GT",          none},
    {op::GE,          "GE",          none},
    {op::LE,          "LE",          none},
    {op::SLT,         "SLT",         none},
    {op::SGT,         "SGT",         none},
    {op::SLE,         "SLE",         none},
    {op::SGE,         "SGE",         none},
    {op::EQ,          "EQ",          none},
    {op::NE,          "NE",          none},
    {op::SEQ,         "SEQ",         none},
    {op::SNE,         "SNE",         none},
    {op::MENU,        "MENU",        menu},
    {op::MENUT,       "MENUT",       menu},
};
// clang-format on

}  // namespace

// The span views the static array, so it stays valid for the program's whole run.
std::span<const InstructionRow> instruction_rows() { return rows; }

// Binary search over rows, which works only while rows stay in ascending opcode order; a row added
// out of order makes lookups of it or its neighbours fail silently.
const InstructionRow* instruction_row(int opcode) {
  const auto found = std::lower_bound(std::begin(rows), std::end(rows), opcode,
                                      [](const InstructionRow& row, int value) { return row.opcode < value; });
  // lower_bound gives the first row whose opcode is not below the one asked for, so a gap needs
  // the equality test: 148, the reference kind, lands on PARMS at 149 and gives nullptr; a command
  // byte such as 10 lands on PUSHZERO; anything above 247 reaches the end.
  return found != std::end(rows) && found->opcode == opcode ? found : nullptr;
}

// Counts only the bytes after the opcode byte; the instruction's length is one more, and for a
// string literal also its n characters, so LDSTR with a three-character literal takes 1 + 2 + 3 =
// 6 bytes.
std::size_t fixed_operand_bytes(Operands operands) {
  switch (operands) {
    case none: return 0;
    case literal_byte:
    case local_byte:
    case global_byte:
    case jump_byte:
    case capacity:
    case setting: return 1;
    // Every layout with a single word operand, including string_literal's length word and
    // jump_word's displacement.
    case literal_word:
    case local_word:
    case global_word:
    case parameter_bytes:
    case frame_size:
    case procedure:
    case external:
    case menu:
    case jump_word:
    case string_literal:
    case bound: return 2;
    // A temporary is a word frame offset followed by a one-byte capacity: 2 + 1.
    case temporary: return 3;
    // A long literal takes four little-endian bytes.
    case literal_long: return 4;
  }
  // Reached only when operands holds a value the enum does not name, since every named layout
  // returns inside the switch.
  return 0;
}

}  // namespace codegen
