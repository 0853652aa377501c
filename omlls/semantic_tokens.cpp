/*
 * Produces the semantic tokens of a file: each word outside comments and string literals is
 * classed by looking it up among the locals of the declaration body around its line, then among
 * the check's globals, then among keywords and the vocabulary's built-ins. The token types and
 * modifier bits must keep the order of semantic_token_legend, since the client reads them by
 * index. Tokens are emitted in the protocol's relative encoding, five integers each.
 */
#include "omlls/semantic_tokens.h"

#include "omlls/outline.h"
#include "omlls/text_document.h"
#include "source/keyword_table.h"
#include "vocabulary/command_table.h"
#include "vocabulary/editor_variables.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/named_constants.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

namespace omlls {
namespace {

using nlohmann::json;

// The values are indexes into the tokenTypes list of semantic_token_legend and must follow its
// order.
enum TokenType { keyword = 0, function = 1, variable = 2, parameter = 3, enum_member = 4 };
namespace modifier {
// Bit flags, one per entry of tokenModifiers, in the same order.
constexpr int readonly = 1;
constexpr int default_library = 2;
}  // namespace modifier

struct Class {
  int type;
  int modifiers;
};

std::string lower(std::string_view word) {
  std::string text;
  for (char c : word) text += vocabulary::to_lower(c);
  return text;
}

bool is_word_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::optional<Class> class_of_declared(const driver::DeclaredName& name, bool in_head) {
  // Only procedures and variables get a class; for a global of any other kind the word falls back
  // to the built-in lookup.
  if (name.kind == symbols::Kind::procedure) return Class{function, 0};
  if (name.kind != symbols::Kind::variable) return std::nullopt;
  bool constant = (name.flags & symbols::flag::constant) != 0;
  // A variable declared on a body's head line is a parameter; a constant adds readonly.
  return Class{in_head ? parameter : variable, constant ? modifier::readonly : 0};
}

// "_Over_Write_": a named constant, the underscores inside left out.
bool is_named_constant(std::string_view word) {
  if (word.size() < 3 || word.front() != '_' || word.back() != '_') return false;
  std::string name;
  for (char c : word.substr(1, word.size() - 2))
    if (c != '_') name += c;
  return vocabulary::named_constant_value(name).has_value();
}

std::optional<Class> class_of_builtin(std::string_view word, bool internal_mode) {
  // Keywords come before commands, commands before editor variables, editor variables before named
  // constants.
  if (source::is_keyword(word)) return Class{keyword, 0};
  if (vocabulary::find_command(word, internal_mode)) return Class{function, modifier::default_library};
  if (vocabulary::find_editor_variable(word, internal_mode)) return Class{variable, modifier::default_library};
  if (is_named_constant(word)) return Class{enum_member, modifier::readonly | modifier::default_library};
  return std::nullopt;
}

}  // namespace

json semantic_token_legend() {
  return {{"tokenTypes", {"keyword", "function", "variable", "parameter", "enumMember"}},
          {"tokenModifiers", {"readonly", "defaultLibrary"}}};
}

json semantic_tokens(std::string_view text, const driver::CheckResult& result, int file_number, bool internal_mode) {
  std::map<std::string, Class> globals;
  for (const driver::DeclaredName& name : result.globals)
    if (name.position.line > 0)
      if (auto found = class_of_declared(name, false)) globals.emplace(lower(name.name), *found);
  std::string code = without_comments(text);
  std::vector<Block> blocks = blocks_of(text);
  json data = json::array();
  int last_line = 0;
  int last_start = 0;
  int line_count = static_cast<int>(std::count(code.begin(), code.end(), '\n')) + 1;
  for (int line = 0; line < line_count; ++line) {
    std::map<std::string, Class> locals;
    // Locals are rebuilt for each line from the innermost declaration block around it, so a name
    // declared in one body does not colour words in another.
    if (const Block* body = declaration_at(blocks, line))
      for (const driver::DeclaredName& local : result.locals) {
        int at = local.position.line - 1;
        if (local.position.file == file_number && at >= body->first_line && at <= body->last_line)
          if (auto found = class_of_declared(local, at == body->first_line)) locals.emplace(lower(local.name), *found);
      }
    std::string_view line_text = line_of(code, line);
    StringTracker strings;
    for (std::size_t i = 0; i < line_text.size();) {
      // The tracker sees every character, so words inside a literal are skipped; a new tracker for
      // each line means an unclosed quote ends with its line.
      if (strings.takes(line_text[i]) || !is_word_character(line_text[i])) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < line_text.size() && is_word_character(line_text[end])) ++end;
      std::string_view word = line_text.substr(i, end - i);
      std::optional<Class> found;
      // A word beginning with a digit gets no token, and its whole run of word characters is
      // skipped.
      if (!(word[0] >= '0' && word[0] <= '9')) {
        std::string key = lower(word);
        // Locals shadow globals and both shadow built-ins, so a local named like a command is
        // shown as a variable.
        if (auto local = locals.find(key); local != locals.end()) found = local->second;
        else if (auto global = globals.find(key); global != globals.end()) found = global->second;
        else found = class_of_builtin(word, internal_mode);
      }
      if (found) {
        int start = utf16_units(line_text, i);
        int length = utf16_units(line_text, end) - start;
        data.insert(data.end(), {line - last_line, line == last_line ? start - last_start : start, length, found->type,
                                 found->modifiers});
        last_line = line;
        last_start = start;
      }
      i = end;
    }
  }
  return {{"data", data}};
}

}  // namespace omlls
