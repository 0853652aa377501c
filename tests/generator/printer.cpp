/*
 * Turns the program tree into OML source text. Expressions are printed recursively, and
 * parentheses are chosen from a precedence number per form, where a smaller number binds tighter
 * and 0 means a single operand that never needs them. binary_text is the one operator table,
 * holding both the OML and the Lua spelling, and the Lua printer reads it too. Statements are
 * written one per line with two spaces of indent per nesting level, each block closed by its own
 * end word, and print_procedure puts a procedure's head, locals and body together.
 */
#include "printer.h"

#include <cstdio>

namespace generator {
namespace {

const char* unary_text(UnaryOperator op) {
  switch (op) {
    case UnaryOperator::negate: return "-";
    case UnaryOperator::complement: return "~";
    // The word form carries its own space, so "not x" does not run into its operand.
    case UnaryOperator::logical_not: return "not ";
    case UnaryOperator::plus: return "+";
  }
  return "";
}

// A number never has a sign in the source: a negative one is a negation.
std::string number_text(std::int32_t value, NumberStyle style) {
  // The magnitude is printed and a minus put in front. Example: -10 in decimal prints "-10".
  if (value < 0) return "-" + number_text(static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value)), style);
  char buffer[48];
  const auto magnitude = static_cast<std::uint32_t>(value);
  switch (style) {
    case NumberStyle::decimal: std::snprintf(buffer, sizeof buffer, "%u", magnitude); break;
    case NumberStyle::hexadecimal_prefix: std::snprintf(buffer, sizeof buffer, "0x%X", magnitude); break;
    // The leading 0 makes a suffixed hexadecimal number start with a digit even when its first hex
    // digit is a letter. Example: 10 prints "0Ah".
    case NumberStyle::hexadecimal_suffix: std::snprintf(buffer, sizeof buffer, "0%Xh", magnitude); break;
    case NumberStyle::binary_suffix: {
      std::string digits;
      // Digits are prepended from the lowest bit up; the emptiness test lets the loop run once for
      // 0. Example: 5 prints "101b" and 0 prints "0b".
      for (std::uint32_t rest = magnitude; rest != 0 || digits.empty(); rest >>= 1) digits.insert(digits.begin(), static_cast<char>('0' + (rest & 1)));
      return digits + "b";
    }
  }
  return buffer;
}

// Precedence of what the text of e is: 0 for a single operand.
int precedence_of(const Expression& e) {
  switch (e.kind) {
    case Expression::Kind::binary: return binary_text(e.binary).precedence;
    // Membership sits between bitwise or (11) and logical and (13); a unary form sits at 2,
    // tighter than any binary operator.
    case Expression::Kind::in_list: return 12;
    case Expression::Kind::unary: return 2;
    // A negative number prints with a minus, so it is ranked like a negation.
    case Expression::Kind::number: return e.value < 0 ? 2 : 0;
    default: return 0;
  }
}

std::string arguments_text(const ExpressionList& operands) {
  std::string text;
  for (std::size_t i = 0; i < operands.size(); ++i) text += (i > 0 ? ", " : "") + argument_text(operands[i]);
  return text;
}

// An operand of a binary operator of precedence p: parenthesised when it
// would otherwise take the operator apart. The items of "in" are full
// expressions, so an "in" inside anything is parenthesised.
std::string side_text(const Expression& e, int p, bool right) {
  const int own = precedence_of(e);
  // Wraps when the operand binds more loosely, or when it stands on the right of an operator of
  // equal precedence, which keeps left-to-right grouping. Example: a - (b - c) keeps its
  // parentheses, while (a - b) - c prints as a - b - c.
  const bool wrap = e.kind == Expression::Kind::in_list || own > p || (right && own == p && own != 0);
  return wrap ? "(" + expression_text(e) + ")" : expression_text(e);
}

std::string indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

void line(std::string& out, int depth, const std::string& text) {
  out += indent(depth);
  out += text;
  out += '\n';
}

void print_case(std::string& out, const Statement& s, int depth) {
  line(out, depth, "case " + expression_text(s.expressions[0]));
  for (const CaseAlternative& alternative : s.alternatives) {
    std::string values;
    for (std::size_t i = 0; i < alternative.values.size(); ++i) {
      if (!values.empty()) values += ", ";
      values += operand_text(alternative.values[i]);
      // A range takes two slots: ranges[i] marks values[i] as the low end and values[i + 1],
      // consumed by ++i, as the high end. Example: values {1, 5, 9} with ranges {true, false,
      // false} print "when 1 .. 5, 9".
      if (alternative.ranges[i]) values += " .. " + operand_text(alternative.values[++i]);
    }
    line(out, depth + 1, "when " + values);
    print_statements(out, alternative.body, depth + 2);
  }
  if (s.has_otherwise) {
    line(out, depth + 1, "otherwise");
    // The otherwise body is stored in branches[0].
    print_statements(out, s.branches[0], depth + 2);
  }
  line(out, depth, "endcase");
}

void print_if(std::string& out, const Statement& s, int depth) {
  // A branch past the last condition becomes the else. Example: two conditions and three branches
  // print if, elseif, else, endif.
  for (std::size_t i = 0; i < s.branches.size(); ++i) {
    if (i < s.expressions.size())
      line(out, depth, (i == 0 ? "if " : "elseif ") + expression_text(s.expressions[i]));
    else
      line(out, depth, "else");
    print_statements(out, s.branches[i], depth + 1);
  }
  line(out, depth, "endif");
}

void print_statement(std::string& out, const Statement& s, int depth) {
  using Kind = Statement::Kind;
  switch (s.kind) {
    case Kind::assign: line(out, depth, s.name + " = " + expression_text(s.expressions[0])); return;
    case Kind::if_: print_if(out, s, depth); return;
    case Kind::while_:
      line(out, depth, "while " + expression_text(s.expressions[0]));
      print_statements(out, s.branches[0], depth + 1);
      line(out, depth, "endwhile");
      return;
    case Kind::loop:
      line(out, depth, "loop");
      print_statements(out, s.branches[0], depth + 1);
      line(out, depth, "endloop");
      return;
    case Kind::repeat:
      line(out, depth, "repeat");
      print_statements(out, s.branches[0], depth + 1);
      line(out, depth, "until " + expression_text(s.expressions[0]));
      return;
    case Kind::for_: {
      // Bounds go through argument_text, so a membership test there is parenthesised; the step is
      // printed only when one was given, and as given.
      std::string head = "for " + s.name + " = " + argument_text(s.expressions[0]) + (s.downward ? " downto " : " to ") +
                         argument_text(s.expressions[1]);
      if (s.step != 0) head += " by " + std::to_string(s.step);
      line(out, depth, head);
      print_statements(out, s.branches[0], depth + 1);
      line(out, depth, "endfor");
      return;
    }
    case Kind::do_:
      line(out, depth, "do " + argument_text(s.expressions[0]) + " times");
      print_statements(out, s.branches[0], depth + 1);
      line(out, depth, "enddo");
      return;
    case Kind::case_: print_case(out, s, depth); return;
    case Kind::goto_: line(out, depth, "goto " + s.name); return;
    // Labels are printed one level out from the statements they stand among, never left of column
    // 0.
    case Kind::label: line(out, depth > 0 ? depth - 1 : 0, s.name + ":"); return;
    case Kind::break_: line(out, depth, "break"); return;
    case Kind::continue_: line(out, depth, "continue"); return;
    // A return always has parentheses, empty when there is no value.
    case Kind::return_: line(out, depth, s.has_value ? "return(" + expression_text(s.expressions[0]) + ")" : "return()"); return;
    case Kind::call: line(out, depth, expression_text(s.expressions[0])); return;
    case Kind::text: line(out, depth, s.name); return;
  }
}

}  // namespace

// Returns the OML spelling, the Lua spelling and the precedence, where a smaller number binds
// tighter: multiplicative 3, additive 5, shifts 6, comparisons 7, equality 8, then &, ^ and | at 9
// to 11, and logical and and or last at 13 and 14.
OperatorText binary_text(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::multiply: return {"*", "*", 3};
    case BinaryOperator::divide: return {"/", "//", 3};
    case BinaryOperator::modulo: return {"mod", "%", 3};
    case BinaryOperator::add: return {"+", "+", 5};
    case BinaryOperator::subtract: return {"-", "-", 5};
    case BinaryOperator::shift_left: return {"shl", "<<", 6};
    case BinaryOperator::shift_right: return {"shr", ">>", 6};
    case BinaryOperator::greater: return {">", ">", 7};
    case BinaryOperator::greater_equal: return {">=", ">=", 7};
    case BinaryOperator::less_equal: return {"<=", "<=", 7};
    case BinaryOperator::less: return {"<", "<", 7};
    case BinaryOperator::not_equal: return {"<>", "~=", 8};
    case BinaryOperator::equal: return {"==", "==", 8};
    case BinaryOperator::bit_and: return {"&", "&", 9};
    case BinaryOperator::bit_xor: return {"^", "~", 10};
    case BinaryOperator::bit_or: return {"|", "|", 11};
    case BinaryOperator::logical_and: return {"and", "and", 13};
    case BinaryOperator::logical_or: return {"or", "or", 14};
  }
  // An operator outside the switch gets "?" and precedence 0.
  return {"?", "?", 0};
}

std::string expression_text(const Expression& e) {
  using Kind = Expression::Kind;
  switch (e.kind) {
    case Kind::number: return number_text(e.value, e.style);
    case Kind::variable:
    case Kind::text: return e.name;
    case Kind::unary: {
      const Expression& operand = e.operands[0];
      // The operand is wrapped unless it is a single operand, so a unary form or negative number
      // under a sign is wrapped too and two signs never stand side by side. Example: negate of -5
      // prints "-(-5)" and negate of x + 1 prints "-(x + 1)".
      const bool wrap = precedence_of(operand) != 0 || operand.kind == Kind::unary;
      return std::string(unary_text(e.unary)) + (wrap ? "(" + expression_text(operand) + ")" : expression_text(operand));
    }
    case Kind::binary: {
      const int p = binary_text(e.binary).precedence;
      // Both sides are measured against this operator's precedence; only the right one is wrapped
      // at equal precedence.
      return side_text(e.operands[0], p, false) + " " + binary_text(e.binary).oml + " " + side_text(e.operands[1], p, true);
    }
    case Kind::iif: return "iif(" + arguments_text(e.operands) + ")";
    case Kind::call: return e.name + "(" + arguments_text(e.operands) + ")";
    case Kind::abs: return "abs(" + arguments_text(e.operands) + ")";
    case Kind::min: return "min(" + arguments_text(e.operands) + ")";
    case Kind::max: return "max(" + arguments_text(e.operands) + ")";
    case Kind::in_list: {
      // The tested value is measured against precedence 12, so only looser forms such as and, or,
      // or another membership get parentheses; items use operand_text and are wrapped whenever
      // they are not single operands. Example: x + 1 tested against 1 and 3 .. 7 prints "x + 1 in
      // 1, 3 .. 7".
      std::string text = side_text(e.operands[0], 12, false) + " in ";
      for (std::size_t i = 1; i < e.operands.size(); ++i) {
        if (i > 1) text += ", ";
        text += operand_text(e.operands[i]);
        // range_items[i - 1] marks the item at i as a range's low end; ++i consumes its high end.
        if (e.range_items[i - 1]) text += " .. " + operand_text(e.operands[++i]);
      }
      return text;
    }
  }
  return "";
}

std::string argument_text(const Expression& e) {
  // A membership test's comma-separated items would otherwise read as more arguments of the call,
  // so as an argument it is always parenthesised.
  return e.kind == Expression::Kind::in_list ? "(" + expression_text(e) + ")" : expression_text(e);
}

std::string operand_text(const Expression& e) {
  // Used for case values and membership items, which stand between commas and "..", so anything
  // but a single operand gets parentheses.
  return precedence_of(e) == 0 ? expression_text(e) : "(" + expression_text(e) + ")";
}

void print_statements(std::string& out, const StatementList& statements, int depth) {
  for (const Statement& s : statements) print_statement(out, s, depth);
}

std::string procedure_head(const Procedure& procedure) {
  std::string head;
  if (procedure.public_) head += "public ";
  if (procedure.protected_) head += "protected ";
  // A procedure with no result gets no type word; integer and string results get theirs before
  // proc.
  if (procedure.result == ValueType::integer) head += "integer ";
  if (procedure.result == ValueType::string) head += "string ";
  head += "proc " + procedure.name + "(";
  for (std::size_t i = 0; i < procedure.parameters.size(); ++i) {
    const Parameter& p = procedure.parameters[i];
    if (i) head += ", ";
    switch (p.kind) {
      case Parameter::Kind::integer: head += "integer "; break;
      case Parameter::Kind::string: head += "string "; break;
      case Parameter::Kind::integer_variable: head += "var integer "; break;
      case Parameter::Kind::string_variable: head += "var string "; break;
    }
    // The modifier string is appended right after the parameter's name, as given.
    head += p.name + p.modifier;
  }
  return head + ")";
}

void print_procedure(std::string& out, const Procedure& procedure) {
  out += procedure_head(procedure) + "\n";
  for (const LocalDeclaration& local : procedure.locals)
    line(out, 1, local.text.empty() ? "integer " + local.name + " = " + expression_text(local.initial) : local.text);
  print_statements(out, procedure.body, 1);
  out += "end\n";
}

}  // namespace generator
