/*
 * Folds a binary operator over two 32-bit constants with wraparound. Sums, differences and
 * products are computed in 64 bits and cut back. Division and remainder guard against zero and the
 * -1 cases, and shifts clamp their count. Comparisons and the logical operators give 0 or 1.
 */
#include "compiler/constant_folding.h"

#include "diagnostics/diagnostics.h"
#include "source/token.h"

#include <limits>

namespace compiler {
namespace {

namespace code = source::token_code;

constexpr std::int32_t wrap(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// A count above 32 shifts by nothing; only the low five bits of the count
// are used, so 32 itself does nothing either and -1 shifts by 31.
int shift_count(std::int32_t right) { return (right <= 32 ? right : 0) & 31; }

bool division_by_zero(std::int32_t right) {
  if (right != 0) return false;
  diagnostics::report(103, "Division by zero");
  return true;
}

// The one quotient that does not fit wraps around to itself.
std::int32_t quotient(std::int32_t left, std::int32_t right) {
  if (division_by_zero(right)) return 0;
  if (left == std::numeric_limits<std::int32_t>::min() && right == -1) return left;
  return left / right;
}

std::int32_t remainder(std::int32_t left, std::int32_t right) {
  if (division_by_zero(right)) return 0;
  // Any number mod -1 is 0; returning early also avoids -2147483648 % -1, which C++ leaves
  // undefined.
  if (right == -1) return 0;
  return left % right;
}

}  // namespace

std::int32_t fold_constants(int token, std::int32_t left, std::int32_t right) {
  const std::int64_t l = left;
  const std::int64_t r = right;
  switch (token) {
    case code::star: return wrap(l * r);
    case code::plus: return wrap(l + r);
    case code::minus: return wrap(l - r);
    case code::ampersand: return left & right;
    case code::caret: return left ^ right;
    case code::bar: return left | right;
    case code::slash: return quotient(left, right);
    case code::keyword_mod: return remainder(left, right);
    // Shifts the unsigned value, so bits leaving the top are dropped: 1 shl 31 gives -2147483648.
    case code::keyword_shl: return wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(left) << shift_count(right)));
    case code::keyword_shr: return left >> shift_count(right);
    case code::less: return left < right;
    case code::greater: return left > right;
    case code::less_equal: return left <= right;
    case code::greater_equal: return left >= right;
    case code::equal_equal: return left == right;
    case code::not_equal: return left != right;
    // Both operands are already values, so nothing short-circuits. Any nonzero counts as true: 5
    // and 2 gives 1.
    case code::keyword_and: return left != 0 && right != 0;
    case code::keyword_or: return left != 0 || right != 0;
    default: diagnostics::internal_error("Invalid constant operator"); return 0;
  }
}

}  // namespace compiler
