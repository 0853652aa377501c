#pragma once
// The programs the generator writes, as a tree: expressions and statements
// that are either integer code the generator can run itself, or text it
// only prints (strings, built-in commands, everything whose effect lies in
// the editor). A procedure made only of the first kind is "pure": its
// results are computed here and compared with what the compiled code
// computes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace generator {

enum class BinaryOperator {
  multiply, divide, modulo, add, subtract, shift_left, shift_right,
  greater, greater_equal, less_equal, less, not_equal, equal,
  bit_and, bit_xor, bit_or, logical_and, logical_or,
};

enum class UnaryOperator { negate, complement, logical_not, plus };

enum class NumberStyle { decimal, hexadecimal_prefix, hexadecimal_suffix, binary_suffix };

struct Expression;
using ExpressionList = std::vector<Expression>;

struct Expression {
  enum class Kind {
    number,    // value, in its style
    variable,  // a local, parameter, global or named constant: name and slot
    unary,
    binary,
    iif,       // condition, then, otherwise
    call,      // a pure procedure: name, arguments
    abs,
    min,
    max,
    in_list,   // the tested value, then the items; ranges take two
    text,      // printed as it is; not run by the generator
  };
  Kind kind = Kind::number;
  std::int32_t value = 0;
  NumberStyle style = NumberStyle::decimal;
  std::string name;  // variable, call, or the text of a text node
  int slot = -1;     // where the generator keeps the variable's value
  UnaryOperator unary = UnaryOperator::plus;
  BinaryOperator binary = BinaryOperator::add;
  ExpressionList operands;
  std::vector<bool> range_items;  // in_list: item i starts a range of two operands
};

struct Statement;
using StatementList = std::vector<Statement>;

struct CaseAlternative {
  ExpressionList values;
  std::vector<bool> ranges;  // value i starts a range of two values
  StatementList body;
};

struct Statement {
  enum class Kind {
    assign,     // to a variable slot, or a text target
    if_,        // conditions[i] guards branches[i]; a last branch without condition is the else part
    while_,     // counter, limit, condition, body
    loop,       // counter, limit, body
    repeat,     // counter, limit, condition, body
    for_,       // counter, from, to, step (0 for none), downward
    do_,        // count, body
    case_,      // selector, alternatives, otherwise (has_otherwise)
    goto_,      // label name
    label,      // label name
    break_,
    continue_,
    return_,    // value (none in a procedure without a result)
    call,       // a call whose result is not used
    text,       // a statement printed as it is
  };
  Kind kind = Kind::text;
  std::string name;  // target, label or text
  int slot = -1;     // assigned variable, loop counter
  std::int32_t limit = 0;
  bool downward = false;
  bool has_value = false;
  bool has_otherwise = false;
  std::int32_t step = 0;
  ExpressionList expressions;  // value; conditions; for: from, to; do: count; case: selector
  std::vector<StatementList> branches;
  std::vector<CaseAlternative> alternatives;
};

enum class ValueType { none, integer, string };

struct Parameter {
  enum class Kind { integer, string, integer_variable, string_variable };
  Kind kind = Kind::integer;
  std::string name;
  std::string modifier;  // ":" and a modifier word, or empty
};

// A local declaration: an integer with its initial value (pure procedures
// run these), or a declaration line printed as it is.
struct LocalDeclaration {
  std::string name;
  int slot = -1;
  Expression initial;
  std::string text;  // set: the whole line
};

struct Procedure {
  std::string name;
  ValueType result = ValueType::none;
  std::vector<Parameter> parameters;
  std::vector<LocalDeclaration> locals;
  StatementList body;
  bool pure = false;   // runs here: integer parameters and locals only
  int slot_count = 0;  // pure: the parameters' slots first, then the locals'
  bool public_ = false;
  bool protected_ = false;
  bool forward = false;    // declared forward before the first procedure
  bool entry_point = false;  // WhenLoaded or WhenPurged: the editor calls it
};

// A pure procedure run with arguments, and the result it must give.
struct Check {
  std::string procedure;
  std::vector<std::int32_t> arguments;
  std::int32_t expected = 0;
};

struct GeneratedProgram {
  std::string source;
  std::vector<Check> checks;
};

}  // namespace generator
