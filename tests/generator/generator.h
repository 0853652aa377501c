#pragma once
// Random valid programs for the compiler's tests: from a seed and a size,
// a warning-free OML source that uses the whole language built so far, and
// for its pure integer procedures the results they must give.
//
// The program is put together from lists of generators: one list of
// top-level constructs, one of statements and one of operands. A construct
// the compiler learns (key definitions, menus, help, configuration
// sections) is one more row in the list it belongs to.
#include "program_model.h"
#include "random.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace generator {

// The size is roughly the number of statements; up to about 2500 the code
// stays below the 64 KB that a compiled macro can hold.
GeneratedProgram generate_program(std::uint64_t seed, int size);

// The benchmark's programs: the same walk of the generator spelled in OML
// or in Lua, so that both compilers get the same procedures, statements
// and expressions. Both keep to the constructs that Lua can spell too
// (no key bindings, menus, help, settings sections, libraries or
// directives); built-in commands are empty functions in the Lua twin.
enum class Language { oml, lua };
GeneratedProgram generate_benchmark_program(std::uint64_t seed, int size, Language language);

// ---- What the generators work with ----

struct Variable {
  enum class Type { integer, string, register_set };
  std::string name;
  Type type = Type::integer;
  int slot = -1;             // integers that pure procedures read
  int capacity = 0;          // strings
  bool assignable = true;    // not a constant, loop counter or string passed by value
  bool by_reference = false;  // a var parameter
  bool constant = false;
  bool global = false;
  bool read = false;         // read somewhere, so that no note says it is unused
  std::int32_t value = 0;    // constants and global integers: the value pure procedures see
};

// The variable as an operand; whether that counts as reading it is the
// caller's to record.
Expression reference_to(const Variable& variable);

class ProgramGenerator;

// The procedure being written.
struct BodyContext {
  Procedure* procedure = nullptr;
  std::size_t index = 0;  // the procedure's place in the plan; Main comes after all
  bool pure = false;
  std::vector<Variable> variables;  // parameters and locals
  int loops = 0;                    // enclosing loops
  int continue_loops = 0;           // enclosing loops that continue may restart
  std::vector<std::string> labels;  // labels placed at the end of enclosing lists
  std::vector<bool> label_used;
  int depth = 0;
  int statements_left = 0;
  int next_label = 0;
  int next_counter = 0;
};

// One way to write a statement, an operand or a top-level construct. A
// generator for a statement returns false when it cannot be written here
// (no loop for break, no variable to assign); another is then chosen.
struct StatementGenerator {
  const char* name;
  int weight;
  bool pure;  // may stand in a pure procedure
  std::function<bool(ProgramGenerator&, BodyContext&, StatementList&)> write;
};

struct TopLevelGenerator {
  const char* name;
  int weight;
  std::function<void(ProgramGenerator&)> write;
  // Written after the procedures, so that it may run any of them (key
  // bindings and menus).
  bool after_procedures = false;
  // Spelled in Lua too, so that the benchmark's programs carry it.
  bool in_lua = false;
};

// The keys bound in one key tree: each first key, whether it is a prefix,
// and the second keys of each prefix; no key is bound twice.
struct BoundKeys {
  std::map<std::uint16_t, bool> first;  // key code: is a prefix
  std::map<std::uint16_t, std::set<std::uint16_t>> second;
};

// Key bindings and menus, printed after the procedures.
struct Bindings {
  std::string text;
  BoundKeys top_level;
  std::vector<std::string> key_definitions;
  std::vector<std::string> menus;  // menus that a menu bar or an item may open
  // Calls that top-level keys run alone: an item that runs one of them
  // shows that key as its label.
  std::vector<std::string> top_level_calls;
  // Declared but not used yet: the end of the program uses them.
  std::vector<std::string> unused_key_definitions;
  std::vector<std::string> unused_menus;
  bool prompt_keys = false;
  bool main_menu = false;
};

std::span<const StatementGenerator> statement_generators();
std::span<const TopLevelGenerator> top_level_generators();

class ProgramGenerator {
 public:
  ProgramGenerator(std::uint64_t seed, int size);
  // The benchmark's walk, spelled in the language.
  ProgramGenerator(std::uint64_t seed, int size, Language language);
  GeneratedProgram run();

  Random& random() { return random_; }

  // Text in the program's language: the caller builds both spellings from
  // the same pieces, so that the walk does not depend on the language.
  bool lua() const { return language_ == Language::lua; }
  const std::string& spell(const std::string& oml, const std::string& lua) const { return this->lua() ? lua : oml; }
  // The printer's forms of an expression, in the program's language.
  std::string operand_text(const Expression& e) const;
  std::string expression_text(const Expression& e) const;
  std::string argument_text(const Expression& e) const;
  // A built-in command the program calls: the Lua twin declares it.
  void use_command(const std::string& name) { commands_used_.insert(name); }

  // Expressions of a kind, as text when they are not pure.
  Expression integer_expression(BodyContext& body, int depth);
  Expression condition(BodyContext& body);
  // A call of a pure procedure before this one; a leaf when there is none.
  Expression pure_call(BodyContext& body, int depth);
  // A string or character value as text.
  std::string string_expression(BodyContext& body, int depth);
  std::string output_items(BodyContext& body);

  StatementList statement_list(BodyContext& body, int count);
  Variable* pick_variable(BodyContext& body, Variable::Type type, bool to_assign, bool pure_only = false);
  Variable new_loop_counter(BodyContext& body);
  std::string new_name(const char* prefix) { return prefix + std::to_string(++names_); }

  // Top-level pieces, in the order they are printed.
  std::string& declarations() { return declarations_; }
  std::vector<Variable>& globals() { return globals_; }
  std::vector<Procedure>& procedures() { return procedures_; }
  // Statements that top-level constructs leave Main, in their order.
  std::vector<std::string>& main_statements() { return main_statements_; }
  Bindings& bindings() { return bindings_; }
  // A body after all procedures (a key's, a menu item's): it may call each
  // of them, Main included.
  BodyContext late_body();

  // A procedure's body from its parameters, with locals and statements.
  void write_body(Procedure& procedure, int statements);
  // The call of a procedure with arguments that fit its parameters.
  std::string call_text(BodyContext& body, const Procedure& callee);
  std::string builtin_call(BodyContext& body, std::uint32_t result_type);
  // Procedures the body may call: defined before it or declared forward,
  // and for a pure body only pure ones before it, so it never recurses.
  std::vector<const Procedure*> callees(const BodyContext& body, ValueType result, bool any_result);

 private:
  Expression leaf(BodyContext& body);
  Expression text_operand(BodyContext& body, int depth);
  void write_main();
  void add_checks(GeneratedProgram& program);
  std::vector<std::int32_t> global_values() const;

  void write_lua_program(GeneratedProgram& program) const;

  Random random_;
  int size_;
  bool benchmark_ = false;
  Language language_ = Language::oml;
  std::set<std::string> commands_used_;
  int names_ = 0;
  std::string declarations_;
  std::vector<Variable> globals_;
  std::vector<Procedure> procedures_;
  std::vector<std::string> main_statements_;
  std::vector<bool> called_;  // by procedure index
  Bindings bindings_;
  Procedure late_procedure_;  // the owner of late bodies
};

}  // namespace generator
