#pragma once
// The language server's message handler: one JSON-RPC message in, the
// messages to send out. It compiles one source at a time, in process, from
// the editor's open texts, and holds no thread of its own, so that tests and
// the fuzzer drive it directly.
#include "driver/check.h"
#include "files/source_provider.h"
#include "omlls/text_document.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace omlls {

using nlohmann::json;

namespace error_code {
inline constexpr int parse_error = -32700;
inline constexpr int invalid_request = -32600;
inline constexpr int method_not_found = -32601;
inline constexpr int invalid_params = -32602;
inline constexpr int internal_error = -32603;
inline constexpr int server_not_initialized = -32002;
inline constexpr int request_cancelled = -32800;
}  // namespace error_code

class Server {
 public:
  // The messages to send for one received body (it may be no JSON at all).
  std::vector<json> handle(const std::string& body);
  // Checks the sources whose texts changed since the last call and gives the
  // diagnostics to publish: called when no message is waiting, so that a
  // burst of changes costs one check.
  std::vector<json> publish_pending();
  // A request that a later $/cancelRequest names, known before it is
  // handled.
  void cancel(const json& id) { cancelled_.insert(id.dump()); }

  bool exit_requested() const { return exit_requested_; }
  // The exit code the protocol asks for: 0 after shutdown, 1 otherwise.
  int exit_code() const { return shutdown_ ? 0 : 1; }

 private:
  struct Checked {
    driver::CheckResult result;
    std::vector<std::string> paths;  // full paths of its source files, by number
  };

  // The place a request names: its file, text, line and the word there.
  struct Cursor {
    std::string path;
    std::string text;
    int line = 0;
    std::string line_text;
    std::size_t byte = 0;  // in the line
    Word word;
    bool internal_mode = false;  // a ".si" file
  };
  Cursor cursor_of(const json& params) const;

  std::vector<json> handle_message(const json& message);
  json answer(const std::string& method, const json& params);
  void notice(const std::string& method, const json& params);
  void open_document(const json& params);
  void change_document(const json& params);
  void close_document(const json& params);
  void mark_users_of(const std::string& path);
  Checked check(const std::string& path);
  std::map<std::string, std::vector<json>> diagnostics_by_path(const Checked& checked);
  json hover(const json& params);
  json definition(const json& params);
  json document_symbols(const json& params);
  json workspace_symbols(const json& params);
  json completion(const json& params);
  json signature_help(const json& params);
  json folding(const json& params);
  json tokens(const json& params);
  json references(const json& params);
  json prepare_rename(const json& params);
  json rename(const json& params);
  // Each place where the name at a position stands for the same
  // declaration, by path: the body's own lines for a local, every file of
  // the checks otherwise.
  std::map<std::string, std::vector<json>> places_of_name(const std::string& path, int line, const std::string& name);
  int file_number_in(const Checked& checked, const std::string& path) const;
  // The declaration the word at the cursor names: a parameter or local of
  // the body around it, else a global; nullptr for none.
  const driver::DeclaredName* declaration_of(const Checked& checked, const Cursor& at) const;
  json location_of(const Checked& checked, const driver::DeclaredName& name) const;
  const Checked* checked_containing(const std::string& path) const;
  std::string text_of(const std::string& path) const;

  bool initialized_ = false;
  bool shutdown_ = false;
  bool exit_requested_ = false;
  std::map<std::string, std::string> open_;         // path -> text
  files::MemorySources memory_;                    // the same texts, as the checks read them
  std::set<std::string> pending_;                   // main sources to check again
  std::map<std::string, Checked> checked_;          // main source path -> last check
  std::map<std::string, std::vector<json>> shown_;  // path -> diagnostics last published
  std::set<std::string> cancelled_;
};

}  // namespace omlls
