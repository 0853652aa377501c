/*
 * Writes key assignments, key definitions, menus and menu bars into the text held by g.bindings(),
 * and records what each one declares. A declared menu or key definition goes on an unused list
 * when it is written. It comes off when a key line, menu item, menu option or menu bar refers to
 * it; finish_bindings then gives each one still listed a top-level key of its own. BoundKeys
 * keeps, per key tree, which first keys are taken and which second keys follow each one, so no key
 * is bound twice.
 */
#include "bindings.h"

#include "printer.h"
#include "vocabulary/key_codes.h"

#include <algorithm>
#include <optional>

namespace generator {
namespace {

// Indexed with below(8), so all eight entries are needed; the empty first entry gives a key with
// no shift word.
const char* const shift_words[] = {"", "Shift ", "Ctrl ", "Alt ", "CtrlShift ", "AltShift ", "CtrlAlt ", "CtrlAltShift "};
const char* const named_keys[] = {"Home",        "End",      "PgUp",       "PgDn",      "Ins",      "Del",
                                  "CursorLeft",  "CursorUp", "CursorDown", "GreyEnter", "Escape",   "Tab",
                                  "Backspace",   "GreyHome", "KeyPad5",    "Grey*",     "Spacebar", "Enter"};
// Commands without arguments; one alone is bound by its number.
const char* const plain_commands[] = {"AddLine()", "DelLine()", "BegLine()", "EndLine()", "Up()",
                                      "Down()",    "Left()",    "Right()",   "BegFile()", "EndFile()"};
const char* const flag_words[] = {"closebefore", "closeallbefore", "closeafter", "closeallafter", "dontclose"};

// A key as written in the source, together with the code vocabulary::parse_key_text gives it.
// BoundKeys compares codes, so two texts for the same key count as one.
struct Key {
  std::string text;  // between the angle brackets
  std::uint16_t code = 0;
};

// Four kinds: a function key F1 to F24 or a named key, either with any shift word, a Ctrl, Alt or
// CtrlAlt letter, or a single plain character.
Key random_key(Random& random) {
  std::string text;
  switch (random.below(4)) {
    case 0: text = std::string(shift_words[random.below(8)]) + "F" + std::to_string(random.between(1, 24)); break;
    case 1: text = std::string(shift_words[random.below(8)]) + named_keys[random.below(std::size(named_keys))]; break;
    case 2: {
      static const char* const holders[] = {"Ctrl ", "Alt ", "CtrlAlt "};
      text = std::string(holders[random.below(3)]) + static_cast<char>('a' + random.below(26));
      break;
    }
    default: {
      static const std::string characters = "abcdefghijklmnopqrstuvwxyz0123456789,.;[]/=-";
      text = std::string(1, characters[random.below(characters.size())]);
      break;
    }
  }
  return {text, vocabulary::parse_key_text(text).code};
}

// A key or two that the tree does not bind yet, as key literals; now and
// then the help line with a text of its own.
std::optional<std::string> free_keys(Random& random, BoundKeys& keys) {
  // Forty random tries; when all of them hit bound keys, the caller gets nothing and writes no
  // line.
  for (int attempt = 0; attempt < 40; ++attempt) {
    const Key first = random_key(random);
    auto bound = keys.first.find(first.code);
    // When chance(20) holds, the key starts a two-key sequence. A first key bound alone (false)
    // can't begin one, but a key already marked true as a prefix can take another second key, as
    // long as that pair is new.
    if (random.chance(20)) {
      if (bound != keys.first.end() && !bound->second) continue;
      const Key second = random_key(random);
      // The second key may not be a help-line key.
      if (vocabulary::is_help_line_key(second.code) || keys.second[first.code].contains(second.code)) continue;
      keys.first[first.code] = true;
      keys.second[first.code].insert(second.code);
      return "<" + first.text + "><" + second.text + ">";
    }
    // A plain key is refused when its code is bound in any way, alone or as a prefix.
    if (bound != keys.first.end()) continue;
    keys.first[first.code] = false;
    return "<" + first.text + ">";
  }
  return std::nullopt;
}

// Lowercase letters, with a count that random.between picks from low and high; with low 0 the text
// may be empty.
std::string letters(Random& random, std::size_t low, std::size_t high) {
  std::string text;
  const std::size_t count = static_cast<std::size_t>(random.between(static_cast<std::int64_t>(low), static_cast<std::int64_t>(high)));
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + random.below(26));
  return text;
}

// Takes a name out of the unused list.
void use(std::vector<std::string>& unused, const std::string& name) { std::erase(unused, name); }

// A random non-constant global of the type, or null when there is none, which every caller checks.
const Variable* global_of(ProgramGenerator& g, Variable::Type type) {
  std::vector<const Variable*> found;
  for (const Variable& v : g.globals())
    if (v.global && !v.constant && v.type == type) found.push_back(&v);
  return found.empty() ? nullptr : found[g.random().below(found.size())];
}

// A call of a procedure or a command: what keys and items run most.
std::string call(ProgramGenerator& g, BodyContext& body) {
  // Half the time, and only when there are any, one of the callees the generator offers for
  // ValueType::none; otherwise a command from plain_commands.
  const std::vector<const Procedure*> callees = g.callees(body, ValueType::none, true);
  if (!callees.empty() && g.random().chance(50)) return g.call_text(body, *callees[g.random().below(callees.size())]);
  return plain_commands[g.random().below(std::size(plain_commands))];
}

// What a key line runs: one call, a menu or a key definition of the
// program, a message, or a few statements. A call that a top-level key
// runs alone is kept for the menu items.
std::string key_body(ProgramGenerator& g, BodyContext& body, bool top_level) {
  Bindings& bindings = g.bindings();
  Random& random = g.random();
  // Cases 0 and 1 fall back to a call when no menu or key definition exists yet; cases 5 and 6
  // both give one call.
  switch (random.below(7)) {
    case 0:
      if (!bindings.menus.empty()) {
        const std::string menu = random.pick(bindings.menus);
        // Taking it off the unused list keeps finish_bindings from adding a second key for it.
        use(bindings.unused_menus, menu);
        return menu + (random.chance(30) ? "(\"" + letters(random, 1, 8) + "\")" : "()");
      }
      return call(g, body);
    case 1:
      if (!bindings.key_definitions.empty()) {
        const std::string definition = random.pick(bindings.key_definitions);
        use(bindings.unused_key_definitions, definition);
        return "Enable(" + definition + ")";
      }
      return call(g, body);
    case 2: return "Message(" + g.string_expression(body, 2) + ")";
    case 3: return call(g, body) + "\n  " + call(g, body);
    case 4: return "";  // binds nothing
    default: {
      const std::string single = call(g, body);
      // Only single calls under top-level keys are recorded; item_command may later reuse one as a
      // menu item's command.
      if (top_level) bindings.top_level_calls.push_back(single);
      return single;
    }
  }
}

// Key lines into one tree; the help line's text the first time.
void write_key_lines(ProgramGenerator& g, BoundKeys& keys, std::string& out, int count) {
  BodyContext body = g.late_body();
  // HelpLine is recorded under this code as a key bound alone, so it is written at most once per
  // tree and free_keys can't hand that code out again.
  if (!keys.first.contains(0x100E) && g.random().chance(15)) {
    keys.first[0x100E] = false;
    out += "<HelpLine> \"" + letters(g.random(), 0, 20) + "\"\n";
  }
  for (int i = 0; i < count; ++i) {
    const std::optional<std::string> line = free_keys(g.random(), keys);
    // When the keys run out, the tree gets fewer lines than count.
    if (!line) return;
    // Comparing addresses tells whether this tree is the top-level one, whose single calls
    // key_body records.
    out += *line + " " + key_body(g, body, &keys == &g.bindings().top_level) + "\n";
  }
}

// An item text with a hot key now and then, "&&" for an "&" and "\&" for
// an "&" that is the hot key.
std::string item_text(Random& random) {
  std::string text = letters(random, 1, 10);
  switch (random.below(6)) {
    case 0: return "\"" + text + "\"";
    case 1: return "\"" + text + "&&" + letters(random, 0, 3) + "\"";
    case 2: return "\"" + text + "\\&" + letters(random, 0, 3) + "\"";
    // letters gives at least one letter, and the & goes before one of them, never at the end: for
    // "abc" the results are "&abc", "a&bc" or "ab&c".
    default: text.insert(random.below(text.size()), "&"); return "\"" + text + "\"";
  }
}

// "[" a global integer or string ":" a width "]".
std::string value_field(ProgramGenerator& g) {
  const Variable* value = global_of(g, g.random().chance(50) ? Variable::Type::integer : Variable::Type::string);
  // With no global of the chosen type, the item simply has no value field.
  if (!value) return "";
  return " [" + value->name + " : " + std::to_string(g.random().between(-20, 20)) + "]";
}

// A flag word, a constant, or flags computed from a global when the menu
// is shown.
std::string item_flags(ProgramGenerator& g) {
  Random& random = g.random();
  switch (random.below(4)) {
    case 0: return flag_words[random.below(std::size(flag_words))];
    case 1: return random.chance(50) ? "_mfgrayed_" : "_mfchecked_ | _mfcloseafter_";
    case 2:
      // When no integer global exists, dontclose is used instead.
      if (const Variable* flags = global_of(g, Variable::Type::integer)) return flags->name + " & 9";
      return "dontclose";
    // skip and divide make an item that can't be selected, which write_menu_item tracks.
    default: return random.chance(50) ? "skip" : "divide";
  }
}

// Declared ahead because item_command calls it before its definition.
void write_use(ProgramGenerator& g, const std::string& body);

// What an item runs: a call, a menu declared before, or a message.
std::string item_command(ProgramGenerator& g, BodyContext& body) {
  Bindings& bindings = g.bindings();
  if (!bindings.menus.empty() && g.random().chance(20)) {
    const std::string menu = g.random().pick(bindings.menus);
    use(bindings.unused_menus, menu);
    return menu + "()";
  }
  if (g.random().chance(20)) return "Message(" + g.string_expression(body, 1) + ")";
  // Reuses a call that a top-level key already runs alone.
  if (!bindings.top_level_calls.empty() && g.random().chance(40)) return g.random().pick(bindings.top_level_calls);
  const std::string runs = call(g, body);
  // Now and then a key of its own, written before the menu.
  if (g.random().chance(30)) write_use(g, runs);
  return runs;
}

void write_menu_item(ProgramGenerator& g, BodyContext& body, std::string& out, bool& selectable) {
  Random& random = g.random();
  std::string item = "  " + item_text(random);
  if (random.chance(20)) item += value_field(g);
  const bool runs = random.chance(70);
  const bool flagged = random.chance(35);
  const bool helped = random.chance(20);
  std::string fields[3];
  if (runs) fields[0] = item_command(g, body);
  if (flagged) fields[1] = item_flags(g);
  if (helped) fields[2] = "\"" + letters(random, 1, 12) + "\"";
  // Only fields up to the last present one are written, and missing ones before it stay as empty
  // slots: flags alone give ", , flags".
  const int last = helped ? 3 : flagged ? 2 : runs ? 1 : 0;
  for (int i = 0; i < last; ++i) item += ", " + fields[i];
  // An item is selectable unless its flags are exactly skip or divide; no flags at all counts as
  // selectable.
  selectable = selectable || fields[1].empty() || (fields[1] != "skip" && fields[1] != "divide");
  out += item + "\n";
}

std::string menu_options(ProgramGenerator& g, BodyContext& body) {
  Random& random = g.random();
  Bindings& bindings = g.bindings();
  std::string options;
  if (random.chance(50)) options += "  title = \"" + letters(random, 1, 12) + "\"\n";
  if (random.chance(30)) options += "  x = " + std::to_string(random.between(0, 60)) + "\n";
  if (random.chance(30)) options += "  y = " + std::to_string(random.between(0, 20)) + "\n";
  if (random.chance(20)) options += "  width = " + std::to_string(random.between(0, 40)) + "\n";
  if (random.chance(20)) {
    const Variable* history = global_of(g, Variable::Type::integer);
    options += history && random.chance(50) ? "  history = " + history->name + " + 1\n" : "  history\n";
  }
  if (random.chance(15)) options += "  checkboxes\n";
  if (random.chance(10)) options += "  nokeys\n";
  if (random.chance(10)) options += "  noescape\n";
  if (!bindings.key_definitions.empty() && random.chance(30)) {
    const std::string definition = random.pick(bindings.key_definitions);
    // Used as a keydef option, the definition comes off the unused list.
    use(bindings.unused_key_definitions, definition);
    options += "  keydef = " + definition + "\n";
  }
  if (random.chance(20)) options += "  command = " + call(g, body) + "\n";
  return options;
}

// A key for a line of its own at the end; none when the keys ran out.
void write_use(ProgramGenerator& g, const std::string& body) {
  const std::optional<std::string> keys = free_keys(g.random(), g.bindings().top_level);
  if (keys) g.bindings().text += *keys + " " + body + "\n";
}

}  // namespace

void write_key_assignments(ProgramGenerator& g) {
  write_key_lines(g, g.bindings().top_level, g.bindings().text, static_cast<int>(g.random().between(1, 5)));
}

void write_key_definition(ProgramGenerator& g) {
  Bindings& bindings = g.bindings();
  // PromptKeys counts as used: the editor takes its table.
  const bool prompt = !bindings.prompt_keys && g.random().chance(20);
  // PromptKeys is written at most once per program and never goes on the unused lists.
  const std::string name = prompt ? "PromptKeys" : g.new_name("Keys");
  BoundKeys keys;
  std::string lines;
  write_key_lines(g, keys, lines, static_cast<int>(g.random().between(1, 4)));
  // The closing end repeats the name half the time.
  bindings.text += "keydef " + name + "\n" + lines + "end" + (g.random().chance(50) ? " " + name : "") + "\n";
  if (prompt) {
    bindings.prompt_keys = true;
    return;
  }
  bindings.key_definitions.push_back(name);
  bindings.unused_key_definitions.push_back(name);
}

void write_menu(ProgramGenerator& g) {
  Bindings& bindings = g.bindings();
  BodyContext body = g.late_body();
  const std::string name = g.new_name("Menu");
  std::string text = "menu " + name + "()\n" + menu_options(g, body);
  bool selectable = false;
  const std::size_t items = g.random().between(1, 5);
  for (std::size_t i = 0; i < items; ++i) write_menu_item(g, body, text, selectable);
  // When every item is skip or divide, an "&ok" item is added so the menu keeps one selectable
  // item.
  if (!selectable) text += "  \"&ok\"\n";
  bindings.text += text + "end" + (g.random().chance(50) ? " " + name : "") + "\n";
  bindings.menus.push_back(name);
  bindings.unused_menus.push_back(name);
}

// MainMenu once, opening the menus so far; later bars are opened by keys.
void write_menu_bar(ProgramGenerator& g) {
  Bindings& bindings = g.bindings();
  // A bar needs at least one menu to open, so one is written first when none exists yet.
  if (bindings.menus.empty()) write_menu(g);
  // The first bar is MainMenu; later bars get new names and go on the unused list, so that a key
  // opens them.
  const std::string name = bindings.main_menu ? g.new_name("Bar") : "MainMenu";
  std::string text = "menubar " + name + "()\n";
  if (g.random().chance(20)) text += "  history\n";
  std::vector<std::string> opened = bindings.menus;
  // At most the first six menus are opened, in the order they were declared.
  if (opened.size() > 6) opened.resize(6);
  for (const std::string& menu : opened) {
    use(bindings.unused_menus, menu);
    std::string label = letters(g.random(), 1, 8);
    label.insert(g.random().below(label.size()), "&");
    // Sometimes a help text follows, after an empty flags field.
    text += "  \"" + label + "\", " + menu + "()" + (g.random().chance(20) ? ", , \"" + letters(g.random(), 1, 10) + "\"" : "") + "\n";
  }
  bindings.text += text + "end\n";
  if (bindings.main_menu) bindings.unused_menus.push_back(name);
  bindings.main_menu = true;
}

void finish_bindings(ProgramGenerator& g) {
  Bindings& bindings = g.bindings();
  // Each leftover gets a top-level key line; once free_keys runs out of keys, the rest are left
  // without one.
  for (const std::string& definition : std::vector<std::string>(bindings.unused_key_definitions))
    write_use(g, "Enable(" + definition + ")");
  for (const std::string& menu : std::vector<std::string>(bindings.unused_menus)) write_use(g, menu + "()");
}

}  // namespace generator
