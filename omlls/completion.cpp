/*
 * Builds Language Server Protocol completion lists for the text before the cursor, and finds the
 * call still open at the cursor together with its declared parameters. completion_items chooses
 * among include file names after a quote, key names inside an open "<", or names in scope followed
 * by the built-in vocabulary. Every candidate passes through Items, which keeps only labels
 * starting with the typed prefix in any letter case and drops later labels that differ from an
 * earlier one only in case. open_call and declared_parameters work on plain text alone.
 */
#include "omlls/completion.h"

#include "files/file_names.h"
#include "omlls/hover.h"
#include "omlls/outline.h"
#include "omlls/text_document.h"
#include "platform/filesystem.h"
#include "source/keyword_table.h"
#include "vocabulary/command_table.h"
#include "vocabulary/editor_variables.h"
#include "vocabulary/key_codes.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/named_constants.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace omlls {
namespace {

using nlohmann::json;

namespace item_kind {
// These are the protocol's CompletionItemKind numbers: Function 3, Variable 6, Keyword 14, File
// 17, Folder 19, EnumMember 20, Constant 21.
constexpr int function = 3;
constexpr int variable = 6;
constexpr int keyword = 14;
constexpr int file = 17;
constexpr int folder = 19;
constexpr int enum_member = 20;
constexpr int constant = 21;
}  // namespace item_kind

// Compares letters case-insensitively; an empty prefix matches every label.
bool begins_with(std::string_view word, std::string_view prefix) {
  if (prefix.size() > word.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (vocabulary::to_lower(word[i]) != vocabulary::to_lower(prefix[i])) return false;
  return true;
}

class Items {
 public:
  explicit Items(std::string prefix) : prefix_(std::move(prefix)) {}
  void add(std::string_view label, int kind, std::string detail) {
    if (!begins_with(label, prefix_)) return;
    std::string lower;
    for (char c : label) lower += vocabulary::to_lower(c);
    // Since names in scope are added before the vocabulary, a local or global hides a built-in
    // spelled the same in any case.
    if (!seen_.insert(lower).second) return;
    items_.push_back({{"label", std::string(label)}, {"kind", kind}, {"detail", std::move(detail)}});
  }
  json take() { return std::move(items_); }

 private:
  std::string prefix_;
  std::set<std::string> seen_;
  json items_ = json::array();
};

// The name-like characters right before the cursor.
std::string typed_word(std::string_view before) {
  // Walks back over letters, digits and underscores: "x = my_va" gives "my_va", and a blank before
  // the cursor gives an empty word, which lets every label through.
  std::size_t start = before.size();
  while (start > 0 && (std::isalnum(static_cast<unsigned char>(before[start - 1])) || before[start - 1] == '_')) --start;
  return std::string(before.substr(start));
}

int kind_of(const driver::DeclaredName& name) {
  if (name.kind == symbols::Kind::procedure) return item_kind::function;
  return name.flags & symbols::flag::constant ? item_kind::constant : item_kind::variable;
}

void add_names_in_scope(Items& items, const CompletionPlace& place) {
  if (!place.checked) return;
  std::vector<Block> blocks = blocks_of(place.text);
  if (const Block* body = declaration_at(blocks, place.line))
    for (const driver::DeclaredName& local : place.checked->locals) {
      // Positions count lines from 1, blocks from 0, hence the subtraction.
      int line = local.position.line - 1;
      if (local.position.file == place.file_number && line >= body->first_line && line <= body->last_line)
        items.add(local.name, kind_of(local), type_name(local.type));
    }
  for (const driver::DeclaredName& global : place.checked->globals)
    if (global.position.line > 0) items.add(global.name, kind_of(global), type_name(global.type));
}

// Internal commands and editor variables are offered only in internal mode.
void add_vocabulary(Items& items, bool internal_mode) {
  for (const source::KeywordRow& row : source::keyword_rows()) items.add(row.name, item_kind::keyword, "keyword");
  for (const vocabulary::CommandRow& row : vocabulary::command_rows())
    if (!row.internal || internal_mode) items.add(row.name, item_kind::function, "built-in command");
  for (const vocabulary::EditorVariable& variable : vocabulary::editor_variable_rows())
    if (!variable.internal || internal_mode) items.add(variable.name, item_kind::variable, "editor variable");
  for (const vocabulary::NamedConstant& constant : vocabulary::named_constant_rows()) {
    // Named constants are offered upper-cased between underscores: a constant "red" of value 4
    // becomes "_RED_" with detail "named constant 4".
    std::string name = "_";
    for (char c : constant.name) name += vocabulary::to_upper(c);
    items.add(name + "_", item_kind::enum_member, "named constant " + std::to_string(constant.value));
  }
}

// The files and folders of the include name's folder.
json include_names(const CompletionPlace& place, std::string_view typed) {
  std::string written(typed);
  // The typed text is split where platform::name_start puts the name: the part before it is the
  // folder to search, the rest is the prefix; a relative folder is searched below place.folder.
  std::size_t name_start = platform::name_start(written);
  std::string folder = written.substr(0, name_start);
  Items items(written.substr(name_start));
  std::string searched = platform::is_relative_path(folder) ? place.folder + folder : folder;
  for (const platform::DirectoryEntry& entry : platform::search_directory(searched + "*")) {
    if (entry.is_hidden || entry.is_system) continue;
    items.add(entry.name, entry.is_directory ? item_kind::folder : item_kind::file, entry.is_directory ? "folder" : "file");
  }
  return items.take();
}

// The "<" of a key name still open before the cursor, and what follows it.
std::optional<std::string_view> open_key_name(std::string_view before) {
  // Only the last "<" counts, and only when no ">" follows it; the prefix is the text after the
  // last blank inside, so "<Ctrl F" gives "F".
  std::size_t open = before.rfind('<');
  if (open == std::string_view::npos || before.find('>', open) != std::string_view::npos) return std::nullopt;
  std::string_view typed = before.substr(open + 1);
  std::size_t blank = typed.find_last_of(' ');
  return blank == std::string_view::npos ? typed : typed.substr(blank + 1);
}

}  // namespace

json completion_items(const CompletionPlace& place) {
  std::string_view line = line_of(place.text, place.line);
  // A cursor byte past the line's end is clamped to the whole line.
  std::string_view before = line.substr(0, std::min(place.byte, line.size()));
  std::size_t first = before.find_first_not_of(" \t");
  if (first != std::string_view::npos && before.substr(first, 8) == "#include") {
    std::size_t quote = before.find('"');
    // On an include line nothing is offered until a double quote has been typed.
    if (quote == std::string_view::npos) return json::array();
    return include_names(place, before.substr(quote + 1));
  }
  // When code_part drops anything from the text before the cursor, no completion is offered.
  if (std::string_view code = code_part(before); code.size() < before.size()) return json::array();
  if (auto key = open_key_name(before)) {
    Items items{std::string(*key)};
    for (const vocabulary::KeyName& key_name : vocabulary::key_names()) items.add(key_name.name, item_kind::enum_member, "key");
    return items.take();
  }
  Items items(typed_word(before));
  add_names_in_scope(items, place);
  add_vocabulary(items, place.internal_mode);
  return items.take();
}

std::optional<OpenCall> open_call(std::string_view before) {
  std::vector<int> commas;  // per open "(": the commas at its level
  std::vector<std::size_t> opens;
  StringTracker strings;
  // Characters that StringTracker takes are skipped, so brackets and commas inside strings are
  // ignored; a ")" with nothing open is ignored too.
  for (std::size_t i = 0; i < before.size(); ++i) {
    char c = before[i];
    if (strings.takes(c)) continue;
    if (c == '(') {
      opens.push_back(i);
      commas.push_back(0);
    } else if (c == ')' && !opens.empty()) {
      opens.pop_back();
      commas.pop_back();
    } else if (c == ',' && !commas.empty()) {
      ++commas.back();
    }
  }
  // Traced on "f(a, g(b), c": g's bracket closes and is dropped, two commas stand at f's level,
  // giving OpenCall{"f", 2}.
  if (opens.empty()) return std::nullopt;
  std::string name = typed_word(before.substr(0, opens.back()));
  // A blank between name and bracket, as in "f (x", leaves no word, and so no call.
  if (name.empty()) return std::nullopt;
  return OpenCall{name, commas.back()};
}

std::vector<std::string> declared_parameters(std::string_view head_line) {
  std::vector<std::string> parameters;
  std::size_t open = head_line.find('(');
  // The ")" is searched from the "(" on, so a ")" before it is not taken.
  std::size_t close = head_line.find(')', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) return parameters;
  std::string_view inside = head_line.substr(open + 1, close - open - 1);
  while (!inside.empty()) {
    std::size_t comma = inside.find(',');
    std::string_view part = inside.substr(0, comma);
    std::size_t first = part.find_first_not_of(" \t");
    std::size_t last = part.find_last_not_of(" \t");
    // Parts are trimmed of blanks and tabs, and empty parts are dropped: "p(int a, , str b)" gives
    // "int a" and "str b".
    if (first != std::string_view::npos) parameters.emplace_back(part.substr(first, last - first + 1));
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  return parameters;
}

}  // namespace omlls
