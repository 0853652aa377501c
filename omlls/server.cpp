/*
 * Serves the language protocol over JSON-RPC messages. `handle` parses one body or batch, and
 * `handle_message` splits notifications, which go to `notice`, from requests, which go to
 * `answer`. `answer` dispatches on the method name, and every failure becomes an error response.
 * Open texts live in `open_` and are mirrored into `memory_`, so checks read the editor's text
 * rather than the disk. Opening, changing or saving a file adds the main sources that use it to
 * `pending_`. `publish_pending` then re-checks those sources and sends only the diagnostic lists
 * that differ from `shown_`. Position requests go through `cursor_of` and `checked_containing`,
 * and resolve names against the stored check that read the file.
 */
#include "omlls/server.h"

#include "files/file_names.h"
#include "files/source_provider.h"
#include "omlls/completion.h"
#include "omlls/hover.h"
#include "omlls/outline.h"
#include "omlls/semantic_tokens.h"
#include "omlls/text_document.h"
#include "platform/filesystem.h"
#include "source/keyword_table.h"
#include "vocabulary/key_codes.h"
#include "vocabulary/name_order.h"

#include <cctype>
#include <cstdio>


namespace omlls {
namespace {

// Thrown while a message is handled and caught in `handle_message`, where its code and message
// become the error response; for a notification it is dropped.
struct ProtocolError {
  int code;
  std::string message;
};

// The id is null when the request's own id cannot be known, as for unparsable JSON or a malformed
// message.
json error_response(const json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

// `from` and `to` are byte offsets into `line_text`; `utf16_units` turns each into the character
// position the protocol gets, and both ends lie on the same line.
json range_on(std::string_view line_text, int line, std::size_t from, std::size_t to) {
  return {{"start", position(line, utf16_units(line_text, from))}, {"end", position(line, utf16_units(line_text, to))}};
}

// Returns a reference into `params`, so the result is valid only while `params` lives; a
// non-object `params` counts as missing every member.
const json& required(const json& params, const char* name) {
  if (!params.is_object() || !params.contains(name)) throw ProtocolError{error_code::invalid_params, std::string("missing ") + name};
  return params.at(name);
}

// A missing `textDocument` or `uri` and a non-string `uri` all end as `invalid_params`.
std::string document_path(const json& params) {
  const json& uri = required(required(params, "textDocument"), "uri");
  if (!uri.is_string()) throw ProtocolError{error_code::invalid_params, "uri is no string"};
  return path_of_uri(uri.get<std::string>());
}

// Sources compiled on their own; other files (includes) are checked
// through the sources that include them.
bool is_main_source(const std::string& path) {
  // Only these three extensions, compared with `same_name`, make a file that is checked on its
  // own; an include is re-checked only through `mark_users_of` of the sources that read it.
  std::string extension = files::extension_of(path);
  for (const char* main : {".s", ".si", ".ui"})
    if (vocabulary::same_name(extension, main)) return true;
  return false;
}

// The protocol's severity numbers are 1 error, 2 warning and 3 information; a note maps to
// information, and any severity not listed here is sent as an error.
int severity_of(diagnostics::Severity severity) {
  switch (severity) {
    case diagnostics::Severity::note: return 3;
    case diagnostics::Severity::warning: return 2;
    default: return 1;
  }
}

// A file's text as it stands on disk, up to a size no source reaches;
// empty when it cannot be read. Only an ordinary file is read: a device or
// a pipe (the server's own standard input among them) would never end or
// would steal what the editor sends.
std::string read_file(const std::string& path) {
  // 64 << 20 is 67,108,864 bytes; the size is tested before each read, so the text can pass this
  // by up to one buffer of 65,536 bytes.
  constexpr std::size_t most = std::size_t{64} << 20;
  std::string text;
  if (!platform::is_ordinary_file(path)) return text;
  platform::FileHandle file = platform::open_file(path, platform::OpenMode::read);
  if (file == platform::no_file_handle) return text;
  char buffer[65536];
  // A read count of zero or less ends the loop, and whatever was read before it is kept and
  // returned.
  for (long count; text.size() < most && (count = platform::read_file(file, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(count));
  platform::close_file(file);
  return text;
}

// A key name between "<" and ">" around the byte: its code as the
// compiled macro holds it.
std::optional<std::string> describe_key(std::string_view line, std::size_t byte) {
  // `open` is the last `<` at or before `byte` and `close` the first `>` at or after it. A `>`
  // between them means the byte is not inside one key name. For example, in `<a> x <b>` with the
  // byte on `x`, `open` is 0 and `close` is 8, but a `>` sits at 2, so no key is described.
  std::size_t open = line.rfind('<', byte);
  std::size_t close = line.find('>', byte);
  if (open == std::string_view::npos || close == std::string_view::npos || line.substr(open, close - open).find('>') != std::string_view::npos)
    return std::nullopt;
  std::string_view written = line.substr(open + 1, close - open - 1);
  vocabulary::ParsedKey key = vocabulary::parse_key_text(written);
  if (key.status & vocabulary::key_status::invalid) return std::nullopt;
  char code[8];
  // Four upper-case hex digits after `0x`, e.g. code 13 gives `0x000D`; the buffer holds those six
  // characters and the terminator.
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(key.code));
  // Markdown: the key as written, in a fenced block tagged `oml`, followed by its code.
  return "```oml\n<" + std::string(written) + ">\n```\nkey, code " + code;
}

// Non-empty, no leading digit, only letters, digits and underscores: `_x1` passes, while `1x` and
// `a-b` do not.
bool is_identifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

json location(const std::string& path, const json& range) { return {{"uri", uri_of_path(path)}, {"range", range}}; }

// Accepts integers from 0 to 1 << 30 (1,073,741,824), so `get<int>` cannot overflow; a fraction
// such as 3.5 or a negative value is `invalid_params`.
int position_integer(const json& position, const char* name) {
  const json& value = required(position, name);
  if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1 << 30)
    throw ProtocolError{error_code::invalid_params, std::string("bad ") + name};
  return value.get<int>();
}

}  // namespace

// The third argument turns parse exceptions off, so bad JSON yields a discarded value instead of
// throwing. In a batch, the responses of all elements are joined in order. A batch made only of
// notifications therefore returns nothing.
std::vector<json> Server::handle(const std::string& body) {
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) return {error_response(nullptr, error_code::parse_error, "Parse error")};
  if (message.is_array()) {
    // A batch: every element answered in turn.
    if (message.empty()) return {error_response(nullptr, error_code::invalid_request, "Empty batch")};
    std::vector<json> out;
    for (const json& element : message) {
      std::vector<json> more = handle_message(element);
      out.insert(out.end(), more.begin(), more.end());
    }
    return out;
  }
  return handle_message(message);
}

std::vector<json> Server::handle_message(const json& message) {
  if (!message.is_object() || !message.contains("method") || !message["method"].is_string()) {
    // A response from the client (to a request this server never sends) is
    // dropped; anything else is no request.
    if (message.is_object() && message.contains("id") && (message.contains("result") || message.contains("error")))
      return {};
    // The id is echoed even when its type would be rejected further on, so the client can match
    // the error to its message.
    json id = message.is_object() && message.contains("id") ? message["id"] : json(nullptr);
    return {error_response(id, error_code::invalid_request, "Invalid request")};
  }
  const std::string method = message["method"];
  // Missing params become an empty object, so `required` reports the absent member as
  // `invalid_params`.
  const json params = message.contains("params") ? message["params"] : json::object();
  // Any `id` member, even a null one, makes a request; a null id then fails the type test below.
  const bool is_request = message.contains("id");
  // Only string and integer ids are accepted; an id such as 1.5 or null is answered with
  // `invalid_request` and a null id.
  if (is_request && !message["id"].is_string() && !message["id"].is_number_integer())
    return {error_response(nullptr, error_code::invalid_request, "Invalid id")};
  try {
    // A notification is never answered, and each catch below also returns nothing for it.
    if (!is_request) {
      notice(method, params);
      return {};
    }
    const json id = message["id"];
    // `cancelled_` holds the `dump` of ids passed to `cancel`, so the string "7" and the integer 7
    // are distinct keys. `erase` returns the count removed, so a cancelled id is refused once and
    // then forgotten.
    if (cancelled_.erase(id.dump())) return {error_response(id, error_code::request_cancelled, "Request cancelled")};
    // A question about the text is answered from its latest check.
    std::vector<json> out = initialized_ && !shutdown_ && method.starts_with("textDocument/") ? publish_pending()
                                                                                             : std::vector<json>{};
    // The pending diagnostics go out ahead of the response; `workspace/symbol` does not start with
    // `textDocument/`, so it uses the stored checks without re-checking them.
    out.push_back({{"jsonrpc", "2.0"}, {"id", id}, {"result", answer(method, params)}});
    return out;
  } catch (const ProtocolError& error) {
    if (!is_request) return {};
    return {error_response(message["id"], error.code, error.message)};
  } catch (const json::exception& error) {
    if (!is_request) return {};
    return {error_response(message["id"], error_code::invalid_params, error.what())};
  } catch (const std::exception& error) {
    // A fault of the server's own: the request fails, the server goes on.
    if (!is_request) return {};
    return {error_response(message["id"], error_code::internal_error, error.what())};
  }
}

// `initialize` is accepted once, and every other request before it fails with
// `server_not_initialized`. After `shutdown`, every request, including a second `shutdown`, fails
// with `invalid_request`.
json Server::answer(const std::string& method, const json& params) {
  if (method == "initialize") {
    if (initialized_) throw ProtocolError{error_code::invalid_request, "initialize was sent before"};
    initialized_ = true;
    // Sync kind 2 is incremental, which is why `change_document` applies ranged edits; saves carry
    // no text because `didSave` only marks users for a re-check.
    return {{"capabilities",
             {{"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"definitionProvider", true},
              {"documentSymbolProvider", true},
              {"workspaceSymbolProvider", true},
              {"completionProvider", {{"triggerCharacters", {"<", "\"", "/"}}}},
              {"signatureHelpProvider", {{"triggerCharacters", {"(", ","}}}},
              {"foldingRangeProvider", true},
              {"referencesProvider", true},
              {"renameProvider", {{"prepareProvider", true}}},
              {"semanticTokensProvider", {{"legend", semantic_token_legend()}, {"full", true}}}}},
            {"serverInfo", {{"name", "omlls"}}}};
  }
  if (!initialized_) throw ProtocolError{error_code::server_not_initialized, "Server not initialized"};
  if (shutdown_) throw ProtocolError{error_code::invalid_request, "Server is shutting down"};
  if (method == "shutdown") {
    shutdown_ = true;
    // The protocol's result for `shutdown` is null; from here on `exit_code` gives 0.
    return nullptr;
  }
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/definition") return definition(params);
  if (method == "textDocument/documentSymbol") return document_symbols(params);
  if (method == "workspace/symbol") return workspace_symbols(params);
  if (method == "textDocument/completion") return completion(params);
  if (method == "textDocument/signatureHelp") return signature_help(params);
  if (method == "textDocument/foldingRange") return folding(params);
  if (method == "textDocument/references") return references(params);
  if (method == "textDocument/prepareRename") return prepare_rename(params);
  if (method == "textDocument/rename") return rename(params);
  if (method == "textDocument/semanticTokens/full") return tokens(params);
  throw ProtocolError{error_code::method_not_found, "Method not found: " + method};
}

// `exit` is honoured at any time, even before initialize, and `exit_code` stays 1 unless
// `shutdown` came first. Cancellations known ahead of time arrive through `cancel` instead.
// Document notifications before initialize or after shutdown, and unknown methods, are ignored.
void Server::notice(const std::string& method, const json& params) {
  if (method == "exit") {
    exit_requested_ = true;
    return;
  }
  if (method == "$/cancelRequest") {
    // The request was answered already: nothing is left to cancel.
    return;
  }
  if (!initialized_ || shutdown_) return;
  if (method == "textDocument/didOpen") open_document(params);
  if (method == "textDocument/didChange") change_document(params);
  if (method == "textDocument/didClose") close_document(params);
  // Saving re-marks the file's users, which matters for an include that is not open and whose text
  // is read from disk.
  if (method == "textDocument/didSave") mark_users_of(document_path(params));
}

// Replaces any earlier text for the path. A non-string text throws a JSON type error, which is
// dropped silently because this is a notification.
void Server::open_document(const json& params) {
  std::string path = document_path(params);
  const json& text = required(required(params, "textDocument"), "text");
  open_[path] = text.get<std::string>();
  memory_.set(path, open_[path]);
  mark_users_of(path);
}

// Changes to a path that was never opened are ignored. Each change applies to the text the
// previous one left, as incremental sync requires, and a change without a range replaces the whole
// text. A reversed range is swapped before the replacement.
void Server::change_document(const json& params) {
  std::string path = document_path(params);
  auto found = open_.find(path);
  if (found == open_.end()) return;
  std::string& text = found->second;
  for (const json& change : required(params, "contentChanges")) {
    const std::string& replacement = required(change, "text").get_ref<const std::string&>();
    if (!change.contains("range")) {
      text = replacement;
      continue;
    }
    const json& range = change["range"];
    std::size_t from = offset_of(text, position_integer(required(range, "start"), "line"),
                                 position_integer(range["start"], "character"));
    std::size_t to = offset_of(text, position_integer(required(range, "end"), "line"),
                               position_integer(range["end"], "character"));
    if (to < from) std::swap(from, to);
    text.replace(from, to - from, replacement);
  }
  // `memory_` and the marking are updated once, after all changes are applied.
  memory_.set(path, text);
  mark_users_of(path);
}

// After removal, `text_of` and the checks fall back to the disk copy of the file.
void Server::close_document(const json& params) {
  std::string path = document_path(params);
  open_.erase(path);
  memory_.remove(path);
  if (checked_.erase(path)) {
    // Its diagnostics go with it; the includes it alone used are cleared by
    // the next publication.
    pending_.insert(path);
  }
}

// A source is checked again when it changes, and when an include it read
// changes.
void Server::mark_users_of(const std::string& path) {
  // A main source is queued only while open. Any main whose last check read this path is queued as
  // well; the paths are matched by exact string equality with the stored full paths.
  if (is_main_source(path) && open_.count(path)) pending_.insert(path);
  for (const auto& [main, checked] : checked_)
    for (const std::string& used : checked.paths)
      if (used == path) pending_.insert(main);
}

// Changes the process's current directory, which is shared by every later check and by relative
// path resolution.
Server::Checked Server::check(const std::string& path) {
  // Include names without a folder are taken from the source's own folder,
  // as when omlc is run there.
  platform::set_current_directory(files::directory_part(path));
  // Handing `memory_` to the check makes it read open texts instead of their disk copies.
  Checked checked{driver::check_source(path, {}, &memory_), {}};
  // `paths` keeps the order of `source_files`, so a record's file number indexes it, and index 0
  // is the main source.
  for (const std::string& name : checked.result.source_files) checked.paths.push_back(platform::full_path(name));
  return checked;
}

// Returns a copy; the open text wins over the disk, and an unreadable file gives an empty string.
std::string Server::text_of(const std::string& path) const {
  auto found = open_.find(path);
  return found != open_.end() ? found->second : read_file(path);
}

// Each record goes on its own file at its place, and when that is an
// include, also on the main source at the "#include" line that leads to it.
std::map<std::string, std::vector<json>> Server::diagnostics_by_path(const Checked& checked) {
  // `texts` caches each file's text, so `place` reads a file once per call.
  std::map<std::string, std::vector<json>> by_path;
  std::map<std::string, std::string> texts;
  // Lines and columns arrive 1-based. A line of 0 or less goes to index 0, and a column past the
  // line's end is clamped to it. If the byte starts a word, the range covers that word; otherwise
  // it covers one byte, and a column of 0 or less covers the whole line. For example, column 3 on
  // `  foo = 1`, where `word_at` reports `foo` at byte 2, gives bytes 2 to 5.
  auto place = [&](const std::string& path, int line, int column) {
    if (!texts.count(path)) texts[path] = text_of(path);
    int line_index = std::max(line - 1, 0);
    std::string_view text = line_of(texts[path], line_index);
    std::size_t byte = column > 0 ? std::min<std::size_t>(static_cast<std::size_t>(column - 1), text.size()) : 0;
    Word word = word_at(text, byte);
    std::size_t end = word.text.empty() || word.start != byte ? std::min(byte + 1, text.size()) : byte + word.text.size();
    if (column <= 0) end = text.size();
    return range_on(text, line_index, byte, end);
  };
  for (const diagnostics::Diagnostic& record : checked.result.records) {
    int file = record.position.file;
    // A file number outside the check's files is attributed to the main source.
    if (file < 0 || file >= static_cast<int>(checked.paths.size())) file = 0;
    // With no file paths, no record can be placed, so the loop ends.
    if (checked.paths.empty()) break;
    json diagnostic = {{"range", place(checked.paths[file], record.position.line, record.position.column)},
                       {"severity", severity_of(record.severity)},
                       {"code", record.number},
                       {"source", "omlc"},
                       {"message", record.text}};
    by_path[checked.paths[file]].push_back(diagnostic);
    // A copy is made only for a record in an include whose chain's last position lies in the main
    // source, i.e. at the main source's own `#include` line.
    if (file == 0 || record.include_chain.empty()) continue;
    const diagnostics::SourcePosition& include = record.include_chain.back();
    if (include.file != 0) continue;
    json at_include = diagnostic;
    // The copy spans the whole `#include` line, and its related information points back to the
    // record's place inside the include.
    std::string line_text(line_of(text_of(checked.paths[0]), include.line - 1));
    at_include["range"] = range_on(line_text, include.line - 1, 0, line_text.size());
    at_include["relatedInformation"] = json::array(
        {{{"location", {{"uri", uri_of_path(checked.paths[file])}, {"range", diagnostic["range"]}}},
          {"message", "in the included file"}}});
    by_path[checked.paths[0]].push_back(at_include);
  }
  return by_path;
}

// Only pending paths that are still open main sources are re-checked. A closed path is kept in
// `pending_` only so that this call does not return early, and so its stale lists get cleared.
// Lists for an include read by several mains are concatenated.
std::vector<json> Server::publish_pending() {
  if (pending_.empty()) return {};
  for (const std::string& path : pending_)
    if (open_.count(path) && is_main_source(path)) checked_[path] = check(path);
  pending_.clear();
  std::map<std::string, std::vector<json>> now;
  for (const auto& [main, checked] : checked_) {
    now[main];  // a source without diagnostics is cleared
    for (auto& [path, list] : diagnostics_by_path(checked)) now[path].insert(now[path].end(), list.begin(), list.end());
  }
  // A path shown before but absent now is given an empty list, which tells the client to clear it.
  for (const auto& [path, list] : shown_)
    if (!now.count(path)) now[path];
  std::vector<json> out;
  for (const auto& [path, list] : now) {
    // An unchanged list is not sent again.
    if (shown_.count(path) && shown_[path] == list) continue;
    out.push_back({{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", {{"uri", uri_of_path(path)}, {"diagnostics", list}}}});
  }
  shown_ = now;
  // Paths with empty lists are dropped from `shown_`, so only paths that still have diagnostics
  // are remembered for the next comparison.
  for (auto it = shown_.begin(); it != shown_.end();) it = it->second.empty() ? shown_.erase(it) : std::next(it);
  return out;
}

// The character position is converted to a byte of the line by `bytes_of_units`; both line and
// character must pass `position_integer`. A `.si` extension turns internal mode on.
Server::Cursor Server::cursor_of(const json& params) const {
  Cursor at;
  at.path = document_path(params);
  const json& position = required(params, "position");
  at.text = text_of(at.path);
  at.line = position_integer(position, "line");
  at.line_text = line_of(at.text, at.line);
  at.byte = bytes_of_units(at.line_text, position_integer(position, "character"));
  at.word = word_at(at.line_text, at.byte);
  at.internal_mode = vocabulary::same_name(files::extension_of(at.path), ".si");
  return at;
}

// `checked_` is ordered by main path, so a file read by several mains gets the check of the
// lexicographically first one.
const Server::Checked* Server::checked_containing(const std::string& path) const {
  for (const auto& [main, checked] : checked_)
    for (const std::string& used : checked.paths)
      if (used == path) return &checked;
  return nullptr;
}

// Lookups run in order: the check's declaration, then a key name around the word, then a built-in;
// the first that describes the word wins.
json Server::hover(const json& params) {
  Cursor at = cursor_of(params);
  const Word& word = at.word;
  if (word.text.empty()) return nullptr;
  std::optional<std::string> shown;
  if (const Checked* checked = checked_containing(at.path))
    if (const driver::DeclaredName* name = declaration_of(*checked, at))
      shown = describe_declaration(*name, text_of(checked->paths.at(name->position.file)));
  if (!shown) shown = describe_key(at.line_text, word.start);
  if (!shown) shown = describe_builtin(word.text, at.internal_mode);
  if (!shown) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", *shown}}},
          {"range", range_on(at.line_text, at.line, word.start, word.start + word.text.size())}};
}

// On an `#include` line, the first quoted name is the target; no quote, or an unclosed one, gives
// null. A relative name is taken from the source's folder, and the target range is the start of
// the file.
json Server::definition(const json& params) {
  Cursor at = cursor_of(params);
  std::string_view line_text = at.line_text;
  // An "#include" line leads to the file it names.
  std::size_t first = line_text.find_first_not_of(" \t");
  if (first != std::string_view::npos && line_text.substr(first, 8) == "#include") {
    std::size_t open = line_text.find('"');
    std::size_t close = open == std::string_view::npos ? open : line_text.find('"', open + 1);
    if (close == std::string_view::npos) return nullptr;
    std::string named(line_text.substr(open + 1, close - open - 1));
    if (platform::is_relative_path(named)) named = files::directory_part(at.path) + named;
    return {{"uri", uri_of_path(platform::full_path(named))}, {"range", {{"start", position(0, 0)}, {"end", position(0, 0)}}}};
  }
  const Checked* checked = checked_containing(at.path);
  if (at.word.text.empty() || !checked) return nullptr;
  const driver::DeclaredName* name = declaration_of(*checked, at);
  return name ? location_of(*checked, *name) : json(nullptr);
}

// Locals are searched only when the cursor line lies in a body. They must come from the same file
// number and be declared within that body's lines, whose positions are 1-based. When the path is
// not in the check, `file_number_in` gives -1 and no local matches. Globals with no line (0 or
// less) are skipped, since they have no place to point at.
const driver::DeclaredName* Server::declaration_of(const Checked& checked, const Cursor& at) const {
  if (at.word.text.empty()) return nullptr;
  std::vector<Block> blocks = blocks_of(at.text);
  if (const Block* body = declaration_at(blocks, at.line)) {
    int number = file_number_in(checked, at.path);
    for (const driver::DeclaredName& local : checked.result.locals) {
      int line = local.position.line - 1;
      if (local.position.file == number && line >= body->first_line && line <= body->last_line &&
          vocabulary::same_name(local.name, at.word.text))
        return &local;
    }
  }
  for (const driver::DeclaredName& global : checked.result.globals)
    if (global.position.line > 0 && vocabulary::same_name(global.name, at.word.text)) return &global;
  return nullptr;
}

// Positions are 1-based; a column of 0 or less starts at byte 0, and the range is the name's
// length in bytes.
json Server::location_of(const Checked& checked, const driver::DeclaredName& name) const {
  const std::string& where = checked.paths.at(name.position.file);
  std::string target_text = text_of(where);
  std::string_view target_line = line_of(target_text, name.position.line - 1);
  std::size_t byte = static_cast<std::size_t>(std::max(name.position.column - 1, 0));
  return location(where, range_on(target_line, name.position.line - 1, byte, byte + name.name.size()));
}

int Server::file_number_in(const Checked& checked, const std::string& path) const {
  auto found = std::find(checked.paths.begin(), checked.paths.end(), path);
  return found == checked.paths.end() ? -1 : static_cast<int>(found - checked.paths.begin());
}

// Without a check, an empty result with file number 0 is passed, so only the text itself gives the
// symbols.
json Server::document_symbols(const json& params) {
  std::string path = document_path(params);
  std::string text = text_of(path);
  const Checked* checked = checked_containing(path);
  driver::CheckResult none;
  return omlls::document_symbols(text, checked ? checked->result : none, checked ? file_number_in(*checked, path) : 0);
}

// A non-string query becomes empty, and `find("")` returns 0, so every placed global matches.
// Matching is a substring test on ASCII-lowercased text, so `Draw` finds `drawLine` and `REDRAW`.
json Server::workspace_symbols(const json& params) {
  const json& query = required(params, "query");
  std::string wanted = query.is_string() ? query.get<std::string>() : std::string();
  auto lower = [](std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
  };
  json found = json::array();
  std::set<std::string> listed;
  for (const auto& [main, checked] : checked_) {
    for (const driver::DeclaredName& name : checked.result.globals) {
      if (name.position.line <= 0 || lower(name.name).find(lower(wanted)) == std::string::npos) continue;
      // A global reached through an include shared by several checks is listed once per file and
      // lowercased name; the newline separator keeps the path and the name apart.
      if (!listed.insert(checked.paths.at(name.position.file) + "\n" + lower(name.name)).second) continue;
      found.push_back({{"name", name.name}, {"kind", symbol_kind(name)}, {"location", location_of(checked, name)}});
    }
  }
  return found;
}

json Server::completion(const json& params) {
  Cursor at = cursor_of(params);
  CompletionPlace place;
  place.text = at.text;
  place.line = at.line;
  place.byte = at.byte;
  place.folder = files::directory_part(at.path);
  place.internal_mode = at.internal_mode;
  // Without a check, `checked` and `file_number` keep their defaults, and completion works from
  // the text alone.
  if (const Checked* checked = checked_containing(at.path)) {
    place.checked = &checked->result;
    place.file_number = file_number_in(*checked, at.path);
  }
  return {{"isIncomplete", false}, {"items", completion_items(place)}};
}

// Only the text before the cursor is searched for an open call. The source's own procedure, the
// first matching global with a line, takes precedence over a vocabulary command of the same name.
json Server::signature_help(const json& params) {
  Cursor at = cursor_of(params);
  auto call = open_call(std::string_view(at.line_text).substr(0, at.byte));
  if (!call) return nullptr;
  std::string label;
  std::vector<std::string> parameters;
  const Checked* checked = checked_containing(at.path);
  if (checked)
    for (const driver::DeclaredName& name : checked->result.globals) {
      if (name.kind != symbols::Kind::procedure || name.position.line <= 0 || !vocabulary::same_name(name.name, call->name))
        continue;
      std::string head_text = text_of(checked->paths.at(name.position.file));
      std::string_view head = code_part(line_of(head_text, name.position.line - 1));
      parameters = declared_parameters(head);
      label = name.name + "(";
      break;
    }
  if (label.empty()) {
    const vocabulary::CommandRow* row = vocabulary::find_command(call->name, at.internal_mode);
    if (!row) return nullptr;
    parameters = parameter_labels(*row);
    label = std::string(row->name) + "(";
  }
  json parameter_infos = json::array();
  // Each parameter's label is given as start and end offsets into `label`. For `f` with `x` and
  // `y`: `f(` has size 2, so `x` is [2,3]; `f(x, ` has size 5, so `y` is [5,6]; the full label is
  // `f(x, y)`.
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) label += ", ";
    // Offsets in UTF-16 units of the label, which is ASCII.
    parameter_infos.push_back({{"label", {label.size(), label.size() + parameters[i].size()}}});
    label += parameters[i];
  }
  label += ")";
  // The active parameter is clamped to the last one, so an extra argument still highlights the
  // last; it is 0 when there are none.
  int active = parameters.empty() ? 0 : std::min<int>(call->active_parameter, static_cast<int>(parameters.size()) - 1);
  return {{"signatures", json::array({{{"label", label}, {"parameters", parameter_infos}}})},
          {"activeSignature", 0},
          {"activeParameter", active}};
}

// The same fallback as `document_symbols`: an empty result and file 0 when no check read the file.
json Server::tokens(const json& params) {
  std::string path = document_path(params);
  const Checked* checked = checked_containing(path);
  driver::CheckResult none;
  return semantic_tokens(text_of(path), checked ? checked->result : none, checked ? file_number_in(*checked, path) : 0,
                         vocabulary::same_name(files::extension_of(path), ".si"));
}

// Folding needs only the text, so it works without a check.
json Server::folding(const json& params) { return folding_ranges(text_of(document_path(params))); }

std::map<std::string, std::vector<json>> Server::places_of_name(const std::string& path, int line, const std::string& name) {
  std::map<std::string, std::vector<json>> places;
  // Lines in a body listed in `skipped` are passed over: those bodies declare a local of the same
  // name, which the occurrence there stands for instead. `skipped` holds addresses into `blocks`,
  // so both must come from the same vector, which must stay unchanged while this runs.
  auto add_lines = [&](const std::string& file, int first, int last, const std::vector<Block>& blocks,
                       const std::set<const Block*>& skipped) {
    std::string text = without_comments(text_of(file));
    for (int at = first; at <= last; ++at) {
      const Block* body = declaration_at(blocks, at);
      if (body && skipped.count(body)) continue;
      std::string_view line_text = line_of(text, at);
      for (std::size_t byte : occurrences_in_line(line_text, name))
        places[file].push_back(range_on(line_text, at, byte, byte + name.size()));
    }
  };
  const Checked* checked = checked_containing(path);
  if (!checked) return places;
  // The bodies of each file that declare a local of that name.
  auto bodies_with_local = [&](const Checked& in, const std::string& file, const std::vector<Block>& blocks) {
    std::set<const Block*> bodies;
    int number = file_number_in(in, file);
    for (const driver::DeclaredName& local : in.result.locals)
      if (local.position.file == number && vocabulary::same_name(local.name, name))
        if (const Block* body = declaration_at(blocks, local.position.line - 1)) bodies.insert(body);
    return bodies;
  };
  std::string text = text_of(path);
  std::vector<Block> blocks = blocks_of(text);
  std::set<const Block*> local_here = bodies_with_local(*checked, path, blocks);
  // When the request line lies in a body that declares a local of this name, only that body's
  // lines in this file are searched.
  if (const Block* body = declaration_at(blocks, line); body && local_here.count(body)) {
    add_lines(path, body->first_line, body->last_line, blocks, {});
    return places;
  }
  // Otherwise every file of every check is scanned once; `files` prevents a shared include from
  // being listed twice.
  std::set<std::string> files;
  for (const auto& [main, each] : checked_)
    for (const std::string& file : each.paths)
      if (files.insert(file).second) {
        std::string file_text = text_of(file);
        std::vector<Block> file_blocks = blocks_of(file_text);
        // The newline count is the index of the last line, including a final line with no newline
        // after it.
        int last = static_cast<int>(std::count(file_text.begin(), file_text.end(), '\n'));
        add_lines(file, 0, last, file_blocks, bodies_with_local(each, file, file_blocks));
      }
  return places;
}

// Every occurrence found, the declaration included, is returned; with no word at the cursor, the
// result is empty.
json Server::references(const json& params) {
  Cursor at = cursor_of(params);
  json found = json::array();
  if (at.word.text.empty()) return found;
  for (const auto& [file, ranges] : places_of_name(at.path, at.line, at.word.text))
    for (const json& range : ranges) found.push_back(location(file, range));
  return found;
}

// Keywords and built-ins are refused with an error. The result is null when no check read the
// file, or when neither the globals nor the locals of that check declare the word with a source
// line.
json Server::prepare_rename(const json& params) {
  Cursor at = cursor_of(params);
  const Word& word = at.word;
  if (word.text.empty()) return nullptr;
  if (source::is_keyword(word.text) || describe_builtin(word.text, at.internal_mode))
    throw ProtocolError{error_code::invalid_request, "The built-in name " + word.text + " cannot be renamed"};
  const Checked* checked = checked_containing(at.path);
  if (!checked) return nullptr;
  bool declared = false;
  for (const auto* names : {&checked->result.globals, &checked->result.locals})
    for (const driver::DeclaredName& name : *names)
      declared = declared || (name.position.line > 0 && vocabulary::same_name(name.name, word.text));
  if (!declared) return nullptr;
  return {{"range", range_on(at.line_text, at.line, word.start, word.start + word.text.size())}, {"placeholder", word.text}};
}

// The checks of `prepare_rename` run first. Its range start line and placeholder, the word itself,
// then choose which places are renamed.
json Server::rename(const json& params) {
  json prepared = prepare_rename(params);
  if (prepared.is_null()) return nullptr;
  const json& new_name = required(params, "newName");
  if (!new_name.is_string() || !is_identifier(new_name.get<std::string>()))
    throw ProtocolError{error_code::invalid_params, "The new name is no name"};
  std::string path = document_path(params);
  json changes = json::object();
  for (const auto& [file, ranges] : places_of_name(path, prepared["range"]["start"]["line"], prepared["placeholder"]))
    for (const json& range : ranges) changes[uri_of_path(file)].push_back({{"range", range}, {"newText", new_name}});
  return {{"changes", changes}};
}

}  // namespace omlls
