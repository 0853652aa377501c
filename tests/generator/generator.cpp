/*
 * Builds random programs as a model of procedures, statements and expressions, together with
 * source text for the editor's language or its Lua twin. ProgramGenerator draws every choice from
 * its Random. It keeps per-body state in a BodyContext: variables, loop and label nesting, depth
 * and statements left. It marks variables read and procedures called, so the compiled program
 * leaves no name unused. Statements come from a weighted table of writers. Pure bodies draw only
 * rows flagged for them and no text operands. write_body fills one procedure and ends it with a
 * return that folds in unread variables.
 */
#include "generator.h"

#include "builtin_commands.h"
#include "evaluator.h"
#include "lua_printer.h"
#include "printer.h"
#include "settings.h"

#include <algorithm>
#include <map>

namespace generator {

// Unlike variable_operand, this does not mark the variable read. It serves references the
// generator writes itself, such as loop counters.
Expression reference_to(const Variable& variable) {
  Expression e;
  e.kind = Expression::Kind::variable;
  e.name = variable.name;
  e.slot = variable.slot;
  return e;
}

namespace {

constexpr int deepest_expression = 4;
constexpr int deepest_statement = 4;

Expression number(std::int32_t value, NumberStyle style = NumberStyle::decimal) {
  Expression e;
  e.kind = Expression::Kind::number;
  e.value = value;
  // Negative numbers are always written in decimal, whatever style was drawn.
  e.style = value < 0 ? NumberStyle::decimal : style;
  return e;
}

// Source text with no model value; the Evaluator gives no value for it.
Expression text(std::string source) {
  Expression e;
  e.kind = Expression::Kind::text;
  e.name = std::move(source);
  return e;
}

Expression binary(BinaryOperator op, Expression left, Expression right) {
  Expression e;
  e.kind = Expression::Kind::binary;
  e.binary = op;
  e.operands.push_back(std::move(left));
  e.operands.push_back(std::move(right));
  return e;
}

Expression variable_operand(Variable& variable) {
  variable.read = true;
  return reference_to(variable);
}

Statement assignment(const Variable& target, Expression value) {
  Statement s;
  s.kind = Statement::Kind::assign;
  s.name = target.name;
  s.slot = target.slot;
  s.expressions.push_back(std::move(value));
  return s;
}

Statement text_statement(std::string source) {
  Statement s;
  s.kind = Statement::Kind::text;
  s.name = std::move(source);
  return s;
}

bool is_pure(const Expression& e) {
  if (e.kind == Expression::Kind::text) return false;
  return std::all_of(e.operands.begin(), e.operands.end(), is_pure);
}

// Letters, digits and the punctuation a string literal may hold: no quote
// (strings have no escapes) and no percent sign.
std::string random_text(Random& random, std::size_t longest) {
  static const std::string characters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-+*/()[]<>=!?&|~'";
  std::string text;
  // The length runs from 0 to longest, so an empty literal is possible.
  const std::size_t length = random.below(longest + 1);
  for (std::size_t i = 0; i < length; ++i) text += characters[random.below(characters.size())];
  return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

NumberStyle random_style(Random& random) {
  // Decimal in five draws out of eight; each other style in one out of eight.
  switch (random.below(8)) {
    case 0: return NumberStyle::hexadecimal_prefix;
    case 1: return NumberStyle::hexadecimal_suffix;
    case 2: return NumberStyle::binary_suffix;
    default: return NumberStyle::decimal;
  }
}

std::int32_t random_value(Random& random) {
  // Cases 4 and 5 both give small values from -9 to 20, a third of all draws. Case 3 spans nearly
  // the whole 32-bit range.
  switch (random.below(6)) {
    case 0: return static_cast<std::int32_t>(random.between(0, 1));
    case 1: return static_cast<std::int32_t>(random.between(-128, 127));
    case 2: return static_cast<std::int32_t>(random.between(-40000, 40000));
    case 3: return static_cast<std::int32_t>(random.between(-2147483647, 2147483647));
    default: return static_cast<std::int32_t>(random.between(-9, 20));
  }
}

// Picks an index by weight among the rows for which usable says yes.
template <typename Row, typename Usable>
const Row* pick_weighted(Random& random, std::span<const Row> rows, Usable usable) {
  // Example: usable weights 30 and 12 give a total of 42. A draw of 35 passes the first row,
  // leaving 35 - 30 = 5, and 5 < 12 picks the second. The total must be recomputed each call,
  // because usable may change.
  int total = 0;
  for (const Row& row : rows)
    if (usable(row)) total += row.weight;
  if (total == 0) return nullptr;
  int chosen = static_cast<int>(random.below(static_cast<std::size_t>(total)));
  for (const Row& row : rows) {
    if (!usable(row)) continue;
    if (chosen < row.weight) return &row;
    chosen -= row.weight;
  }
  return nullptr;
}

}  // namespace

// ---- Expressions ----

std::string ProgramGenerator::operand_text(const Expression& e) const {
  // Each text form goes to the Lua printer or to the language's own printer, according to lua().
  return lua() ? lua_operand_text(e) : generator::operand_text(e);
}

std::string ProgramGenerator::expression_text(const Expression& e) const {
  return lua() ? lua_expression_text(e) : generator::expression_text(e);
}

// Lua's arguments need no parentheses: a membership test is a call there.
std::string ProgramGenerator::argument_text(const Expression& e) const {
  return lua() ? lua_expression_text(e) : generator::argument_text(e);
}

Variable* ProgramGenerator::pick_variable(BodyContext& body, Variable::Type type, bool to_assign, bool pure_only) {
  std::vector<Variable*> candidates;
  auto consider = [&](Variable& v) {
    if (v.type != type) return;
    if (to_assign && (!v.assignable || v.constant)) return;
    // Pure procedures read globals whose values never change, and write
    // only their own variables.
    if ((body.pure || pure_only) && v.global && (to_assign || v.slot < 0)) return;
    candidates.push_back(&v);
  };
  // Locals and parameters are listed first, then globals, and every candidate is equally likely.
  // Null means no variable of that type fits.
  for (Variable& v : body.variables) consider(v);
  for (Variable& v : globals_) consider(v);
  if (candidates.empty()) return nullptr;
  return candidates[random_.below(candidates.size())];
}

Expression ProgramGenerator::leaf(BodyContext& body) {
  // Six times in ten this tries an integer variable. If none fits, or otherwise, it writes a
  // number with a random value and style.
  if (random_.chance(60)) {
    if (Variable* v = pick_variable(body, Variable::Type::integer, false)) return variable_operand(*v);
  }
  return number(random_value(random_), random_style(random_));
}

std::vector<const Procedure*> ProgramGenerator::callees(const BodyContext& body, ValueType result, bool any_result) {
  std::vector<const Procedure*> found;
  for (std::size_t i = 0; i < procedures_.size(); ++i) {
    const Procedure& p = procedures_[i];
    // A pure procedure never calls itself, as it runs here; the others may.
    if ((body.pure && i == body.index) || p.public_ || p.protected_ || p.entry_point ||
        (!any_result && p.result != result))
      continue;
    // A pure body may call only pure procedures earlier in the table. A broad body may call any
    // earlier procedure, itself, or a later one that is forward declared. Public, protected and
    // entry-point procedures are never called, and the result type must match unless any_result is
    // set.
    const bool before = i <= body.index;
    if (body.pure ? p.pure && before : before || p.forward) found.push_back(&p);
  }
  return found;
}

Expression ProgramGenerator::pure_call(BodyContext& body, int depth) {
  std::vector<const Procedure*> pure;
  for (const Procedure* p : callees(body, ValueType::integer, false))
    if (p->pure) pure.push_back(p);
  if (pure.empty()) return leaf(body);
  const Procedure& callee = *pure[random_.below(pure.size())];
  // The called flag is indexed by the callee's position in procedures_, so procedures_ must not
  // reallocate while these pointers are held.
  called_[static_cast<std::size_t>(&callee - procedures_.data())] = true;
  Expression e;
  e.kind = Expression::Kind::call;
  e.name = callee.name;
  // One integer argument per parameter, one level deeper.
  for (std::size_t i = 0; i < callee.parameters.size(); ++i) e.operands.push_back(integer_expression(body, depth + 1));
  return e;
}

Expression ProgramGenerator::integer_expression(BodyContext& body, int depth) {
  // The chance of a leaf grows with depth: 25 percent at depth 0, 45 percent at depth 2, and
  // certain from depth 4 on.
  if (depth >= deepest_expression || random_.chance(25 + depth * 10)) return leaf(body);
  Expression e;
  // Pure bodies draw from 12 cases, so they never reach the text operands of cases 12 and 13.
  // Cases 2 to 5 make binary operators the likeliest choice.
  switch (random_.below(body.pure ? 12 : 14)) {
    case 0:
    case 1: {
      e.kind = Expression::Kind::unary;
      const UnaryOperator ops[] = {UnaryOperator::negate, UnaryOperator::complement, UnaryOperator::logical_not,
                                   UnaryOperator::plus};
      e.unary = ops[random_.below(4)];
      e.operands.push_back(integer_expression(body, depth + 1));
      return e;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
      // Assumes BinaryOperator has 18 values in order, all of them usable here.
      const auto op = static_cast<BinaryOperator>(random_.below(18));
      Expression left = integer_expression(body, depth + 1);
      // Shifts by 0 to 31; no division by zero, at run time or when folded.
      if (op == BinaryOperator::shift_left || op == BinaryOperator::shift_right)
        return binary(op, std::move(left), number(static_cast<std::int32_t>(random_.below(32))));
      Expression right = integer_expression(body, depth + 1);
      // Or-ing the divisor with 1 makes it odd and never 0: 0 | 1 is 1, and -2 | 1 is -1.
      if (op == BinaryOperator::divide || op == BinaryOperator::modulo) right = binary(BinaryOperator::bit_or, std::move(right), number(1));
      return binary(op, std::move(left), std::move(right));
    }
    case 6:
      e.kind = Expression::Kind::iif;
      e.operands.push_back(condition(body));
      e.operands.push_back(integer_expression(body, depth + 1));
      e.operands.push_back(integer_expression(body, depth + 1));
      return e;
    case 7: return pure_call(body, depth);
    case 8:
      e.kind = Expression::Kind::abs;
      e.operands.push_back(integer_expression(body, depth + 1));
      return e;
    case 9:
      e.kind = random_.chance(50) ? Expression::Kind::min : Expression::Kind::max;
      e.operands.push_back(integer_expression(body, depth + 1));
      e.operands.push_back(integer_expression(body, depth + 1));
      return e;
    case 10:
    case 11: {
      e.kind = Expression::Kind::in_list;
      e.operands.push_back(integer_expression(body, depth + 1));
      const std::size_t items = random_.between(1, 4);
      for (std::size_t i = 0; i < items; ++i) {
        const bool range = random_.chance(30);
        e.range_items.push_back(range);
        // Items go one level deeper than usual. range_items gets one flag per item operand: true
        // for a range's low end, false for its high end and for single values.
        e.operands.push_back(integer_expression(body, depth + 2));
        if (range) {
          e.range_items.push_back(false);
          e.operands.push_back(integer_expression(body, depth + 2));
        }
      }
      return e;
    }
    default: return text_operand(body, depth);
  }
}

Expression ProgramGenerator::condition(BodyContext& body) {
  // Conditions start at depth 2 to stay small. Three in ten are a bare integer tested for nonzero.
  Expression left = integer_expression(body, 2);
  if (random_.chance(30)) return left;
  const BinaryOperator comparisons[] = {BinaryOperator::greater, BinaryOperator::greater_equal, BinaryOperator::less_equal,
                                        BinaryOperator::less, BinaryOperator::not_equal, BinaryOperator::equal,
                                        BinaryOperator::logical_and, BinaryOperator::logical_or};
  return binary(comparisons[random_.below(8)], std::move(left), integer_expression(body, 2));
}

// Integer operands that only a broad procedure has: string measures and
// comparisons, character codes, built-in commands and calls of procedures
// that are not pure.
Expression ProgramGenerator::text_operand(BodyContext& body, int depth) {
  switch (random_.below(9)) {
    case 0: {
      const std::string measured = string_expression(body, depth + 1);
      return text(spell("length(" + measured + ")", "#" + measured));
    }
    // asc of an empty constant is refused; one more character keeps it from being empty.
    case 1: {
      const std::string coded = string_expression(body, depth + 1);
      return text(spell("asc(" + coded + " + \"x\")", "string.byte(" + coded + " .. \"x\")"));
    }
    case 2: {
      // sizeof looks its name up without using it; a string passed by value
      // has no size it could give.
      if (Variable* s = pick_variable(body, Variable::Type::string, false))
        if (s->assignable) return text(spell("sizeof(" + s->name + ")", "#" + s->name));
      return leaf(body);
    }
    case 3: {
      const char* comparisons[] = {" == ", " <> ", " < ", " > ", " <= ", " >= "};
      const char* lua_comparisons[] = {" == ", " ~= ", " < ", " > ", " <= ", " >= "};
      const std::string right = string_expression(body, depth + 1);
      const std::size_t comparison = random_.below(6);
      const std::string left = string_expression(body, depth + 1);
      return text(spell("(" + left + comparisons[comparison] + right + ")", "(" + left + lua_comparisons[comparison] + right + ")"));
    }
    case 4: {
      const std::string last = string_expression(body, depth + 2);
      const bool range = random_.chance(40);
      const std::string first = string_expression(body, depth + 2);
      const std::string tested = string_expression(body, depth + 1);
      // The Lua twin spells the membership test as a call to within, with span for a range.
      return text(spell("(" + tested + " in " + first + (range ? " .. " : ", ") + last + ")",
                        range ? "within(" + tested + ", span(" + first + ", " + last + "))"
                              : "within(" + tested + ", " + first + ", " + last + ")"));
    }
    // 0x12 asks for a command whose result is an integer or boolean.
    case 5: return text(builtin_call(body, 0x12));
    case 6: {
      const std::vector<const Procedure*> found = callees(body, ValueType::integer, false);
      if (found.empty()) return leaf(body);
      return text(call_text(body, *found[random_.below(found.size())]));
    }
    case 7: {
      const std::string colors = std::string(random_.chance(50) ? "bright " : "") + "white on blue";
      return text(spell("color(" + colors + ")", "color(\"" + colors + "\")"));
    }
    default: {
      const std::string function_key = "F" + std::to_string(random_.between(1, 12));
      const std::string key = std::string(random_.chance(50) ? "Ctrl " : "") + function_key;
      return text(spell("<" + key + ">", "key(\"" + key + "\")"));
    }
  }
}

std::string ProgramGenerator::string_expression(BodyContext& body, int depth) {
  // From depth 4 on, only cases 0 to 2 remain (literals and variables), which ends the recursion.
  const bool deep = depth >= deepest_expression;
  switch (random_.below(deep ? 3 : 13)) {
    case 0: return quoted(random_text(random_, 12));
    case 1:
    case 2: {
      if (Variable* s = pick_variable(body, Variable::Type::string, false)) {
        s->read = true;
        return s->name;
      }
      return quoted(random_text(random_, 6));
    }
    case 3: {
      if (Variable* s = pick_variable(body, Variable::Type::string, false)) {
        s->read = true;
        const std::string i = operand_text(integer_expression(body, depth + 1));
        const std::size_t form = random_.below(3);
        // Form 0 takes one character. Forms 1 and 2 take two bounds, in the language's two
        // spellings. Lua's sub is given the same index twice for a single character.
        if (form == 0) return spell(s->name + "[" + i + "]", s->name + ":sub(" + i + ", " + i + ")");
        const std::string other = operand_text(integer_expression(body, depth + 1));
        return spell(s->name + "[" + i + (form == 1 ? ":" : " .. ") + other + "]", s->name + ":sub(" + i + ", " + other + ")");
      }
      return quoted("q");
    }
    // A string operator takes one operand on its right, so a concatenation
    // stands in parentheses wherever it is used.
    case 4:
    case 5: {
      const std::string right = string_expression(body, depth + 2);
      const std::string left = string_expression(body, depth + 1);
      return "(" + left + spell(" + ", " .. ") + right + ")";
    }
    case 6: {
      // Four times in ten, a base from 2 to 16 is passed as a second argument.
      const std::string base = random_.chance(40) ? ", " + argument_text(number(static_cast<std::int32_t>(random_.between(2, 16)))) : "";
      return spell("str(", "tostring(") + argument_text(integer_expression(body, depth + 1)) + base + ")";
    }
    // Only printable codes, from 32 to 126.
    case 7: return spell("chr(", "string.char(") + std::to_string(random_.between(32, 126)) + ")";
    case 8: {
      const std::string otherwise = string_expression(body, depth + 1);
      const std::string then = string_expression(body, depth + 1);
      const Expression test = condition(body);
      return spell("iif(" + argument_text(test) + ", " + then + ", " + otherwise + ")",
                   "(" + operand_text(test) + " and " + then + " or " + otherwise + ")");
    }
    case 9: {
      const std::vector<const Procedure*> found = callees(body, ValueType::string, false);
      if (found.empty()) return quoted("s");
      return call_text(body, *found[random_.below(found.size())]);
    }
    // 0x28 asks for a command with a string result.
    case 10: return builtin_call(body, 0x28);
    case 11:
      // A text known only at run time goes to the editor's ChrSet; a constant
      // one must describe a valid set.
      if (random_.chance(30)) {
        if (Variable* s = pick_variable(body, Variable::Type::string, false)) {
          s->read = true;
          return "chrset(" + s->name + ")";
        }
      }
      // Lua reads a backslash in a string as an escape, so it doubles it.
      return random_.chance(50) ? spell("chrset(\"~a-z\\d048-\\d057\")", "chrset(\"~a-z\\\\d048-\\\\d057\")")
                                : "tabset(\"4 8 12\")";
    // Case 12: keyname of an integer expression.
    default: return "keyname(" + argument_text(integer_expression(body, depth + 1)) + ")";
  }
}

std::string ProgramGenerator::output_items(BodyContext& body) {
  std::string items;
  const std::size_t count = random_.between(1, 4);
  for (std::size_t i = 0; i < count; ++i) {
    // Items are joined by a comma, or one time in five by a semicolon in the language's spelling.
    if (i > 0) items += random_.chance(20) ? spell("; ", ", ") : ", ";
    // An item with a width (and a fill character) calls fmt in Lua.
    std::string item;
    std::string format;
    if (random_.chance(50)) {
      item = string_expression(body, 2);
      if (random_.chance(25)) format = std::to_string(random_.between(0, 20));
    } else {
      item = argument_text(integer_expression(body, 2));
      if (random_.chance(25)) {
        format = std::to_string(random_.between(0, 12));
        // An integer item with a width may also get the fill character "0".
        if (random_.chance(40)) format += spell(":", ", ") + "\"0\"";
      }
    }
    items += format.empty() ? item : spell(item + ":" + format, "fmt(" + item + ", " + format + ")");
  }
  return items;
}

// ---- Calls ----

std::string ProgramGenerator::call_text(BodyContext& body, const Procedure& callee) {
  // Marks the callee called, then builds each argument by parameter kind: an expression for a
  // value parameter, a variable name for a var parameter.
  called_[static_cast<std::size_t>(&callee - procedures_.data())] = true;
  std::string call = callee.name + "(";
  for (std::size_t i = 0; i < callee.parameters.size(); ++i) {
    if (i) call += ", ";
    switch (callee.parameters[i].kind) {
      case Parameter::Kind::integer: call += argument_text(integer_expression(body, 2)); break;
      case Parameter::Kind::string: call += string_expression(body, 2); break;
      case Parameter::Kind::integer_variable:
      case Parameter::Kind::string_variable: {
        const bool integer = callee.parameters[i].kind == Parameter::Kind::integer_variable;
        // A var argument takes an assignable, non-constant variable of the type, so one must exist
        // in the body or among the globals.
        Variable* v = pick_variable(body, integer ? Variable::Type::integer : Variable::Type::string, true);
        v->read = true;
        call += v->name;
        break;
      }
    }
  }
  return call + ")";
}

std::string ProgramGenerator::builtin_call(BodyContext& body, std::uint32_t result_type) {
  return write_builtin_call(*this, body, result_type);
}

// ---- Statements ----

StatementList ProgramGenerator::statement_list(BodyContext& body, int count) {
  StatementList list;
  ++body.depth;
  // A label at the end of this list, for gotos from inside it.
  const bool offer_label = body.depth > 1 && random_.chance(15);
  // Only nested lists offer a label, 15 percent of the time. Labels form a stack, so a goto can
  // reach the label of any enclosing list.
  if (offer_label) {
    body.labels.push_back(body.procedure->name + "_l" + std::to_string(++body.next_label));
    body.label_used.push_back(false);
  }
  // Each slot costs one statement from the body's budget even when nothing is written, so the
  // whole body stays within its count.
  for (int i = 0; i < count && body.statements_left > 0; ++i) {
    --body.statements_left;
    const StatementGenerator* generator = nullptr;
    // Up to eight draws. A writer that refuses returns false, and anything it pushed is cut back,
    // so a slot can end up empty.
    for (int attempt = 0; attempt < 8; ++attempt) {
      generator = pick_weighted(random_, statement_generators(), [&](const StatementGenerator& g) {
        // Pure bodies draw only writers flagged as pure.
        return g.pure || !body.pure;
      });
      const std::size_t before = list.size();
      if (generator->write(*this, body, list)) break;
      list.resize(before);
      generator = nullptr;
    }
    // A jump out ends the list: what would follow could never run.
    if (!list.empty()) {
      const Statement::Kind last = list.back().kind;
      if (last == Statement::Kind::goto_ || last == Statement::Kind::break_ || last == Statement::Kind::continue_ ||
          last == Statement::Kind::return_ || (last == Statement::Kind::text && list.back().name == spell("halt", "halt()")))
        break;
    }
  }
  if (offer_label) {
    // The label is emitted only if some goto chose it, so no label stands unused. Either way it is
    // popped from the stack.
    if (body.label_used.back()) {
      Statement label;
      label.kind = Statement::Kind::label;
      label.name = body.labels.back();
      list.push_back(label);
    }
    body.labels.pop_back();
    body.label_used.pop_back();
  }
  --body.depth;
  return list;
}

// Declares a fresh local counter with its own slot and an initial 0. It is not assignable, so
// assignments and var arguments never pick it.
Variable ProgramGenerator::new_loop_counter(BodyContext& body) {
  Variable counter;
  counter.name = body.procedure->name + "_c" + std::to_string(++body.next_counter);
  counter.assignable = false;  // only the loop changes it
  counter.slot = body.procedure->slot_count++;
  LocalDeclaration declaration;
  declaration.name = counter.name;
  declaration.slot = counter.slot;
  declaration.initial = number(0);
  body.procedure->locals.push_back(declaration);
  body.variables.push_back(counter);
  return counter;
}

namespace {

// One to four statements for each nested list.
int nested_count(ProgramGenerator& g, BodyContext&) { return static_cast<int>(g.random().between(1, 4)); }

Statement counted_increment(const Variable& counter) {
  return assignment(counter, binary(BinaryOperator::add, reference_to(counter), number(1)));
}

// A loop body: the counting statement first, so that continue counts too.
StatementList loop_body(ProgramGenerator& g, BodyContext& body, const Variable* counter, bool sets_continue) {
  // While the body is built, the nesting counts make break available to its writers, and continue
  // too when sets_continue is set.
  ++body.loops;
  if (sets_continue) ++body.continue_loops;
  StatementList list;
  if (counter) list.push_back(counted_increment(*counter));
  StatementList rest = g.statement_list(body, nested_count(g, body));
  list.insert(list.end(), rest.begin(), rest.end());
  --body.loops;
  if (sets_continue) --body.continue_loops;
  return list;
}

// Small bounds keep the loops short.
Expression small_expression(ProgramGenerator& g, BodyContext& body, std::int32_t mask) {
  // Either a constant from 0 to mask, or an expression and-ed with mask. With mask 3 both stay in
  // 0 to 3; for example, -5 & 3 is 3.
  if (g.random().chance(50)) return number(static_cast<std::int32_t>(g.random().between(0, mask)));
  return binary(BinaryOperator::bit_and, g.integer_expression(body, 2), number(mask));
}

bool write_assignment(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  Variable* target = g.pick_variable(body, Variable::Type::integer, true);
  if (!target) return false;
  list.push_back(assignment(*target, g.integer_expression(body, 0)));
  // Writing a var parameter changes the caller's variable, which counts as a use.
  if (target->by_reference) target->read = true;
  return true;
}

bool write_if(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  Statement s;
  s.kind = Statement::Kind::if_;
  // One to three conditions, each with its branch. Half the time there is also an else branch
  // without a condition.
  const std::size_t conditions = g.random().between(1, 3);
  for (std::size_t i = 0; i < conditions; ++i) {
    s.expressions.push_back(g.condition(body));
    s.branches.push_back(g.statement_list(body, nested_count(g, body)));
  }
  if (g.random().chance(50)) s.branches.push_back(g.statement_list(body, nested_count(g, body)));
  list.push_back(std::move(s));
  return true;
}

// A loop with a counter of its own, set to 0 right before it.
Statement counted_loop(ProgramGenerator& g, BodyContext& body, StatementList& list, Statement::Kind kind,
                       Variable& counter) {
  // Writes the reset into list and returns a bare loop statement of the kind for the caller to
  // fill. counter receives the new variable.
  counter = g.new_loop_counter(body);
  list.push_back(assignment(counter, number(0)));
  Statement s;
  s.kind = kind;
  return s;
}

bool write_while(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  Variable counter;
  Statement s = counted_loop(g, body, list, Statement::Kind::while_, counter);
  // The body adds 1 first, so counter < n, with n from 1 to 5, allows at most n rounds even when
  // the body continues.
  Expression bound = binary(BinaryOperator::less, reference_to(counter), number(static_cast<std::int32_t>(g.random().between(1, 5))));
  // Half the time a random condition is and-ed in, which can only end the loop sooner.
  s.expressions.push_back(g.random().chance(50) ? std::move(bound) : binary(BinaryOperator::logical_and, std::move(bound), g.condition(body)));
  s.branches.push_back(loop_body(g, body, &counter, true));
  list.push_back(std::move(s));
  return true;
}

bool write_loop(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  Variable counter;
  Statement s = counted_loop(g, body, list, Statement::Kind::loop, counter);
  // The body is built by hand so the exit test comes right after the counting. break and continue
  // are offered only to the statements after it.
  ++body.loops;
  ++body.continue_loops;
  s.branches.emplace_back();
  StatementList& inner = s.branches.back();
  inner.push_back(counted_increment(counter));
  // The exit comes right after the counting, so the note about endless
  // loops never applies.
  Statement exit;
  exit.kind = Statement::Kind::if_;
  // The loop exits once the counter exceeds n, with n from 0 to 4, so it runs at most n + 1
  // rounds.
  exit.expressions.push_back(binary(BinaryOperator::greater, reference_to(counter), number(static_cast<std::int32_t>(g.random().between(0, 4)))));
  Statement leave;
  leave.kind = Statement::Kind::break_;
  exit.branches.push_back({leave});
  inner.push_back(std::move(exit));
  StatementList rest = g.statement_list(body, nested_count(g, body));
  inner.insert(inner.end(), rest.begin(), rest.end());
  --body.loops;
  --body.continue_loops;
  list.push_back(std::move(s));
  return true;
}

bool write_repeat(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  Variable counter;
  Statement s = counted_loop(g, body, list, Statement::Kind::repeat, counter);
  s.branches.push_back(loop_body(g, body, &counter, false));
  // The loop runs until counter >= n, with n from 1 to 4. An or-ed condition can only end it
  // sooner. This body is not offered continue.
  Expression done = binary(BinaryOperator::greater_equal, reference_to(counter), number(static_cast<std::int32_t>(g.random().between(1, 4))));
  s.expressions.push_back(g.random().chance(50) ? std::move(done) : binary(BinaryOperator::logical_or, std::move(done), g.condition(body)));
  list.push_back(std::move(s));
  return true;
}

bool write_for(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  const Variable counter = g.new_loop_counter(body);
  Statement s;
  s.kind = Statement::Kind::for_;
  s.name = counter.name;
  s.slot = counter.slot;
  // A downward loop takes the high bound first, counting from 0–7 down to 0–3.
  s.downward = g.random().chance(40);
  Expression low = small_expression(g, body, 3);
  Expression high = small_expression(g, body, 7);
  s.expressions.push_back(s.downward ? std::move(high) : std::move(low));
  s.expressions.push_back(s.downward ? std::move(low) : std::move(high));
  // Three times in ten a step of 1 to 3 is set; otherwise it stays 0, which the evaluator reads as
  // 1.
  if (g.random().chance(30)) s.step = static_cast<std::int32_t>(g.random().between(1, 3));
  // No counting statement is needed, because the for loop steps its own counter.
  s.branches.push_back(loop_body(g, body, nullptr, true));
  list.push_back(std::move(s));
  return true;
}

bool write_do(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  Statement s;
  s.kind = Statement::Kind::do_;
  // A count from 0 to 5.
  s.expressions.push_back(small_expression(g, body, 5));
  s.branches.push_back(loop_body(g, body, nullptr, true));
  list.push_back(std::move(s));
  return true;
}

bool write_case(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  Statement s;
  s.kind = Statement::Kind::case_;
  s.expressions.push_back(g.integer_expression(body, 1));
  const std::size_t alternatives = g.random().between(1, 4);
  for (std::size_t a = 0; a < alternatives; ++a) {
    CaseAlternative alternative;
    const std::size_t values = g.random().between(1, 3);
    for (std::size_t v = 0; v < values; ++v) {
      const bool range = g.random().chance(30);
      // The ranges flags work as in the membership test: true on a range's low end, false on its
      // high end and on single values.
      alternative.ranges.push_back(range);
      alternative.values.push_back(g.integer_expression(body, 2));
      if (range) {
        alternative.ranges.push_back(false);
        alternative.values.push_back(g.integer_expression(body, 2));
      }
    }
    alternative.body = g.statement_list(body, nested_count(g, body));
    s.alternatives.push_back(std::move(alternative));
  }
  // Half the case statements get an otherwise list, kept in branches[0].
  s.has_otherwise = g.random().chance(50);
  if (s.has_otherwise) s.branches.push_back(g.statement_list(body, nested_count(g, body)));
  list.push_back(std::move(s));
  return true;
}

bool write_goto(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.labels.empty()) return false;
  // Any label on the stack of enclosing lists. Marking it used makes statement_list emit it.
  const std::size_t target = g.random().below(body.labels.size());
  body.label_used[target] = true;
  Statement s;
  s.kind = Statement::Kind::goto_;
  s.name = body.labels[target];
  list.push_back(std::move(s));
  return true;
}

bool write_break(ProgramGenerator&, BodyContext& body, StatementList& list) {
  if (body.loops == 0) return false;
  Statement s;
  s.kind = Statement::Kind::break_;
  list.push_back(std::move(s));
  return true;
}

bool write_continue(ProgramGenerator&, BodyContext& body, StatementList& list) {
  if (body.continue_loops == 0) return false;
  Statement s;
  s.kind = Statement::Kind::continue_;
  list.push_back(std::move(s));
  return true;
}

// A return in the middle of the body (the last one is written by the body).
bool write_return(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  // Depth 1 is the body's top list, so a return is refused there; write_body adds the final
  // return.
  if (body.depth < 2) return false;
  Statement s;
  s.kind = Statement::Kind::return_;
  switch (body.procedure->result) {
    case ValueType::integer:
      s.has_value = true;
      s.expressions.push_back(g.integer_expression(body, 0));
      break;
    case ValueType::string:
      s.has_value = true;
      s.expressions.push_back(text(g.string_expression(body, 0)));
      break;
    case ValueType::none: break;
  }
  list.push_back(std::move(s));
  return true;
}

bool write_call(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  bool pure_callee = false;
  // The writer refuses unless a pure callee exists; without one, pure_call would fall back to a
  // leaf, which is no call.
  for (const Procedure* p : g.callees(body, ValueType::integer, false)) pure_callee = pure_callee || p->pure;
  if (!pure_callee) return false;
  // At depth deepest_expression - 1 every argument is a leaf, because arguments go one level
  // deeper.
  Expression call = g.pure_call(body, deepest_expression - 1);
  Statement s;
  s.kind = Statement::Kind::call;
  s.expressions.push_back(std::move(call));
  list.push_back(std::move(s));
  return true;
}

bool write_string_assignment(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  Variable* target = g.pick_variable(body, Variable::Type::string, true);
  if (!target) return false;
  const std::string& name = target->name;
  if (target->by_reference) target->read = true;
  // A substring on the left: Lua builds the new string with setsub.
  std::string substring;
  std::string bounds;
  if (g.random().chance(30)) {
    const std::string i = g.operand_text(g.integer_expression(body, 2));
    const std::size_t form = g.random().below(3);
    // Form 0 takes a single character, so both bounds are the same index.
    const std::string other = form == 0 ? i : g.operand_text(g.integer_expression(body, 2));
    substring = "[" + i + (form == 0 ? "" : (form == 1 ? ":" : " .. ") + other) + "]";
    bounds = i + ", " + other;
  }
  const std::string value = g.string_expression(body, 0);
  // When a substring is assigned, the Lua twin rebuilds the whole string with setsub.
  list.push_back(text_statement(g.spell(name + substring + " = " + value,
                                        substring.empty() ? name + " = " + value
                                                          : name + " = setsub(" + name + ", " + bounds + ", " + value + ")")));
  return true;
}

bool write_output(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  const char* commands[] = {"Message", "Warn", "Write", "WriteLine"};
  list.push_back(text_statement(std::string(commands[g.random().below(4)]) + "(" + g.output_items(body) + ")"));
  return true;
}

bool write_builtin(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  list.push_back(text_statement(g.builtin_call(body, 0)));
  return true;
}

bool write_setting_call(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  list.push_back(text_statement(setting_call(g, body)));
  return true;
}

bool write_procedure_call(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  const std::vector<const Procedure*> found = g.callees(body, ValueType::none, true);
  if (found.empty()) return false;
  list.push_back(text_statement(g.call_text(body, *found[g.random().below(found.size())])));
  return true;
}

bool write_register_use(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  static const char* members[] = {"flags", "ax", "bx", "cx", "dx", "si", "di", "bp", "es", "ds"};
  for (Variable& v : g.globals()) {
    // Uses the first global whose name starts with greg and that wins a coin toss. When none does,
    // the writer refuses.
    if (v.name.rfind("greg", 0) != 0 || !g.random().chance(50)) continue;
    v.read = true;
    list.push_back(text_statement(v.name + "." + members[g.random().below(10)] + " = " + v.name + "." +
                                  members[g.random().below(10)] + " + " + g.operand_text(g.integer_expression(body, 2))));
    return true;
  }
  return false;
}

// Lua has no expression that stands as a statement: its twin assigns the
// value.
bool write_iif_statement(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  const std::string otherwise = g.argument_text(g.integer_expression(body, 2));
  const std::string command = g.builtin_call(body, 0x12);
  const Expression test = g.condition(body);
  list.push_back(text_statement(g.spell("iif(" + g.argument_text(test) + ", " + command + ", " + otherwise + ")",
                                        "_ = " + g.operand_text(test) + " and " + command + " or (" + otherwise + ")")));
  return true;
}

// halt stops the macro: the last statement of its list.
bool write_halt(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth < 2) return false;
  // Depth 1 is refused, so the body's top list never halts.
  list.push_back(text_statement(g.spell("halt", "halt()")));
  return true;
}

// case on a string: the values compare as strings, or as characters.
bool write_string_case(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  Statement s;
  s.kind = Statement::Kind::case_;
  s.expressions.push_back(text(g.string_expression(body, 1)));
  // One to three alternatives, each with one value or a range, and no otherwise list.
  const std::size_t alternatives = g.random().between(1, 3);
  for (std::size_t a = 0; a < alternatives; ++a) {
    CaseAlternative alternative;
    const bool range = g.random().chance(30);
    alternative.values.push_back(text(g.string_expression(body, 2)));
    alternative.ranges.push_back(range);
    if (range) {
      alternative.values.push_back(text(g.string_expression(body, 2)));
      alternative.ranges.push_back(false);
    }
    alternative.body = g.statement_list(body, nested_count(g, body));
    s.alternatives.push_back(std::move(alternative));
  }
  list.push_back(std::move(s));
  return true;
}

// A for loop over a variable of the caller (a var parameter), which the
// step code reaches through its address.
bool write_reference_for(ProgramGenerator& g, BodyContext& body, StatementList& list) {
  if (body.depth >= deepest_statement) return false;
  // Takes the first integer var parameter. The table keeps this writer out of pure bodies, so the
  // statement carries no slot.
  for (Variable& v : body.variables) {
    if (!v.by_reference || v.type != Variable::Type::integer) continue;
    v.read = true;
    Statement s;
    s.kind = Statement::Kind::for_;
    s.name = v.name;
    s.expressions.push_back(g.integer_expression(body, 2));
    s.expressions.push_back(g.integer_expression(body, 2));
    s.downward = g.random().chance(50);
    if (g.random().chance(40)) s.step = static_cast<std::int32_t>(g.random().between(1, 4));
    s.branches.push_back(loop_body(g, body, nullptr, true));
    list.push_back(std::move(s));
    return true;
  }
  return false;
}

// Each row holds a name, a weight, whether pure bodies may use it, and its writer. Pure bodies
// weigh 77 in all, so an assignment is 30 in 77; broad bodies add 40, for 117.
const StatementGenerator statements[] = {
    {"assignment", 30, true, write_assignment},
    {"if", 12, true, write_if},
    {"while", 4, true, write_while},
    {"loop", 3, true, write_loop},
    {"repeat", 3, true, write_repeat},
    {"for", 4, true, write_for},
    {"do", 3, true, write_do},
    {"case", 4, true, write_case},
    {"goto", 3, true, write_goto},
    {"break", 2, true, write_break},
    {"continue", 2, true, write_continue},
    {"return", 3, true, write_return},
    {"call", 4, true, write_call},
    {"string assignment", 12, false, write_string_assignment},
    {"output", 5, false, write_output},
    {"built-in command", 8, false, write_builtin},
    {"procedure call", 6, false, write_procedure_call},
    {"setting", 2, false, write_setting_call},
    {"register", 2, false, write_register_use},
    {"iif", 1, false, write_iif_statement},
    {"halt", 1, false, write_halt},
    {"string case", 2, false, write_string_case},
    {"for over a var parameter", 1, false, write_reference_for},
};

}  // namespace

std::span<const StatementGenerator> statement_generators() { return statements; }

// ---- Procedures ----

namespace {

void declare_parameters(Procedure& procedure, BodyContext& body) {
  // Only integer value parameters take slots, numbered in parameter order from slot_count.
  for (const Parameter& p : procedure.parameters) {
    Variable v;
    v.name = p.name;
    v.type = p.kind == Parameter::Kind::integer || p.kind == Parameter::Kind::integer_variable ? Variable::Type::integer
                                                                                              : Variable::Type::string;
    v.by_reference = p.kind == Parameter::Kind::integer_variable || p.kind == Parameter::Kind::string_variable;
    // A string passed by value cannot be assigned.
    v.assignable = p.kind != Parameter::Kind::string;
    v.capacity = 255;
    if (p.kind == Parameter::Kind::integer) v.slot = procedure.slot_count++;
    body.variables.push_back(v);
  }
}

// Reads every variable that nothing has read yet, so that no note says it
// is unused: integers go into a value, strings into a message.
Expression fold_unread_into(BodyContext& body, Expression value) {
  // Xors each unread integer into the value, marking it read. Unread strings are left for
  // unread_items.
  for (Variable& v : body.variables) {
    if (v.read || v.type != Variable::Type::integer) continue;
    value = binary(BinaryOperator::bit_xor, std::move(value), variable_operand(v));
  }
  return value;
}

std::string unread_items(BodyContext& body) {
  std::string items;
  for (Variable& v : body.variables) {
    if (v.read) continue;
    v.read = true;
    items += (items.empty() ? "" : ", ") + v.name;
  }
  return items;
}

}  // namespace

void ProgramGenerator::write_body(Procedure& procedure, int statements) {
  BodyContext body;
  body.procedure = &procedure;
  // The body's index is its position in procedures_, which callees uses to decide which procedures
  // it may call.
  body.index = static_cast<std::size_t>(&procedure - procedures_.data());
  body.pure = procedure.pure;
  body.statements_left = statements;
  declare_parameters(procedure, body);
  // One body in five gets a constant. Its slot and initial number let the evaluator read it like a
  // local.
  if (random_.chance(20)) {
    // A constant of the body: read like a variable, compiled as its value.
    Variable constant;
    constant.name = procedure.name + "_k";
    constant.constant = true;
    constant.assignable = false;
    constant.read = true;
    constant.value = static_cast<std::int32_t>(random_.between(-300, 300));
    constant.slot = procedure.slot_count++;
    LocalDeclaration declaration;
    declaration.name = constant.name;
    declaration.slot = constant.slot;
    declaration.initial = number(constant.value);
    declaration.text = spell("constant ", "local ") + constant.name + " = " + std::to_string(constant.value);
    procedure.locals.push_back(declaration);
    body.variables.push_back(constant);
  }
  const std::size_t locals = random_.between(0, 3);
  for (std::size_t i = 0; i < locals; ++i) {
    Variable v;
    v.name = procedure.name + "_v" + std::to_string(i + 1);
    LocalDeclaration declaration;
    declaration.name = v.name;
    // String locals appear only in broad bodies, four times in ten. They get no slot, only
    // declaration text with an initialiser.
    if (!procedure.pure && random_.chance(40)) {
      v.type = Variable::Type::string;
      v.capacity = static_cast<int>(random_.between(1, 80));
      const std::string value = string_expression(body, 2);
      declaration.text = spell("string " + v.name + "[" + std::to_string(v.capacity) + "] = " + value, "local " + v.name + " = " + value);
    } else {
      v.slot = procedure.slot_count++;
      declaration.slot = v.slot;
      // An integer initialiser may read parameters and earlier locals, matching the order in which
      // the evaluator runs initialisers.
      declaration.initial = integer_expression(body, 1);
    }
    procedure.locals.push_back(declaration);
    body.variables.push_back(v);
  }
  // A register set costs one statement of the budget for its two writes, and it has slot -1.
  if (!procedure.pure && random_.chance(15)) {
    const std::string set = procedure.name + "_r";
    procedure.locals.push_back({set, -1, {}, spell("register " + set, "local " + set + " = {}")});
    Variable registers;
    registers.name = set;
    registers.type = Variable::Type::register_set;
    registers.read = true;
    body.variables.push_back(registers);
    body.statements_left -= 1;
    procedure.body.push_back(text_statement(set + ".ax = " + argument_text(integer_expression(body, 2))));
    procedure.body.push_back(text_statement(set + ".bx = " + set + ".ax + 1"));
  }
  StatementList list = statement_list(body, statements);
  procedure.body.insert(procedure.body.end(), list.begin(), list.end());
  Statement last;
  last.kind = Statement::Kind::return_;
  switch (procedure.result) {
    case ValueType::integer:
      last.has_value = true;
      last.expressions.push_back(integer_expression(body, 1));
      // Folding unread integers into the result uses them, and it makes the expected value depend
      // on them.
      last.expressions[0] = fold_unread_into(body, std::move(last.expressions[0]));
      break;
    case ValueType::string:
      last.has_value = true;
      last.expressions.push_back(text(string_expression(body, 1)));
      break;
    case ValueType::none: break;
  }
  // This runs after the fold, so for an integer result only unread strings and other non-integers
  // remain for the Message.
  const std::string unread = unread_items(body);
  if (!unread.empty()) procedure.body.push_back(text_statement("Message(" + unread + ")"));
  // A procedure without a result ends with a bare return three times in ten. The Message comes
  // before the return, so it still runs.
  if (procedure.result != ValueType::none || random_.chance(30)) procedure.body.push_back(std::move(last));
}

}  // namespace generator
