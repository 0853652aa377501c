#include "omlls/server.h"

#include "files/file_names.h"
#include "files/source_provider.h"
#include "omlls/hover.h"
#include "omlls/text_document.h"
#include "platform/filesystem.h"
#include "vocabulary/name_order.h"


namespace omlls {
namespace {

struct ProtocolError {
  int code;
  std::string message;
};

json error_response(const json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}};
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }

json range_on(std::string_view line_text, int line, std::size_t from, std::size_t to) {
  return {{"start", position(line, utf16_units(line_text, from))}, {"end", position(line, utf16_units(line_text, to))}};
}

const json& required(const json& params, const char* name) {
  if (!params.is_object() || !params.contains(name)) throw ProtocolError{error_code::invalid_params, std::string("missing ") + name};
  return params.at(name);
}

std::string document_path(const json& params) {
  const json& uri = required(required(params, "textDocument"), "uri");
  if (!uri.is_string()) throw ProtocolError{error_code::invalid_params, "uri is no string"};
  return path_of_uri(uri.get<std::string>());
}

// Sources compiled on their own; other files (includes) are checked
// through the sources that include them.
bool is_main_source(const std::string& path) {
  std::string extension = files::extension_of(path);
  for (const char* main : {".s", ".si", ".ui"})
    if (vocabulary::same_name(extension, main)) return true;
  return false;
}

int severity_of(diagnostics::Severity severity) {
  switch (severity) {
    case diagnostics::Severity::note: return 3;
    case diagnostics::Severity::warning: return 2;
    default: return 1;
  }
}

// A file's text as it stands on disk; empty when it cannot be read.
std::string read_file(const std::string& path) {
  std::string text;
  platform::FileHandle file = platform::open_file(path, platform::OpenMode::read);
  if (file == platform::no_file_handle) return text;
  char buffer[65536];
  for (long count; (count = platform::read_file(file, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(count));
  platform::close_file(file);
  return text;
}

int position_integer(const json& position, const char* name) {
  const json& value = required(position, name);
  if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 1 << 30)
    throw ProtocolError{error_code::invalid_params, std::string("bad ") + name};
  return value.get<int>();
}

}  // namespace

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
    json id = message.is_object() && message.contains("id") ? message["id"] : json(nullptr);
    return {error_response(id, error_code::invalid_request, "Invalid request")};
  }
  const std::string method = message["method"];
  const json params = message.contains("params") ? message["params"] : json::object();
  const bool is_request = message.contains("id");
  if (is_request && !message["id"].is_string() && !message["id"].is_number_integer())
    return {error_response(nullptr, error_code::invalid_request, "Invalid id")};
  try {
    if (!is_request) {
      notice(method, params);
      return {};
    }
    const json id = message["id"];
    if (cancelled_.erase(id.dump())) return {error_response(id, error_code::request_cancelled, "Request cancelled")};
    // A question about the text is answered from its latest check.
    std::vector<json> out = initialized_ && !shutdown_ && method.starts_with("textDocument/") ? publish_pending()
                                                                                             : std::vector<json>{};
    out.push_back({{"jsonrpc", "2.0"}, {"id", id}, {"result", answer(method, params)}});
    return out;
  } catch (const ProtocolError& error) {
    if (!is_request) return {};
    return {error_response(message["id"], error.code, error.message)};
  } catch (const json::exception& error) {
    if (!is_request) return {};
    return {error_response(message["id"], error_code::invalid_params, error.what())};
  }
}

json Server::answer(const std::string& method, const json& params) {
  if (method == "initialize") {
    if (initialized_) throw ProtocolError{error_code::invalid_request, "initialize was sent before"};
    initialized_ = true;
    return {{"capabilities",
             {{"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"definitionProvider", true}}},
            {"serverInfo", {{"name", "omlls"}}}};
  }
  if (!initialized_) throw ProtocolError{error_code::server_not_initialized, "Server not initialized"};
  if (shutdown_) throw ProtocolError{error_code::invalid_request, "Server is shutting down"};
  if (method == "shutdown") {
    shutdown_ = true;
    return nullptr;
  }
  if (method == "textDocument/hover") return hover(params);
  if (method == "textDocument/definition") return definition(params);
  throw ProtocolError{error_code::method_not_found, "Method not found: " + method};
}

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
  if (method == "textDocument/didSave") mark_users_of(document_path(params));
}

void Server::open_document(const json& params) {
  std::string path = document_path(params);
  const json& text = required(required(params, "textDocument"), "text");
  open_[path] = text.get<std::string>();
  files::set_memory_source(path, open_[path]);
  mark_users_of(path);
}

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
  files::set_memory_source(path, text);
  mark_users_of(path);
}

void Server::close_document(const json& params) {
  std::string path = document_path(params);
  open_.erase(path);
  files::remove_memory_source(path);
  if (checked_.erase(path)) {
    // Its diagnostics go with it; the includes it alone used are cleared by
    // the next publication.
    pending_.insert(path);
  }
}

// A source is checked again when it changes, and when an include it read
// changes.
void Server::mark_users_of(const std::string& path) {
  if (is_main_source(path) && open_.count(path)) pending_.insert(path);
  for (const auto& [main, checked] : checked_)
    for (const std::string& used : checked.paths)
      if (used == path) pending_.insert(main);
}

Server::Checked Server::check(const std::string& path) {
  // Include names without a folder are taken from the source's own folder,
  // as when omlc is run there.
  platform::set_current_directory(files::directory_part(path));
  Checked checked{driver::check_source(path), {}};
  for (const std::string& name : checked.result.source_files) checked.paths.push_back(platform::full_path(name));
  return checked;
}

std::string Server::text_of(const std::string& path) const {
  auto found = open_.find(path);
  return found != open_.end() ? found->second : read_file(path);
}

// Each record goes on its own file at its place, and when that is an
// include, also on the main source at the "#include" line that leads to it.
std::map<std::string, std::vector<json>> Server::diagnostics_by_path(const Checked& checked) {
  std::map<std::string, std::vector<json>> by_path;
  std::map<std::string, std::string> texts;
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
    if (file < 0 || file >= static_cast<int>(checked.paths.size())) file = 0;
    if (checked.paths.empty()) break;
    json diagnostic = {{"range", place(checked.paths[file], record.position.line, record.position.column)},
                       {"severity", severity_of(record.severity)},
                       {"code", record.number},
                       {"source", "omlc"},
                       {"message", record.text}};
    by_path[checked.paths[file]].push_back(diagnostic);
    if (file == 0 || record.include_chain.empty()) continue;
    const diagnostics::SourcePosition& include = record.include_chain.back();
    if (include.file != 0) continue;
    json at_include = diagnostic;
    std::string line_text(line_of(text_of(checked.paths[0]), include.line - 1));
    at_include["range"] = range_on(line_text, include.line - 1, 0, line_text.size());
    at_include["relatedInformation"] = json::array(
        {{{"location", {{"uri", uri_of_path(checked.paths[file])}, {"range", diagnostic["range"]}}},
          {"message", "in the included file"}}});
    by_path[checked.paths[0]].push_back(at_include);
  }
  return by_path;
}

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
  for (const auto& [path, list] : shown_)
    if (!now.count(path)) now[path];
  std::vector<json> out;
  for (const auto& [path, list] : now) {
    if (shown_.count(path) && shown_[path] == list) continue;
    out.push_back({{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", {{"uri", uri_of_path(path)}, {"diagnostics", list}}}});
  }
  shown_ = now;
  for (auto it = shown_.begin(); it != shown_.end();) it = it->second.empty() ? shown_.erase(it) : std::next(it);
  return out;
}

const Server::Checked* Server::checked_containing(const std::string& path) const {
  for (const auto& [main, checked] : checked_)
    for (const std::string& used : checked.paths)
      if (used == path) return &checked;
  return nullptr;
}

json Server::hover(const json& params) {
  std::string path = document_path(params);
  const json& at = required(params, "position");
  std::string text = text_of(path);
  int line = position_integer(at, "line");
  std::string_view line_text = line_of(text, line);
  Word word = word_at(line_text, bytes_of_units(line_text, position_integer(at, "character")));
  if (word.text.empty()) return nullptr;
  std::optional<std::string> shown;
  if (const Checked* checked = checked_containing(path)) {
    for (const driver::DeclaredName& name : checked->result.globals) {
      if (name.position.line <= 0 || !vocabulary::same_name(name.name, word.text)) continue;
      shown = describe_declaration(name, text_of(checked->paths.at(name.position.file)));
      break;
    }
  }
  bool internal = vocabulary::same_name(files::extension_of(path), ".si");
  if (!shown) shown = describe_builtin(word.text, internal);
  if (!shown) return nullptr;
  return {{"contents", {{"kind", "markdown"}, {"value", *shown}}},
          {"range", range_on(line_text, line, word.start, word.start + word.text.size())}};
}

json Server::definition(const json& params) {
  std::string path = document_path(params);
  const json& at = required(params, "position");
  std::string text = text_of(path);
  int line = position_integer(at, "line");
  std::string_view line_text = line_of(text, line);
  // An "#include" line leads to the file it names.
  std::size_t first = line_text.find_first_not_of(" \t");
  if (first != std::string_view::npos && line_text.substr(first, 8) == "#include") {
    std::size_t open = line_text.find('"');
    std::size_t close = open == std::string_view::npos ? open : line_text.find('"', open + 1);
    if (close == std::string_view::npos) return nullptr;
    std::string named(line_text.substr(open + 1, close - open - 1));
    if (platform::is_relative_path(named)) named = files::directory_part(path) + named;
    return {{"uri", uri_of_path(platform::full_path(named))}, {"range", {{"start", position(0, 0)}, {"end", position(0, 0)}}}};
  }
  Word word = word_at(line_text, bytes_of_units(line_text, position_integer(at, "character")));
  const Checked* checked = checked_containing(path);
  if (word.text.empty() || !checked) return nullptr;
  for (const driver::DeclaredName& name : checked->result.globals) {
    if (name.position.line <= 0 || !vocabulary::same_name(name.name, word.text)) continue;
    const std::string& where = checked->paths.at(name.position.file);
    std::string target_text = text_of(where);
    std::string_view target_line = line_of(target_text, name.position.line - 1);
    std::size_t byte = static_cast<std::size_t>(std::max(name.position.column - 1, 0));
    return {{"uri", uri_of_path(where)},
            {"range", range_on(target_line, name.position.line - 1, byte, byte + name.name.size())}};
  }
  return nullptr;
}

}  // namespace omlls
