// omlls_edit_timing FILE RUNS: how long the language server takes, in its
// own process, from an edit of an open buffer to the diagnostics of the
// edited text. FILE is opened as the editor opens it and checked once; then
// each run types one character into a comment at the end of its middle line
// (typing changes the text, not its declarations) and times, in CPU time as
// perf counts omlc's, the handling of the edit and the check that publishes
// the diagnostics. It prints the median in milliseconds, for bench/run to
// set beside one omlc run on the same file.
#include "omlls/server.h"
#include "omlls/text_document.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using omlls::json;

namespace {

std::string notice(const std::string& method, const json& params) {
  return json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: omlls_edit_timing FILE RUNS\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  const int runs = std::max(1, std::atoi(argv[2]));
  int middle = static_cast<int>(std::count(text.begin(), text.end(), '\n')) / 2;
  // The middle line's end, in UTF-16 units, where the comment goes.
  int line_end = omlls::utf16_units(omlls::line_of(text, middle), omlls::line_of(text, middle).size());

  omlls::Server server;
  std::string uri = omlls::uri_of_path(argv[1]);
  server.handle(json{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}}.dump());
  server.handle(notice("textDocument/didOpen",
                       {{"textDocument", {{"uri", uri}, {"languageId", "oml"}, {"version", 1}, {"text", text}}}}));
  server.publish_pending();
  std::vector<double> times;
  int column = line_end;
  for (int run = 0; run < runs; ++run) {
    std::string typed = run == 0 ? " //" : "x";
    json change = {{"range", {{"start", {{"line", middle}, {"character", column}}}, {"end", {{"line", middle}, {"character", column}}}}},
                   {"text", typed}};
    std::clock_t start = std::clock();
    server.handle(notice("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", run + 2}}},
                                                    {"contentChanges", json::array({change})}}));
    std::vector<json> published = server.publish_pending();
    std::clock_t end = std::clock();
    (void)published;
    column += static_cast<int>(typed.size());
    times.push_back(1000.0 * static_cast<double>(end - start) / CLOCKS_PER_SEC);
  }
  std::sort(times.begin(), times.end());
  std::cout << times[times.size() / 2] << "\n";
  return 0;
}
