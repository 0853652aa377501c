/*
 * Writes top-level declarations for external library procedures, help definitions and data
 * definitions. Each construct appends its text to declarations() and queues a call that uses it in
 * main_statements(). Names come from new_name and every random choice comes from the generator's
 * Random, so the output follows the seed.
 */
#include "external_and_help.h"

#include <string>
#include <vector>

namespace generator {
namespace {

// A non-constant global of the type, for a var argument; the generator
// always declares one of each before any construct.
Variable* global_variable(ProgramGenerator& g, Variable::Type type) {
  // Only assignable, non-constant globals can take a var argument. The chosen global is marked
  // read so it is not reported as unused.
  std::vector<Variable*> found;
  for (Variable& v : g.globals())
    if (v.type == type && v.assignable && !v.constant) found.push_back(&v);
  if (found.empty()) return nullptr;
  Variable* v = found[g.random().below(found.size())];
  v->read = true;
  return v;
}

struct ExternalParameter {
  std::string declaration;
  std::string argument;
};

// Returns a parameter declaration and a matching argument. Values come as integer or string, with
// an optional modifier; the two empty entries make a bare type twice as likely. Var parameters are
// fed a global. When no fitting global exists, it falls back to an integer parameter passed 1.
ExternalParameter external_parameter(ProgramGenerator& g, const std::string& name) {
  static const char* integer_modifiers[] = {"", "", " : byte", " : word", " : long"};
  static const char* string_modifiers[] = {"", "", " : strval", " : cstrval", " : strptr"};
  switch (g.random().below(4)) {
    case 0:
      return {"integer " + name + integer_modifiers[g.random().below(5)], std::to_string(g.random().between(-9, 300))};
    case 1:
      return {"string " + name + string_modifiers[g.random().below(5)], "\"" + std::string(g.random().below(6), 'e') + "\""};
    case 2:
      if (Variable* v = global_variable(g, Variable::Type::integer)) return {"var integer " + name, v->name};
      break;
    default:
      if (Variable* v = global_variable(g, Variable::Type::string)) return {"var string " + name, v->name};
      break;
  }
  return {"integer " + name, "1"};
}

// Lines of a few letters and blanks, with runs long enough to be split.
std::string random_line(Random& random) {
  static const char letters[] = {'a', 'b', ' ', 'x', 'Q', '~'};
  std::string line;
  // Zero to five runs of a single character; one run in five is 2 to 40 characters long.
  const std::size_t parts = random.below(6);
  for (std::size_t i = 0; i < parts; ++i)
    line += std::string(random.chance(20) ? random.between(2, 40) : 1, letters[random.below(sizeof letters)]);
  return line;
}

std::string lines(Random& random) {
  std::string text;
  // Zero to four quoted lines, so a definition may be empty.
  const std::size_t count = random.below(5);
  for (std::size_t i = 0; i < count; ++i) text += "  \"" + random_line(random) + "\"\n";
  return text;
}

std::string help_options(Random& random) {
  std::string text;
  if (random.chance(50)) text += "  title = \"" + random_line(random) + "\"\n";
  for (const char* option : {"width", "height", "x", "y"})
    if (random.chance(30)) text += std::string("  ") + option + " = " + std::to_string(random.between(0, 90)) + "\n";
  return text;
}

}  // namespace

void write_dll_block(ProgramGenerator& g) {
  std::string library = g.new_name("lib") + ".dll";
  // Four blocks in ten write the library name in angle brackets.
  if (g.random().chance(40)) library = "<" + library + ">";
  std::string block = "dll '" + library + "'\n";
  const std::size_t count = g.random().between(1, 3);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = g.new_name("ext");
    std::string head = std::string(g.random().chance(30) ? "integer " : "") + "proc " +
                       (g.random().chance(30) ? "pascal " : "") + name + "(";
    std::string call = name + "(";
    const std::size_t parameters = g.random().below(4);
    for (std::size_t j = 0; j < parameters; ++j) {
      const ExternalParameter p = external_parameter(g, name + "_p" + std::to_string(j + 1));
      head += (j ? ", " : "") + p.declaration;
      call += (j ? ", " : "") + p.argument;
    }
    head += ")";
    if (g.random().chance(40)) head += " : '" + g.new_name("Entry") + "'";
    block += "  " + head + "\n";
    // Each external procedure gets one call in Main, with arguments built alongside its
    // parameters.
    g.main_statements().push_back(call + ")");
  }
  g.declarations() += block + "end\n";
}

void write_help_definition(ProgramGenerator& g) {
  // KeyAssignments is chosen only while declarations hold no helpdef of that name, so it appears
  // at most once.
  const bool key_assignments =
      g.random().chance(30) && g.declarations().find("helpdef KeyAssignments") == std::string::npos;
  const std::string name = key_assignments ? "KeyAssignments" : g.new_name("help");
  g.declarations() += "helpdef " + name + "\n" + help_options(g.random()) + lines(g.random()) + "end\n";
  g.main_statements().push_back("QuickHelp(" + name + ")");
}

void write_data_definition(ProgramGenerator& g) {
  const std::string name = g.new_name("data");
  // The end line repeats the definition's name.
  g.declarations() += "datadef " + name + "\n" + lines(g.random()) + "end " + name + "\n";
  g.main_statements().push_back("InsertData(" + name + ")");
}

}  // namespace generator
