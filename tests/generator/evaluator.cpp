/*
 * Runs the generator's model of pure procedures to work out the results the compiled program must
 * give. Each Run holds the slots of one procedure activation and walks its statements. A Flow
 * carries how a statement ended, and each enclosing list or loop either consumes it or passes it
 * outward. All Run objects of one Evaluator::run share a single step counter, so nested calls
 * spend the same budget. apply_unary and apply_binary are shared with the generator's own folding
 * and with constant_value, so folded and run values agree.
 */
#include "evaluator.h"

#include <algorithm>
#include <limits>

namespace generator {
namespace {

// The total number of evaluate and statement steps allowed for one Evaluator::run. Nested calls
// count too, because every Run of that run shares the counter.
constexpr long step_budget = 200000;

// Keeps the low 32 bits of a 64-bit result as a signed value, which is the language's wraparound.
// For example, 2147483647 + 1 is computed as 2147483648 and comes back as -2147483648.
std::int32_t wrap(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// How a statement ended: normally, or by one of the jumps that leave it.
struct Flow {
  // out_of_steps also reports any expression or statement that cannot be evaluated, such as text,
  // so every failure unwinds the same way.
  enum class Kind { next, break_, continue_, return_, goto_, out_of_steps };
  Flow(Kind kind_ = Kind::next, std::int32_t value_ = 0, std::string label_ = {})
      : kind(kind_), value(value_), label(std::move(label_)) {}
  Kind kind;
  // The value of a return_ that carries one; it is 0 for every other kind.
  std::int32_t value;
  // The target of a goto_. Enclosing lists match it against their label statements.
  std::string label;
};

// One activation of a procedure. It has its own slots and borrows the procedure table, the globals
// and the step counter by reference. Each call builds a fresh Run, and a Run must not outlive what
// it borrows.
class Run {
 public:
  Run(const std::map<std::string, const Procedure*>& procedures, const std::vector<std::int32_t>& globals, long& steps)
      : procedures_(procedures), globals_(globals), steps_(steps) {}

  Flow procedure(const Procedure& procedure, const std::vector<std::int32_t>& arguments) {
    // All slots start at 0, and the arguments fill the first slots in order. Each local's
    // initialiser is then run in declaration order, so it can read earlier locals.
    slots_.assign(static_cast<std::size_t>(procedure.slot_count), 0);
    for (std::size_t i = 0; i < arguments.size(); ++i) slots_[i] = arguments[i];
    for (const LocalDeclaration& local : procedure.locals) {
      const std::optional<std::int32_t> value = evaluate(local.initial);
      // If any initialiser fails, the whole call is abandoned.
      if (!value) return {Flow::Kind::out_of_steps};
      slots_[static_cast<std::size_t>(local.slot)] = *value;
    }
    Flow flow = list(procedure.body);
    return flow;
  }

 private:
  // Counts one step and reports whether the budget still holds. Once it is exceeded, every later
  // tick fails too, so the failure spreads outward through every caller.
  bool tick() { return ++steps_ <= step_budget; }

  std::int32_t read(int slot) const {
    // Slots from first_global_slot up index the shared globals vector, shifted down. For example,
    // slot first_global_slot + 2 reads globals[2].
    if (slot >= first_global_slot) return globals_[static_cast<std::size_t>(slot - first_global_slot)];
    return slots_[static_cast<std::size_t>(slot)];
  }

  std::optional<std::int32_t> evaluate(const Expression& e) {
    // Every sub-expression costs a step. nullopt means the budget ran out or the expression has no
    // value, and each caller returns at once when it sees it.
    if (!tick()) return std::nullopt;
    using Kind = Expression::Kind;
    switch (e.kind) {
      case Kind::number: return e.value;
      case Kind::variable: return read(e.slot);
      case Kind::unary: {
        const std::optional<std::int32_t> value = evaluate(e.operands[0]);
        if (!value) return std::nullopt;
        return apply_unary(e.unary, *value);
      }
      case Kind::binary: return binary(e);
      case Kind::iif: {
        const std::optional<std::int32_t> condition = evaluate(e.operands[0]);
        if (!condition) return std::nullopt;
        // Only the chosen branch is evaluated, so the other branch spends no steps and cannot
        // fail.
        return evaluate(e.operands[*condition != 0 ? 1 : 2]);
      }
      case Kind::call: return call(e);
      case Kind::abs: {
        const std::optional<std::int32_t> value = evaluate(e.operands[0]);
        if (!value) return std::nullopt;
        // The absolute value of -2147483648 wraps back to -2147483648.
        return *value < 0 ? wrap(-static_cast<std::int64_t>(*value)) : *value;
      }
      case Kind::min:
      case Kind::max: {
        const std::optional<std::int32_t> a = evaluate(e.operands[0]);
        // The second operand is evaluated only after the first succeeded.
        const std::optional<std::int32_t> b = a ? evaluate(e.operands[1]) : std::nullopt;
        if (!b) return std::nullopt;
        return e.kind == Kind::min ? std::min(*a, *b) : std::max(*a, *b);
      }
      case Kind::in_list: return in_list(e);
      // Text is source written only for the compiler and has no model value, so it fails the
      // evaluation.
      case Kind::text: return std::nullopt;
    }
    return std::nullopt;
  }

  std::optional<std::int32_t> binary(const Expression& e) {
    const std::optional<std::int32_t> left = evaluate(e.operands[0]);
    if (!left) return std::nullopt;
    // and/or short-circuit: the right operand is never evaluated here, so it spends no steps and
    // cannot fail.
    if (e.binary == BinaryOperator::logical_and && *left == 0) return 0;
    if (e.binary == BinaryOperator::logical_or && *left != 0) return 1;
    const std::optional<std::int32_t> right = evaluate(e.operands[1]);
    if (!right) return std::nullopt;
    return apply_binary(e.binary, *left, *right);
  }

  // operands[0] is the tested value. range_items[k] belongs to operands[k + 1]; when it is set,
  // that operand is the low end of a range and the next operand is the high end, which the loop
  // skips. For 5 in 1, 3 .. 7: 5 differs from 1, then 3 <= 5 <= 7 gives 1.
  std::optional<std::int32_t> in_list(const Expression& e) {
    const std::optional<std::int32_t> tested = evaluate(e.operands[0]);
    if (!tested) return std::nullopt;
    for (std::size_t i = 1; i < e.operands.size(); ++i) {
      const std::optional<std::int32_t> low = evaluate(e.operands[i]);
      if (!low) return std::nullopt;
      if (!e.range_items[i - 1]) {
        if (*tested == *low) return 1;
        continue;
      }
      const std::optional<std::int32_t> high = evaluate(e.operands[++i]);
      if (!high) return std::nullopt;
      if (*low <= *tested && *tested <= *high) return 1;
    }
    return 0;
  }

  std::optional<std::int32_t> call(const Expression& e) {
    std::vector<std::int32_t> arguments;
    for (const Expression& operand : e.operands) {
      const std::optional<std::int32_t> value = evaluate(operand);
      if (!value) return std::nullopt;
      arguments.push_back(*value);
    }
    // A nested call gets a fresh Run with its own slots but the same step counter. The callee's
    // name must be in the table, because at throws otherwise.
    Run inner(procedures_, globals_, steps_);
    const Flow flow = inner.procedure(*procedures_.at(e.name), arguments);
    if (flow.kind == Flow::Kind::out_of_steps) return std::nullopt;
    // Any flow other than running out of steps gives its value. That is 0 when the callee ended
    // without a valued return.
    return flow.value;
  }

  // Runs statements in order until one jumps out. A goto searches for its label from the jumping
  // statement onward. If the label is found, execution resumes after it; otherwise the goto passes
  // to the enclosing list.
  Flow list(const StatementList& statements) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
      Flow flow = statement(statements[i]);
      if (flow.kind == Flow::Kind::goto_) {
        // A label later in this list takes the jump; otherwise it leaves.
        auto label = std::find_if(statements.begin() + static_cast<std::ptrdiff_t>(i), statements.end(), [&](const Statement& s) {
          return s.kind == Statement::Kind::label && s.name == flow.label;
        });
        if (label == statements.end()) return flow;
        // The loop's ++i then steps past the label statement itself.
        i = static_cast<std::size_t>(label - statements.begin());
        continue;
      }
      if (flow.kind != Flow::Kind::next) return flow;
    }
    return {};
  }

  // A loop body's flow: whether the loop goes on, and the flow to pass out
  // when it does not.
  bool loop_goes_on(Flow& flow) {
    if (flow.kind == Flow::Kind::break_) {
      flow = {};
      return false;
    }
    if (flow.kind == Flow::Kind::continue_ || flow.kind == Flow::Kind::next) {
      flow = {};
      return true;
    }
    // return_, goto_ and out_of_steps stay in flow and end the loop, so the enclosing list can
    // deal with them.
    return false;
  }

  Flow statement(const Statement& s) {
    if (!tick()) return {Flow::Kind::out_of_steps};
    using Kind = Statement::Kind;
    switch (s.kind) {
      case Kind::assign: {
        const std::optional<std::int32_t> value = evaluate(s.expressions[0]);
        if (!value) return {Flow::Kind::out_of_steps};
        // An assignment writes this activation's own slots.
        slots_[static_cast<std::size_t>(s.slot)] = *value;
        return {};
      }
      case Kind::if_:
        for (std::size_t i = 0; i < s.branches.size(); ++i) {
          // An if has one condition per branch, except for a final else branch. The else has no
          // condition and runs only when every condition gave 0.
          if (i < s.expressions.size()) {
            const std::optional<std::int32_t> condition = evaluate(s.expressions[i]);
            if (!condition) return {Flow::Kind::out_of_steps};
            if (*condition == 0) continue;
          }
          return list(s.branches[i]);
        }
        return {};
      case Kind::while_: return while_loop(s);
      case Kind::loop: return endless_loop(s);
      case Kind::repeat: return repeat_loop(s);
      case Kind::for_: return for_loop(s);
      case Kind::do_: return do_loop(s);
      case Kind::case_: return case_statement(s);
      // The jump is resolved by the enclosing lists.
      case Kind::goto_: return {Flow::Kind::goto_, 0, s.name};
      case Kind::label: return {};
      case Kind::break_: return {Flow::Kind::break_};
      case Kind::continue_: return {Flow::Kind::continue_};
      case Kind::return_: {
        if (!s.has_value) return {Flow::Kind::return_};
        const std::optional<std::int32_t> value = evaluate(s.expressions[0]);
        if (!value) return {Flow::Kind::out_of_steps};
        return {Flow::Kind::return_, *value};
      }
      case Kind::call: {
        // A call statement discards the callee's value but still spends its steps.
        if (!evaluate(s.expressions[0])) return {Flow::Kind::out_of_steps};
        return {};
      }
      // A text statement has no meaning in the model, so it fails the run the same way an
      // exhausted budget does.
      case Kind::text: return {Flow::Kind::out_of_steps};
    }
    return {};
  }

  std::int32_t& counter(const Statement& s) { return slots_[static_cast<std::size_t>(s.slot)]; }

  // while counter < limit and condition: the body first counts.
  Flow while_loop(const Statement& s) {
    for (;;) {
      // Each round costs a step of its own, so even an empty body ends within the budget.
      if (!tick()) return {Flow::Kind::out_of_steps};
      const std::optional<std::int32_t> condition = evaluate(s.expressions[0]);
      if (!condition) return {Flow::Kind::out_of_steps};
      if (*condition == 0) return {};
      Flow flow = list(s.branches[0]);
      if (!loop_goes_on(flow)) return flow;
    }
  }

  Flow endless_loop(const Statement& s) {
    for (;;) {
      if (!tick()) return {Flow::Kind::out_of_steps};
      Flow flow = list(s.branches[0]);
      if (!loop_goes_on(flow)) return flow;
    }
  }

  // repeat ... until condition; continue belongs to the enclosing loop.
  Flow repeat_loop(const Statement& s) {
    for (;;) {
      if (!tick()) return {Flow::Kind::out_of_steps};
      Flow flow = list(s.branches[0]);
      if (flow.kind == Flow::Kind::break_) return {};
      // Any other jump, continue included, leaves this loop with its flow unchanged.
      if (flow.kind != Flow::Kind::next) return flow;
      const std::optional<std::int32_t> condition = evaluate(s.expressions[0]);
      if (!condition) return {Flow::Kind::out_of_steps};
      // The condition is tested after the body, so the body always runs at least once.
      if (*condition != 0) return {};
    }
  }

  // for counter = from to (downto) to [by step]: the end is taken once; the
  // loop ends when the end is below (above) the counter.
  Flow for_loop(const Statement& s) {
    const std::optional<std::int32_t> from = evaluate(s.expressions[0]);
    if (!from) return {Flow::Kind::out_of_steps};
    counter(s) = *from;
    const std::optional<std::int32_t> to = evaluate(s.expressions[1]);
    if (!to) return {Flow::Kind::out_of_steps};
    // A step of 0 means 1. Upward from 0 to 3 by 2: the body runs with 0 and then 2, then 4
    // exceeds 3 and the loop ends.
    const std::int32_t step = s.step == 0 ? 1 : s.step;
    for (;;) {
      if (!tick()) return {Flow::Kind::out_of_steps};
      if (s.downward ? counter(s) < *to : *to < counter(s)) return {};
      Flow flow = list(s.branches[0]);
      if (!loop_goes_on(flow)) return flow;
      // The counter lives in its slot, so the next comparison sees the stepped value. The addition
      // wraps as in the language.
      counter(s) = wrap(static_cast<std::int64_t>(counter(s)) + (s.downward ? -step : step));
    }
  }

  // do count times: nothing for a count below 1.
  Flow do_loop(const Statement& s) {
    const std::optional<std::int32_t> count = evaluate(s.expressions[0]);
    if (!count) return {Flow::Kind::out_of_steps};
    // The count is taken once, before the first round. A count of 0 or below runs nothing.
    for (std::int32_t left = *count; left > 0; --left) {
      if (!tick()) return {Flow::Kind::out_of_steps};
      Flow flow = list(s.branches[0]);
      if (!loop_goes_on(flow)) return flow;
    }
    return {};
  }

  // Alternatives are tried in order and the first match runs. ranges[i] marks values[i] as a low
  // end whose high end is values[i + 1]. With selector 4 and values 1, 3 .. 6: 4 differs from 1,
  // then 3 <= 4 <= 6 matches.
  Flow case_statement(const Statement& s) {
    const std::optional<std::int32_t> selector = evaluate(s.expressions[0]);
    if (!selector) return {Flow::Kind::out_of_steps};
    for (const CaseAlternative& alternative : s.alternatives) {
      for (std::size_t i = 0; i < alternative.values.size(); ++i) {
        const std::optional<std::int32_t> low = evaluate(alternative.values[i]);
        if (!low) return {Flow::Kind::out_of_steps};
        bool match = *selector == *low;
        if (alternative.ranges[i]) {
          const std::optional<std::int32_t> high = evaluate(alternative.values[++i]);
          if (!high) return {Flow::Kind::out_of_steps};
          match = *low <= *selector && *selector <= *high;
        }
        if (match) return list(alternative.body);
      }
    }
    // When nothing matches, the otherwise list kept in branches[0] runs, if there is one.
    if (s.has_otherwise) return list(s.branches[0]);
    return {};
  }

  const std::map<std::string, const Procedure*>& procedures_;
  const std::vector<std::int32_t>& globals_;
  long& steps_;
  // This activation's parameters, locals and loop counters, sized by the procedure's slot_count.
  std::vector<std::int32_t> slots_;
};

}  // namespace

// Negating -2147483648 wraps to -2147483648, and logical not gives only 0 or 1.
std::int32_t apply_unary(UnaryOperator op, std::int32_t value) {
  switch (op) {
    case UnaryOperator::negate: return wrap(-static_cast<std::int64_t>(value));
    case UnaryOperator::complement: return ~value;
    case UnaryOperator::logical_not: return value == 0;
    case UnaryOperator::plus: return value;
  }
  return value;
}

std::int32_t apply_binary(BinaryOperator op, std::int32_t left, std::int32_t right) {
  const std::int64_t l = left, r = right;
  switch (op) {
    case BinaryOperator::multiply: return wrap(l * r);
    case BinaryOperator::divide:
      // Division by 0 gives 0, and -2147483648 / -1 gives -2147483648, the wrapped quotient; both
      // cases stay out of C++ division. Other quotients truncate toward zero, as C++ does.
      if (right == 0) return 0;
      if (left == std::numeric_limits<std::int32_t>::min() && right == -1) return left;
      return left / right;
    case BinaryOperator::modulo:
      // Any value modulo -1 is 0, so returning 0 here keeps -2147483648 % -1 out of C++.
      if (right == 0 || right == -1) return 0;
      return left % right;
    case BinaryOperator::add: return wrap(l + r);
    case BinaryOperator::subtract: return wrap(l - r);
    // Shifting as unsigned keeps bits that pass the sign bit defined. Only the low five bits of
    // the count are used, so a count of 33 shifts by 1.
    case BinaryOperator::shift_left: return wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(left) << (right & 31)));
    // A right shift of a negative value keeps its sign, as C++20 defines for signed values.
    case BinaryOperator::shift_right: return left >> (right & 31);
    case BinaryOperator::greater: return left > right;
    case BinaryOperator::greater_equal: return left >= right;
    case BinaryOperator::less_equal: return left <= right;
    case BinaryOperator::less: return left < right;
    case BinaryOperator::not_equal: return left != right;
    case BinaryOperator::equal: return left == right;
    case BinaryOperator::bit_and: return left & right;
    case BinaryOperator::bit_xor: return left ^ right;
    case BinaryOperator::bit_or: return left | right;
    case BinaryOperator::logical_and: return left != 0 && right != 0;
    case BinaryOperator::logical_or: return left != 0 || right != 0;
  }
  return 0;
}

// Folds only numbers, globals, and unary and binary operators over them. A local variable or any
// other kind makes the whole expression non-constant. Unlike Run::binary, and/or here need both
// operands to be constant.
std::optional<std::int32_t> constant_value(const Expression& e, const std::vector<std::int32_t>& globals) {
  switch (e.kind) {
    case Expression::Kind::number: return e.value;
    case Expression::Kind::variable:
      if (e.slot < first_global_slot) return std::nullopt;
      return globals[static_cast<std::size_t>(e.slot - first_global_slot)];
    case Expression::Kind::unary: {
      const std::optional<std::int32_t> value = constant_value(e.operands[0], globals);
      if (!value) return std::nullopt;
      return apply_unary(e.unary, *value);
    }
    case Expression::Kind::binary: {
      const std::optional<std::int32_t> left = constant_value(e.operands[0], globals);
      const std::optional<std::int32_t> right = left ? constant_value(e.operands[1], globals) : std::nullopt;
      if (!right) return std::nullopt;
      return apply_binary(e.binary, *left, *right);
    }
    default: return std::nullopt;
  }
}

Evaluator::Evaluator(const std::map<std::string, const Procedure*>& procedures, const std::vector<std::int32_t>& globals)
    : procedures_(procedures), globals_(globals) {}

// The step count restarts for every run. Only a return yields a result, which is 0 for a return
// without a value. Falling off the end, a goto that leaves the body, or running out of steps gives
// nothing.
std::optional<std::int32_t> Evaluator::run(const Procedure& procedure, const std::vector<std::int32_t>& arguments) {
  steps_ = 0;
  Run run(procedures_, globals_, steps_);
  const Flow flow = run.procedure(procedure, arguments);
  if (flow.kind != Flow::Kind::return_) return std::nullopt;
  return flow.value;
}

}  // namespace generator
