// The program as a whole: top-level declarations, the plan of procedures,
// their bodies, Main, and the checks of the pure procedures.
#include "bindings.h"
#include "evaluator.h"
#include "external_and_help.h"
#include "generator.h"
#include "lua_printer.h"
#include "printer.h"
#include "settings.h"

#include <algorithm>
#include <map>

namespace generator {
namespace {

// Bounds for the number of statements drawn for one body; with the draw of 15 to 45 below, the
// clamp never binds at the current values.
constexpr int largest_procedure = 120;
constexpr int smallest_procedure = 4;
// Each procedure in the plan is pure with this chance; pure ones return an integer and are run by
// the evaluator for checks.
constexpr int pure_share = 40;  // percent of the procedures
// The number of argument sets drawn for each pure procedure in add_checks; sets the evaluator
// gives no result for are dropped.
constexpr int checks_per_procedure = 3;
// Sets both the procedure count (size / 30, at least 1) and the centre of each body's size: size
// 300 gives 10 procedures of 15 to 45 statements.
constexpr int statements_per_procedure = 30;

// A constant expression of numbers and the named constants declared so far.
Expression constant_expression(ProgramGenerator& g, int depth) {
  // Only constants already pushed to the globals are seen, so a constant's initialiser can name
  // only earlier constants.
  std::vector<const Variable*> constants;
  for (const Variable& v : g.globals())
    if (v.constant) constants.push_back(&v);
  // Depth 2 always ends in a leaf, so an expression nests at most three levels; a leaf names a
  // known constant with 40% chance when one exists, otherwise it is a number from -1000 to 100000.
  if (depth >= 2 || g.random().chance(40)) {
    if (!constants.empty() && g.random().chance(40)) return reference_to(*constants[g.random().below(constants.size())]);
    Expression e;
    e.value = static_cast<std::int32_t>(g.random().between(-1000, 100000));
    return e;
  }
  const BinaryOperator ops[] = {BinaryOperator::add, BinaryOperator::subtract, BinaryOperator::multiply,
                                BinaryOperator::bit_and, BinaryOperator::bit_or, BinaryOperator::bit_xor,
                                BinaryOperator::shift_left, BinaryOperator::less};
  Expression e;
  e.kind = Expression::Kind::binary;
  // Eight operators are listed, hence below(8).
  e.binary = ops[g.random().below(8)];
  e.operands.push_back(constant_expression(g, depth + 1));
  // The right operand is drawn before a shift replaces it, so the random sequence is consumed the
  // same way whatever the operator; the shift count is then 0 to 31.
  Expression right = constant_expression(g, depth + 1);
  if (e.binary == BinaryOperator::shift_left) {
    right = Expression{};
    right.value = static_cast<std::int32_t>(g.random().below(32));
  }
  e.operands.push_back(std::move(right));
  return e;
}

// Builds a vector indexed by slot minus first_global_slot, leaving zero where no global has that
// slot; e.g. slots first and first+2 give three values, the middle one 0. It relies on the slots
// rising in list order, as next_global_slot assigns them.
std::vector<std::int32_t> slot_values(const std::vector<Variable>& globals) {
  std::vector<std::int32_t> values;
  for (const Variable& v : globals)
    if (v.slot >= first_global_slot) {
      values.resize(static_cast<std::size_t>(v.slot - first_global_slot + 1));
      values.back() = v.value;
    }
  return values;
}

// One past the highest slot in use, never below first_global_slot: globals at first_global_slot
// and first_global_slot+1 give first_global_slot+2.
int next_global_slot(const std::vector<Variable>& globals) {
  int slot = first_global_slot;
  for (const Variable& v : globals) slot = std::max(slot, v.slot + 1);
  return slot;
}

Variable integer_global(ProgramGenerator& g, const std::string& name, std::int32_t value, bool constant) {
  Variable v;
  v.name = name;
  v.global = true;
  v.constant = constant;
  v.assignable = !constant;
  v.value = value;
  v.slot = next_global_slot(g.globals());
  // Marking constants read keeps them out of the Message call that write_main builds from unread
  // globals.
  v.read = constant;  // constants need no use
  return v;
}

void write_description(ProgramGenerator& g) {
  static const char* lines[] = {"A generated program", "Compiled by the tests", "Seeds and sizes", "  indented text"};
  // One of four fixed lines, after "$ ".
  g.declarations() += std::string("$ ") + lines[g.random().below(4)] + "\n";
}

// Lua has no declarations: its twin assigns each global on a line of its
// own, a constant without a value the value OML gives it.
void write_constants(ProgramGenerator& g) {
  // The OML declaration is gathered on one line while the Lua lines are gathered separately, and
  // g.spell picks the one for the language being written.
  std::string line = "constant ";
  std::string lua_lines;
  std::int32_t previous = 0;
  const std::size_t count = g.random().between(1, 4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = g.new_name("k");
    // Without an initialiser the value is the previous one plus 1, added as unsigned so it wraps:
    // after MaxInt it is MinInt; the first such constant is 1.
    std::int32_t value = static_cast<std::int32_t>(static_cast<std::uint32_t>(previous) + 1);
    std::string text = name;
    std::string lua_value = std::to_string(value);
    if (g.random().chance(60)) {
      const Expression e = constant_expression(g, 0);
      // Evaluated against the global slots known so far, which is why the constant is pushed only
      // after its value is computed.
      value = *constant_value(e, slot_values(g.globals()));
      text += " = " + g.expression_text(e);
      lua_value = g.expression_text(e);
    }
    previous = value;
    line += (i ? ", " : "") + text;
    lua_lines += name + " = " + lua_value + "\n";
    g.globals().push_back(integer_global(g, name, value, true));
  }
  g.declarations() += g.spell(line + "\n", lua_lines);
}

void write_integer_globals(ProgramGenerator& g) {
  std::string line = "integer ";
  std::string lua_lines;
  const std::size_t count = g.random().between(1, 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = g.new_name("gi");
    // An integer global without an initialiser starts at 0, and its Lua twin is assigned 0 to
    // match.
    std::int32_t value = 0;
    std::string text = name;
    std::string lua_value = "0";
    if (g.random().chance(70)) {
      const Expression e = constant_expression(g, 0);
      value = *constant_value(e, slot_values(g.globals()));
      text += " = " + g.expression_text(e);
      lua_value = g.expression_text(e);
    }
    line += (i ? ", " : "") + text;
    lua_lines += name + " = " + lua_value + "\n";
    g.globals().push_back(integer_global(g, name, value, false));
  }
  g.declarations() += g.spell(line + "\n", lua_lines);
}

void write_string_global(ProgramGenerator& g) {
  Variable v;
  v.name = g.new_name("gs");
  v.type = Variable::Type::string;
  v.global = true;
  // A quoted run of 0 to 8 x characters.
  const std::string text = "\"" + std::string(static_cast<std::size_t>(g.random().between(0, 8)), 'x') + "\"";
  if (g.random().chance(30)) {
    // With "[]" the capacity is the text's length without its quotes.
    v.capacity = static_cast<int>(text.size() - 2);
    g.declarations() += g.spell("string " + v.name + "[] = " + text, v.name + " = " + text) + "\n";
  } else {
    // With a given capacity it lies from one above the text length to 255: "xxx" gives 4 to 255;
    // an uninitialised one is "" in Lua.
    v.capacity = static_cast<int>(g.random().between(static_cast<std::int64_t>(text.size() - 2) + 1, 255));
    const bool initialised = g.random().chance(60);
    g.declarations() += g.spell("string " + v.name + "[" + std::to_string(v.capacity) + "]" + (initialised ? " = " + text : ""),
                                v.name + " = " + (initialised ? text : "\"\"")) +
                        "\n";
  }
  g.globals().push_back(v);
}

void write_register_set(ProgramGenerator& g) {
  Variable v;
  v.name = g.new_name("greg");
  v.type = Variable::Type::register_set;
  v.global = true;
  // The Lua twin is an empty table; write_main reads an unread register set through its ax member.
  g.declarations() += g.spell("register " + v.name, v.name + " = {}") + "\n";
  g.globals().push_back(v);
}

// #define gives a constant like "constant", from a number.
void write_define(ProgramGenerator& g) {
  const std::string name = g.new_name("def");
  // A number from -500 to 500.
  const auto value = static_cast<std::int32_t>(g.random().between(-500, 500));
  g.declarations() += "#define " + name + " " + std::to_string(value) + "\n";
  g.globals().push_back(integer_global(g, name, value, true));
}

// A declaration inside #ifdef of a name that is defined: the other branch
// is skipped without being read as declarations.
void write_conditional(ProgramGenerator& g) {
  const std::string name = g.new_name("def");
  const std::string variable = g.new_name("gi");
  const auto value = static_cast<std::int32_t>(g.random().between(0, 99));
  // The name is defined as 1, so the #ifdef branch is taken; the #else branch holds text that
  // could not be compiled as a declaration. Both the name (a constant 1) and the variable are
  // recorded as globals.
  g.declarations() += "#define " + name + " 1\n#ifdef " + name + "\ninteger " + variable + " = " + std::to_string(value) +
                      "\n#else\ninteger " + variable + " = never_declared + \"text\"\n#endif\n";
  g.globals().push_back(integer_global(g, name, 1, true));
  g.globals().push_back(integer_global(g, variable, value, false));
}

// Settings go before any code, so the section goes to the top.
void write_configuration_section(ProgramGenerator& g) {
  // Inserted at position 0, ahead of everything already written, whenever this entry is drawn.
  g.declarations().insert(0, configuration_section(g.random()));
}

// Entries are drawn with chance proportional to their weights, which sum to 24; the draw in run
// walks the table in this order.
const TopLevelGenerator top_level[] = {
    {"description", 1, write_description},
    {"constants", 3, write_constants, false, true},
    {"integer globals", 4, write_integer_globals, false, true},
    {"string global", 3, write_string_global, false, true},
    {"register set", 1, write_register_set, false, true},
    {"define", 1, write_define},
    {"conditional", 1, write_conditional},
    {"configuration section", 1, write_configuration_section},
    {"dll block", 1, write_dll_block},
    {"help definition", 1, write_help_definition},
    {"data definition", 1, write_data_definition},
    {"key assignments", 2, write_key_assignments, true},
    {"key definition", 1, write_key_definition, true},
    {"menu", 2, write_menu, true},
    {"menu bar", 1, write_menu_bar, true},
};

// The predefined constants that pure procedures may read.
void add_predefined(std::vector<Variable>& globals) {
  // MinInt is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
  const std::pair<const char*, std::int32_t> predefined[] = {
      {"False", 0}, {"True", 1}, {"Off", 0}, {"On", 1}, {"MaxInt", 2147483647}, {"MinInt", -2147483647 - 1}};
  for (const auto& [name, value] : predefined) {
    Variable v;
    v.name = name;
    v.constant = true;
    v.assignable = false;
    v.global = true;
    v.read = true;
    v.value = value;
    // Slots follow on from those in use, and every predefined constant counts as read.
    v.slot = next_global_slot(globals);
    globals.push_back(v);
  }
}

Parameter random_parameter(Random& random, const std::string& name, bool pure) {
  Parameter p;
  p.name = name;
  // A pure procedure's parameters stay at the default kind and draw no random numbers.
  if (pure) return p;
  const Parameter::Kind kinds[] = {Parameter::Kind::integer, Parameter::Kind::string, Parameter::Kind::integer_variable,
                                   Parameter::Kind::string_variable};
  p.kind = kinds[random.below(4)];
  // A modifier word chooses how the argument is handed over.
  if (random.chance(15)) {
    static const char* integer_modifiers[] = {": byte", ": word", ": long"};
    static const char* string_modifiers[] = {": strval", ": cstrval", ": strptr"};
    if (p.kind == Parameter::Kind::integer) p.modifier = integer_modifiers[random.below(3)];
    if (p.kind == Parameter::Kind::string) p.modifier = string_modifiers[random.below(3)];
  }
  return p;
}

}  // namespace

std::span<const TopLevelGenerator> top_level_generators() { return top_level; }

// A size below 1 is taken as 1.
ProgramGenerator::ProgramGenerator(std::uint64_t seed, int size) : random_(seed), size_(std::max(size, 1)) {}

ProgramGenerator::ProgramGenerator(std::uint64_t seed, int size, Language language)
    : random_(seed), size_(std::max(size, 1)), benchmark_(true), language_(language) {}

// Work proceeds in a fixed order: predefined constants, one global of each variable kind, drawn
// declarations, procedure heads, bodies, Main, deferred constructs, bindings, then printing; since
// every choice comes from one Random, reordering these steps changes every program a seed gives.
GeneratedProgram ProgramGenerator::run() {
  add_predefined(globals_);
  // At least one variable of each kind, for the arguments that need one.
  write_integer_globals(*this);
  write_string_global(*this);
  write_register_set(*this);
  // The number of drawn top-level constructs: size 300 gives 4.
  const int declarations = 2 + size_ / 150;
  std::vector<const TopLevelGenerator*> after_procedures;
  auto usable = [this](const TopLevelGenerator& g) { return !benchmark_ || g.in_lua; };
  for (int i = 0; i < declarations; ++i) {
    const TopLevelGenerator* construct = nullptr;
    int total = 0;
    for (const TopLevelGenerator& g : top_level)
      if (usable(g)) total += g.weight;
    // Walks the usable entries subtracting weights until the draw falls inside one: with all
    // usable, a draw of 5 passes description (4 left) and constants (1 left) and lands on integer
    // globals. total is positive, so an entry is always found.
    int chosen = static_cast<int>(random_.below(static_cast<std::size_t>(total)));
    for (const TopLevelGenerator& g : top_level) {
      if (!usable(g)) continue;
      if (chosen < g.weight) {
        construct = &g;
        break;
      }
      chosen -= g.weight;
    }
    // Deferred constructs are written after Main, once the procedures exist.
    if (construct->after_procedures)
      after_procedures.push_back(construct);
    else
      construct->write(*this);
  }

  // The plan: every procedure's head first, so that bodies can call the
  // ones declared forward before they are defined.
  const int count = std::max(1, size_ / statements_per_procedure);
  procedures_.reserve(static_cast<std::size_t>(count));
  // One flag per planned procedure; Main is appended later and has none.
  called_.assign(static_cast<std::size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    Procedure p;
    p.pure = random_.chance(pure_share);
    p.name = (p.pure ? "pure" : "proc") + std::to_string(i + 1);
    if (p.pure) {
      p.result = ValueType::integer;
    } else if (i == 0 && random_.chance(20)) {
      // The entry points the editor calls when it loads and purges a macro.
      p.name = random_.chance(50) ? "WhenLoaded" : "WhenPurged";
      // An entry point takes no parameters, is never declared forward and gets no call from Main.
      p.entry_point = true;
      procedures_.push_back(std::move(p));
      continue;
    } else {
      const ValueType results[] = {ValueType::none, ValueType::integer, ValueType::string};
      p.result = results[random_.below(3)];
      // Public with 10% chance, otherwise protected with 5%; neither gets parameters or a forward
      // declaration.
      p.public_ = random_.chance(10);
      p.protected_ = !p.public_ && random_.chance(5);
    }
    if (!p.public_ && !p.protected_) {
      const std::size_t parameters = random_.between(0, 3);
      for (std::size_t j = 0; j < parameters; ++j)
        p.parameters.push_back(random_parameter(random_, p.name + "_p" + std::to_string(j + 1), p.pure));
      p.forward = random_.chance(30);
    }
    procedures_.push_back(std::move(p));
  }
  for (Procedure& p : procedures_) {
    const int statements = std::clamp(static_cast<int>(random_.between(statements_per_procedure / 2, statements_per_procedure * 3 / 2)),
                                       smallest_procedure, largest_procedure);
    write_body(p, statements);
  }
  // Main comes after all bodies so called_ records every call they make.
  write_main();
  for (const TopLevelGenerator* construct : after_procedures) construct->write(*this);
  finish_bindings(*this);

  GeneratedProgram program;
  // The Lua twin is returned without checks; only the OML program is compared with the evaluator.
  if (lua()) {
    write_lua_program(program);
    return program;
  }
  program.source = declarations_;
  for (const Procedure& p : procedures_)
    if (p.forward) program.source += "forward " + procedure_head(p) + "\n";
  for (const Procedure& p : procedures_) print_procedure(program.source, p);
  program.source += bindings_.text;
  add_checks(program);
  return program;
}

// Main calls what nothing else called and reads what nothing else read.
void ProgramGenerator::write_main() {
  Procedure main;
  main.name = "Main";
  BodyContext body;
  body.procedure = &main;
  // Main is not yet in procedures_, so its index is one past the last planned procedure.
  body.index = procedures_.size();
  body.statements_left = 6;
  // Six random statements, then a call for each procedure no body called, except public ones and
  // entry points.
  StatementList list = statement_list(body, 6);
  for (std::size_t i = 0; i < procedures_.size(); ++i) {
    if (called_[i] || procedures_[i].public_ || procedures_[i].entry_point) continue;
    Statement call;
    call.kind = Statement::Kind::text;
    call.name = call_text(body, procedures_[i]);
    list.push_back(call);
  }
  for (const std::string& text : main_statements_) {
    Statement statement;
    statement.kind = Statement::Kind::text;
    statement.name = text;
    list.push_back(statement);
  }
  std::string unread;
  // Every global still unread is read here and marked so; a register set is read through its ax
  // member.
  for (Variable& v : globals_) {
    if (v.read) continue;
    v.read = true;
    if (v.type == Variable::Type::register_set)
      unread += std::string(unread.empty() ? "" : ", ") + v.name + ".ax";
    else
      unread += (unread.empty() ? "" : ", ") + v.name;
  }
  if (!unread.empty()) {
    Statement message;
    message.kind = Statement::Kind::text;
    message.name = "Message(" + unread + ")";
    list.push_back(message);
  }
  main.body = std::move(list);
  procedures_.push_back(std::move(main));
}

// The twin's head declares what OML has built in: the predefined
// constants the procedures read, the operations Lua spells as calls, and
// every built-in command the program calls, as an empty function.
void ProgramGenerator::write_lua_program(GeneratedProgram& program) const {
  std::string& out = program.source;
  // Lua accepts -2147483648 as written, unlike the C++ literal above.
  out = "False, True, Off, On = 0, 1, 0, 1\nMaxInt, MinInt = 2147483647, -2147483648\n";
  for (const char* helper : {"within", "span", "fmt", "setsub", "halt", "chrset", "tabset", "keyname", "color", "key"})
    out += "function " + std::string(helper) + "(...) end\n";
  // A set of the commands used plus a fixed few, so each stub is written once and in sorted order.
  std::set<std::string> commands = commands_used_;
  commands.insert({"Message", "Warn", "Write", "WriteLine", "Query", "Set", "Toggle"});
  for (const std::string& command : commands) out += "function " + command + "(...) end\n";
  out += declarations_;
  for (const Procedure& p : procedures_) print_lua_procedure(out, p);
}

// A context for code written after the procedures; its index lies past every procedure planned so
// far.
BodyContext ProgramGenerator::late_body() {
  late_procedure_.name = "late";
  BodyContext body;
  body.procedure = &late_procedure_;
  body.index = procedures_.size();
  return body;
}

std::vector<std::int32_t> ProgramGenerator::global_values() const { return slot_values(globals_); }

void ProgramGenerator::add_checks(GeneratedProgram& program) {
  // Ordered by name, so the checks come out in the same order for a seed.
  std::map<std::string, const Procedure*> pure;
  for (const Procedure& p : procedures_)
    if (p.pure) pure[p.name] = &p;
  const std::vector<std::int32_t> globals = global_values();
  Evaluator evaluator(pure, globals);
  for (const auto& [name, procedure] : pure) {
    for (int i = 0; i < checks_per_procedure; ++i) {
      std::vector<std::int32_t> arguments;
      for (std::size_t j = 0; j < procedure->parameters.size(); ++j)
        arguments.push_back(static_cast<std::int32_t>(random_.chance(70) ? random_.between(-20, 20) : random_.between(-2147483647, 2147483647)));
      // A check is kept only when the evaluator produced a result.
      if (const std::optional<std::int32_t> result = evaluator.run(*procedure, arguments))
        program.checks.push_back({name, arguments, *result});
    }
  }
}

// Builds and runs a non-benchmark generator.
GeneratedProgram generate_program(std::uint64_t seed, int size) { return ProgramGenerator(seed, size).run(); }

GeneratedProgram generate_benchmark_program(std::uint64_t seed, int size, Language language) {
  // The benchmark generator restricts draws to constructs usable in the chosen language.
  return ProgramGenerator(seed, size, language).run();
}

}  // namespace generator
