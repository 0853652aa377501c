#pragma once
// Runs pure procedures the way the language defines them: 32-bit integers
// that wrap around, comparisons and and/or giving 0 or 1, division
// truncated toward zero, shifts by 0 to 31.
#include "program_model.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace generator {

class Evaluator {
 public:
  // The pure procedures by name, and the values of the globals and named
  // constants that they read, by slot.
  Evaluator(const std::map<std::string, const Procedure*>& procedures, const std::vector<std::int32_t>& globals);

  // The procedure's result; nothing when it runs longer than the budget of
  // steps, which keeps the checks fast.
  std::optional<std::int32_t> run(const Procedure& procedure, const std::vector<std::int32_t>& arguments);

 private:
  const std::map<std::string, const Procedure*>& procedures_;
  const std::vector<std::int32_t>& globals_;
  long steps_ = 0;
};

// The value of an expression of numbers and named constants (slots from
// first_global_slot), as the compiler folds it; nothing for any other.
std::optional<std::int32_t> constant_value(const Expression& e, const std::vector<std::int32_t>& globals);

// The operations, also for the values the generator folds itself.
std::int32_t apply_binary(BinaryOperator op, std::int32_t left, std::int32_t right);
std::int32_t apply_unary(UnaryOperator op, std::int32_t value);

// Slots from this number up are globals and named constants.
inline constexpr int first_global_slot = 1 << 20;

}  // namespace generator
