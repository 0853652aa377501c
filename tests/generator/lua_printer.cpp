/*
 * Turns the program tree into Lua source by walking the same Expression and Statement nodes the
 * OML printer walks, and uses that printer's operator table for the Lua spelling of each binary
 * operator. Expressions are built bottom-up as strings, and lua_operand_text wraps every child
 * that is not a lone name, non-negative number or call form. Statements go through a LuaWriter,
 * which appends indented lines to the caller's string and keeps a stack of pending continue
 * labels, one per enclosing loop that continue may restart. print_lua_procedure makes a fresh
 * writer for each procedure, so label numbers restart in each function.
 */
#include "lua_printer.h"

#include "printer.h"

#include <cstdio>
#include <vector>

namespace generator {
namespace {

// Lua has hexadecimal numbers but no binary ones; those are written in
// decimal.
std::string number_text(std::int32_t value, NumberStyle style) {
  // The magnitude is taken in unsigned arithmetic and the sign is written in front as text.
  // Example: -255 in either hexadecimal style prints "-0xFF", while a decimal or binary_suffix
  // style prints "-255".
  const auto magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char buffer[24];
  const bool hexadecimal = style == NumberStyle::hexadecimal_prefix || style == NumberStyle::hexadecimal_suffix;
  std::snprintf(buffer, sizeof buffer, hexadecimal ? "0x%X" : "%u", magnitude);
  return (value < 0 ? "-" : "") + std::string(buffer);
}

std::string list_text(const ExpressionList& operands, std::size_t first = 0) {
  std::string text;
  // Each item after the first is preceded by ", "; an empty list, or a first at or past the end,
  // gives an empty string, as a call with no arguments needs.
  for (std::size_t i = first; i < operands.size(); ++i) text += (i > first ? ", " : "") + lua_expression_text(operands[i]);
  return text;
}

// True for the forms Lua prints as a single token or a call (membership prints as within(...)),
// which need no parentheses as an operand; a negative number is left out, so it prints as (-5) and
// its minus never stands next to another operator.
bool stands_alone(const Expression& e) {
  switch (e.kind) {
    case Expression::Kind::number: return e.value >= 0;
    case Expression::Kind::variable:
    case Expression::Kind::call:
    case Expression::Kind::abs:
    case Expression::Kind::min:
    case Expression::Kind::max:
    case Expression::Kind::in_list: return true;
    default: return false;
  }
}

std::string indent(int depth) { return std::string(static_cast<std::size_t>(depth) * 2, ' '); }

// Statements, with a label at the end of each loop body that a continue
// inside it jumps to (Lua has no continue).
class LuaWriter {
 public:
  explicit LuaWriter(std::string& out) : out_(out) {}

  void statements(const StatementList& list, int depth) {
    for (const Statement& s : list) statement(s, depth);
  }

 private:
  // The label that continue statements in the current loop body jump to; used records whether any
  // did.
  struct ContinueTarget {
    std::string label;
    bool used = false;
  };

  void line(int depth, const std::string& text) {
    out_ += indent(depth);
    out_ += text;
    out_ += '\n';
  }

  // When continue_lands_here is set, a new uniquely numbered label is pushed for the body's
  // continues and placed as the body's last line, so a goto to it skips the rest of this pass and
  // the loop goes on as after a continue. The pop comes after the body, so a nested loop's
  // continues bind to that loop's own target.
  void loop_body(const StatementList& body, int depth, bool continue_lands_here) {
    if (!continue_lands_here) {
      statements(body, depth);
      return;
    }
    continue_targets_.push_back({"continue_" + std::to_string(++labels_), false});
    statements(body, depth);
    // A label that no continue jumped to is left out of the output.
    if (continue_targets_.back().used) line(depth, "::" + continue_targets_.back().label + "::");
    continue_targets_.pop_back();
  }

  void block(const std::string& head, const StatementList& body, int depth, bool continue_lands_here) {
    line(depth, head);
    loop_body(body, depth + 1, continue_lands_here);
    line(depth, "end");
  }

  void print_if(const Statement& s, int depth) {
    // Branch i has a condition while i is below the number of expressions, so one branch more than
    // conditions makes the last one the else. Example: two conditions and three branches print if,
    // elseif, else and one end.
    for (std::size_t i = 0; i < s.branches.size(); ++i) {
      if (i < s.expressions.size())
        line(depth, (i == 0 ? "if " : "elseif ") + lua_expression_text(s.expressions[i]) + " then");
      else
        line(depth, "else");
      statements(s.branches[i], depth + 1);
    }
    line(depth, "end");
  }

  // The selector is computed once, as OML does, in a block of its own.
  void print_case(const Statement& s, int depth) {
    // The do block scopes the local named selector, so a case nested in an alternative declares
    // its own without a clash, and the selector expression runs once instead of once per test.
    line(depth, "do");
    line(depth + 1, "local selector = " + lua_expression_text(s.expressions[0]));
    for (std::size_t a = 0; a < s.alternatives.size(); ++a) {
      const CaseAlternative& alternative = s.alternatives[a];
      std::string test;
      // ranges[i] marks values[i] as the low end of a range whose high end is values[i + 1], which
      // ++i consumes. Example: values {1, 5, 9} with ranges {true, false, false} give "(selector
      // >= 1 and selector <= 5) or selector == 9".
      for (std::size_t i = 0; i < alternative.values.size(); ++i) {
        if (!test.empty()) test += " or ";
        const std::string value = lua_operand_text(alternative.values[i]);
        if (alternative.ranges[i])
          test += "(selector >= " + value + " and selector <= " + lua_operand_text(alternative.values[++i]) + ")";
        else
          test += "selector == " + value;
      }
      line(depth + 1, (a == 0 ? "if " : "elseif ") + test + " then");
      statements(alternative.body, depth + 2);
    }
    // The otherwise body is kept in branches[0] and becomes the else of the if chain.
    if (s.has_otherwise) {
      line(depth + 1, "else");
      statements(s.branches[0], depth + 2);
    }
    line(depth + 1, "end");
    line(depth, "end");
  }

  void print_for(const Statement& s, int depth) {
    std::string head = "for " + s.name + " = " + lua_expression_text(s.expressions[0]) + ", " +
                       lua_expression_text(s.expressions[1]);
    // A step of 0 means none was given; Lua's default step is 1, so a downward loop must still
    // spell a negative one. Example: downto with no step prints ", -1", downto by 3 prints ", -3",
    // and an upward loop with no step prints no third part.
    const std::int32_t step = s.step != 0 ? s.step : 1;
    if (s.downward)
      head += ", -" + std::to_string(step);
    else if (s.step != 0)
      head += ", " + std::to_string(step);
    block(head + " do", s.branches[0], depth, true);
  }

  void statement(const Statement& s, int depth) {
    using Kind = Statement::Kind;
    switch (s.kind) {
      case Kind::assign: line(depth, s.name + " = " + lua_expression_text(s.expressions[0])); return;
      case Kind::if_: print_if(s, depth); return;
      case Kind::while_: block("while " + lua_expression_text(s.expressions[0]) + " do", s.branches[0], depth, true); return;
      case Kind::loop: block("while true do", s.branches[0], depth, true); return;
      case Kind::repeat:
        line(depth, "repeat");
        loop_body(s.branches[0], depth + 1, false);
        line(depth, "until " + lua_expression_text(s.expressions[0]));
        return;
      case Kind::for_: print_for(s, depth); return;
      // The do statement becomes a numeric for over a throwaway name, so the count is evaluated
      // once and the body runs that many times; like while, loop and for, its body gets a continue
      // target.
      case Kind::do_: block("for _ = 1, " + lua_expression_text(s.expressions[0]) + " do", s.branches[0], depth, true); return;
      case Kind::case_: print_case(s, depth); return;
      case Kind::goto_: line(depth, "goto " + s.name); return;
      // Labels are printed one level out from the statements around them, never left of column 0,
      // as the OML printer does.
      case Kind::label: line(depth > 0 ? depth - 1 : 0, "::" + s.name + "::"); return;
      case Kind::break_: line(depth, "break"); return;
      case Kind::continue_:
        // continue_targets_ must hold a target here: a continue has to sit inside a while, loop,
        // for or do body, the forms that push one; a repeat body pushes none.
        continue_targets_.back().used = true;
        line(depth, "goto " + continue_targets_.back().label);
        return;
      // A return may stand before a label; in a block of its own it is the
      // last statement of that block, as Lua wants.
      case Kind::return_:
        line(depth, s.has_value ? "do return " + lua_expression_text(s.expressions[0]) + " end" : "do return end");
        return;
      case Kind::call: line(depth, lua_expression_text(s.expressions[0])); return;
      // A text statement is printed verbatim as one line.
      case Kind::text: line(depth, s.name); return;
    }
  }

  std::string& out_;
  int labels_ = 0;
  std::vector<ContinueTarget> continue_targets_;
};

}  // namespace

std::string lua_operand_text(const Expression& e) {
  // Example: x + 1 as an operand prints "(x + 1)", while x or f(x) prints bare.
  return stands_alone(e) ? lua_expression_text(e) : "(" + lua_expression_text(e) + ")";
}

std::string lua_expression_text(const Expression& e) {
  using Kind = Expression::Kind;
  switch (e.kind) {
    case Kind::number: return number_text(e.value, e.style);
    case Kind::variable:
    case Kind::text: return e.name;
    case Kind::unary: {
      const std::string operand = lua_operand_text(e.operands[0]);
      switch (e.unary) {
        case UnaryOperator::negate: return "-" + operand;
        case UnaryOperator::complement: return "~" + operand;
        case UnaryOperator::logical_not: return "not " + operand;
        // Unary plus has no Lua spelling and is dropped; its operand keeps the parentheses
        // lua_operand_text gave it.
        case UnaryOperator::plus: return operand;
      }
      return operand;
    }
    case Kind::binary:
      return lua_operand_text(e.operands[0]) + " " + binary_text(e.binary).lua + " " + lua_operand_text(e.operands[1]);
    // iif(c, a, b) becomes "c and a or b", each part parenthesised unless it stands alone.
    case Kind::iif:
      return lua_operand_text(e.operands[0]) + " and " + lua_operand_text(e.operands[1]) + " or " +
             lua_operand_text(e.operands[2]);
    case Kind::call: return e.name + "(" + list_text(e.operands) + ")";
    case Kind::abs: return "math.abs(" + list_text(e.operands) + ")";
    case Kind::min: return "math.min(" + list_text(e.operands) + ")";
    case Kind::max: return "math.max(" + list_text(e.operands) + ")";
    // Membership becomes within(value, items...), where a range item becomes span(low, high);
    // range_items is indexed by item position, i - 1, and ++i consumes the high end. Example: x in
    // 1, 3 .. 7 prints "within(x, 1, span(3, 7))".
    case Kind::in_list: {
      std::string text = "within(" + lua_expression_text(e.operands[0]);
      for (std::size_t i = 1; i < e.operands.size(); ++i) {
        const std::string item = lua_expression_text(e.operands[i]);
        text += ", " + (e.range_items[i - 1] ? "span(" + item + ", " + lua_expression_text(e.operands[++i]) + ")" : item);
      }
      return text + ")";
    }
  }
  // Reached only for a kind outside the switch.
  return "";
}

void print_lua_procedure(std::string& out, const Procedure& procedure) {
  std::string parameters;
  // Parameters are written by name only, so integer, string and var parameters look alike in Lua.
  for (const Parameter& p : procedure.parameters) parameters += (parameters.empty() ? "" : ", ") + p.name;
  out += "function " + procedure.name + "(" + parameters + ")\n";
  for (const LocalDeclaration& local : procedure.locals)
    out += indent(1) + (local.text.empty() ? "local " + local.name + " = " + lua_expression_text(local.initial) : local.text) + "\n";
  // A new writer for each procedure restarts label numbering at 1, which keeps labels unique
  // within one function.
  LuaWriter(out).statements(procedure.body, 1);
  out += "end\n";
}

}  // namespace generator
