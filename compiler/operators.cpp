#include "compiler/operators.h"

#include "codegen/instructions.h"
#include "source/token.h"

#include <array>

namespace compiler {
namespace {

namespace code = source::token_code;
namespace op = codegen::op;

// Operators that compile to something other than one instruction (and,
// or, in, "=", string "+") have -1 in that column; their code is built by
// the expression compiler.
constexpr std::array<OperatorRow, 22> rows = {{
    // token               prec  binary unary  boolean integer   string
    {code::tilde,            2,  false, true,  false, op::BNOT, -1},
    {code::keyword_not,      2,  false, true,  true,  op::NOT,  -1},
    {code::keyword_mod,      3,  true,  false, false, op::MOD,  -1},
    {code::slash,            3,  true,  false, false, op::DIV,  -1},
    {code::star,             3,  true,  false, false, op::MUL,  -1},
    {code::minus,            5,  true,  true,  false, op::SUB,  -1},
    {code::plus,             5,  true,  true,  false, op::ADD,  -1},
    {code::keyword_shr,      6,  true,  false, false, op::SHR,  -1},
    {code::keyword_shl,      6,  true,  false, false, op::SHL,  -1},
    {code::greater,          7,  true,  false, true,  op::GT,   op::SGT},
    {code::greater_equal,    7,  true,  false, true,  op::GE,   op::SGE},
    {code::less_equal,       7,  true,  false, true,  op::LE,   op::SLE},
    {code::less,             7,  true,  false, true,  op::LT,   op::SLT},
    {code::not_equal,        8,  true,  false, true,  op::NE,   op::SNE},
    {code::equal_equal,      8,  true,  false, true,  op::EQ,   op::SEQ},
    {code::ampersand,        9,  true,  false, false, op::BAND, -1},
    {code::caret,           10,  true,  false, false, op::BXOR, -1},
    {code::bar,             11,  true,  false, false, op::BOR,  -1},
    {code::keyword_in,      12,  true,  false, true,  -1,       -1},
    {code::keyword_and,     13,  true,  false, true,  -1,       -1},
    {code::keyword_or,      14,  true,  false, true,  -1,       -1},
    {code::equal,           15,  true,  false, false, -1,       -1},
}};

}  // namespace

// Indexed by token code for a lookup per token.
constinit const std::array<const OperatorRow*, first_non_operator_token> operators_by_token = [] {
  std::array<const OperatorRow*, first_non_operator_token> index{};
  for (const OperatorRow& row : rows) index[static_cast<std::size_t>(row.token)] = &row;
  return index;
}();

std::span<const OperatorRow> operator_rows() { return rows; }

}  // namespace compiler
