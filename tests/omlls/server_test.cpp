// The language server's message handler driven as an editor drives it, one
// message at a time, with the answers worked out by hand.
#include "omlls/framing.h"
#include "omlls/server.h"
#include "omlls/text_document.h"
#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using omlls::json;

namespace {

class Server : public ::testing::Test {
 protected:

  std::vector<json> send(const json& message) { return server_.handle(message.dump()); }
  json request(const std::string& method, const json& params = json::object()) {
    std::vector<json> out = send({{"jsonrpc", "2.0"}, {"id", ++id_}, {"method", method}, {"params", params}});
    for (const json& message : out)
      if (message.contains("id") && message["id"] == id_) return message;
    return nullptr;
  }
  void notify(const std::string& method, const json& params) {
    EXPECT_TRUE(send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}).empty());
  }
  void start() {
    request("initialize", {{"processId", nullptr}, {"capabilities", json::object()}});
    notify("initialized", json::object());
  }
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(scratch_.at(name), std::ios::binary) << text;
    return scratch_.at(name);
  }
  std::string uri(const std::string& name) { return omlls::uri_of_path(scratch_.at(name)); }
  void open(const std::string& name, const std::string& text) {
    write(name, text);
    notify("textDocument/didOpen",
           {{"textDocument", {{"uri", uri(name)}, {"languageId", "oml"}, {"version", 1}, {"text", text}}}});
  }
  // The diagnostics published per URI.
  std::map<std::string, json> published() {
    std::map<std::string, json> by_uri;
    for (const json& message : server_.publish_pending())
      if (message["method"] == "textDocument/publishDiagnostics")
        by_uri[message["params"]["uri"]] = message["params"]["diagnostics"];
    return by_uri;
  }
  json at(const std::string& name, int line, int character) {
    return {{"textDocument", {{"uri", uri(name)}}}, {"position", {{"line", line}, {"character", character}}}};
  }

  omlc_test::ScratchDirectory scratch_;
  omlls::Server server_;
  int id_ = 0;
};

json range(int line, int start, int end) {
  return {{"start", {{"line", line}, {"character", start}}}, {"end", {{"line", line}, {"character", end}}}};
}

json error_of(const json& response) { return response.contains("error") ? response["error"]["code"] : json(); }

}  // namespace

// Before initialize only exit is heard; after shutdown nothing but exit.
TEST_F(Server, LifecycleAndProtocolErrors) {
  EXPECT_EQ(error_of(request("textDocument/hover", json::object())), -32002);
  json initialized = request("initialize", {{"capabilities", json::object()}});
  EXPECT_EQ(initialized["result"]["capabilities"]["textDocumentSync"]["change"], 2);
  const json& capabilities = initialized["result"]["capabilities"];
  for (const char* provider : {"hoverProvider", "definitionProvider", "documentSymbolProvider", "workspaceSymbolProvider",
                               "foldingRangeProvider", "referencesProvider"})
    EXPECT_EQ(capabilities[provider], true) << provider;
  EXPECT_EQ(capabilities["renameProvider"]["prepareProvider"], true);
  EXPECT_EQ(capabilities["completionProvider"]["triggerCharacters"], json({"<", "\"", "/"}));
  EXPECT_EQ(capabilities["signatureHelpProvider"]["triggerCharacters"], json({"(", ","}));
  // The semantic tokens' types in the order their numbers give them.
  EXPECT_EQ(capabilities["semanticTokensProvider"]["legend"]["tokenTypes"],
            json({"keyword", "function", "variable", "parameter", "enumMember"}));
  EXPECT_EQ(error_of(request("initialize", json::object())), -32600);
  EXPECT_EQ(error_of(request("workspace/unknownThing")), -32601);
  EXPECT_EQ(error_of(request("textDocument/hover", {{"textDocument", 3}})), -32602);
  std::vector<json> broken = server_.handle("{\"jsonrpc\": \"2.0\", \"id\": 1, ");
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0]["error"]["code"], -32700);
  EXPECT_EQ(broken[0]["id"], nullptr);
  EXPECT_EQ(server_.handle("42")[0]["error"]["code"], -32600);
  EXPECT_EQ(server_.handle("[]")[0]["error"]["code"], -32600);
  EXPECT_TRUE(server_.handle("{\"jsonrpc\":\"2.0\",\"method\":\"$/unknownNotice\"}").empty());
  server_.cancel(id_ + 1);
  EXPECT_EQ(error_of(request("shutdown")), -32800);
  EXPECT_EQ(server_.exit_code(), 1);
  EXPECT_EQ(request("shutdown")["result"], nullptr);
  EXPECT_EQ(error_of(request("textDocument/hover", at("m.s", 0, 0))), -32600);
  notify("exit", json::object());
  EXPECT_TRUE(server_.exit_requested());
  EXPECT_EQ(server_.exit_code(), 0);
}

// "break" outside a loop is error 208, shown 2208, at line 2 column 3 of the
// compiler: zero-based line 1, characters 2 to 7 over the word. The fix, an
// edit that makes the line a comment, clears it, and an unchanged result is
// not published again.
TEST_F(Server, DiagnosticsFollowTheEditsAndCountUtf16) {
  start();
  open("m.s", "proc Main()\n  break\nend\n");
  auto first = published();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[uri("m.s")], json::array({{{"range", range(1, 2, 7)},
                                             {"severity", 1},
                                             {"code", 2208},
                                             {"source", "omlc"},
                                             {"message", "'Break' statement only allowed in loops"}}}));
  notify("textDocument/didChange", {{"textDocument", {{"uri", uri("m.s")}, {"version", 2}}},
                                    {"contentChanges", {{{"range", range(1, 0, 2)}, {"text", "//\xC3\xA9"}}}}});
  auto second = published();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[uri("m.s")], json::array());
  EXPECT_TRUE(published().empty());
  // The compiler counts bytes, the protocol UTF-16 units: "é" is two bytes
  // and one unit, "😀" four bytes and two units.
  EXPECT_EQ(omlls::utf16_units("\xC3\xA9x", 2), 1);
  EXPECT_EQ(omlls::utf16_units("\xF0\x9F\x98\x80x", 4), 2);
  EXPECT_EQ(omlls::bytes_of_units("\xF0\x9F\x98\x80x", 2), 4u);
}

// An error in an include is shown on the include at its place and on the
// source at its "#include" line (line 2, the whole line); fixing the open
// include checks the source again and clears both.
TEST_F(Server, IncludeDiagnosticsAndRecheckOfTheirUsers) {
  start();
  const std::string include_line = "#include \"inc.sh\"";
  open("inc.sh", "proc Helper()\n  break\nend\n");
  open("main.s", "// counts\ninteger counter\n" + include_line + "\nproc Main()\n  counter = counter + 1\n  Helper()\nend\n");
  auto shown = published();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[uri("inc.sh")][0]["range"], range(1, 2, 7));
  EXPECT_EQ(shown[uri("inc.sh")][0]["code"], 2208);
  EXPECT_EQ(shown[uri("main.s")][0]["range"], range(2, 0, static_cast<int>(include_line.size())));
  EXPECT_EQ(shown[uri("main.s")][0]["message"], "'Break' statement only allowed in loops");

  json hover = request("textDocument/hover", at("main.s", 4, 4))["result"];
  EXPECT_EQ(hover["contents"]["value"], "```oml\ninteger counter\n```\n\n counts");
  EXPECT_EQ(hover["range"], range(4, 2, 9));
  json helper = request("textDocument/definition", at("main.s", 5, 3))["result"];
  EXPECT_EQ(helper["uri"], uri("inc.sh"));
  EXPECT_EQ(helper["range"]["start"]["line"], 0);
  EXPECT_EQ(request("textDocument/definition", at("main.s", 2, 12))["result"]["uri"], uri("inc.sh"));

  notify("textDocument/didChange", {{"textDocument", {{"uri", uri("inc.sh")}, {"version", 2}}},
                                    {"contentChanges", {{{"text", "proc Helper()\nend\n"}}}}});
  auto cleared = published();
  EXPECT_EQ(cleared[uri("inc.sh")], json::array());
  EXPECT_EQ(cleared[uri("main.s")], json::array());
}

// Built-in names: a named constant's value, an editor variable's type.
TEST_F(Server, HoverOnBuiltInNames) {
  start();
  open("m.s", "proc Main()\n  Insert = _Over_Write_\nend\n");
  published();
  json constant = request("textDocument/hover", at("m.s", 1, 14))["result"];
  ASSERT_TRUE(constant.is_object());
  EXPECT_NE(constant["contents"]["value"].get<std::string>().find("named constant"), std::string::npos);
  json variable = request("textDocument/hover", at("m.s", 1, 3))["result"];
  ASSERT_TRUE(variable.is_object());
  EXPECT_NE(variable["contents"]["value"].get<std::string>().find("editor variable"), std::string::npos);
}

// The framing: the length counts bytes, other headers are skipped, and a
// broken length ends the stream instead of a huge allocation.
TEST(Framing, ContentLengthFraming) {
  std::istringstream in("Content-Type: x\r\nContent-Length: 4\r\n\r\n{}{}Content-Length: 99999999999\r\n\r\n");
  EXPECT_EQ(omlls::read_message(in), std::optional<std::string>("{}{}"));
  EXPECT_EQ(omlls::read_message(in), std::nullopt);
  std::ostringstream out;
  omlls::write_message(out, "\xC3\xA9");
  EXPECT_EQ(out.str(), "Content-Length: 2\r\n\r\n\xC3\xA9");
}

namespace {

// A source with a global variable and constant, a procedure with two
// parameters, a local and an "if" block, and a procedure that calls it.
// The columns below are counted on these lines by hand.
const std::string counting_source =
    "// the count of calls\n"                      // 0
    "integer calls\n"                              // 1: calls 8..13
    "constant Limit = 3\n"                         // 2: Limit 9..14
    "\n"                                           // 3
    "proc Count(integer step, string why)\n"       // 4: Count 5..10, step 19..23, why 32..35
    "  integer total\n"                            // 5: total 10..15
    "  if step > Limit\n"                          // 6
    "    total = step\n"                           // 7: total 4..9
    "  endif\n"                                    // 8
    "  calls = calls + total\n"                    // 9: calls 2..7, 10..15, total 18..23
    "end\n"                                        // 10
    "\n"                                           // 11
    "proc Main()\n"                                // 12: Main 5..9
    "  Count(1, \"x\")\n"                          // 13: Count 2..7
    "end\n";                                       // 14

json span(int first_line, int first, int last_line, int last) {
  return {{"start", {{"line", first_line}, {"character", first}}}, {"end", {{"line", last_line}, {"character", last}}}};
}

std::vector<std::string> labels_of(const json& items) {
  std::vector<std::string> labels;
  for (const json& item : items) labels.push_back(item["label"]);
  return labels;
}

bool has_label(const json& items, const std::string& label) {
  std::vector<std::string> labels = labels_of(items);
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace

// The outline: globals and procedures in line order, each procedure with its
// parameters (on its head line) and its locals; the procedure's range runs
// from "proc" to the end of "end", its selection over its name.
TEST_F(Server, DocumentSymbolsAndFolding) {
  start();
  open("m.s", counting_source);
  published();
  json symbols = request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri("m.s")}}}})["result"];
  ASSERT_EQ(symbols.size(), 4u);
  EXPECT_EQ(symbols[0]["name"], "calls");
  EXPECT_EQ(symbols[0]["kind"], 13);
  EXPECT_EQ(symbols[0]["detail"], "integer");
  EXPECT_EQ(symbols[0]["selectionRange"], range(1, 8, 13));
  EXPECT_EQ(symbols[1]["name"], "Limit");
  EXPECT_EQ(symbols[1]["kind"], 14);
  EXPECT_EQ(symbols[1]["selectionRange"], range(2, 9, 14));
  const json& count = symbols[2];
  EXPECT_EQ(count["name"], "Count");
  EXPECT_EQ(count["kind"], 12);
  EXPECT_EQ(count["range"], span(4, 0, 10, 3));
  EXPECT_EQ(count["selectionRange"], range(4, 5, 10));
  ASSERT_EQ(count["children"].size(), 3u);
  EXPECT_EQ(count["children"][0]["name"], "step");
  EXPECT_EQ(count["children"][0]["detail"], "integer parameter");
  EXPECT_EQ(count["children"][0]["selectionRange"], range(4, 19, 23));
  EXPECT_EQ(count["children"][1]["name"], "why");
  EXPECT_EQ(count["children"][1]["selectionRange"], range(4, 32, 35));
  EXPECT_EQ(count["children"][2]["name"], "total");
  EXPECT_EQ(count["children"][2]["detail"], "integer");
  EXPECT_EQ(count["children"][2]["selectionRange"], range(5, 10, 15));
  EXPECT_EQ(symbols[3]["name"], "Main");
  EXPECT_EQ(symbols[3]["range"], span(12, 0, 14, 3));
  EXPECT_TRUE(symbols[3]["children"].empty());

  // A parameter ("step" at 12..16 of line 7) and a local lead to their own
  // declarations, and hovering shows a local's declaration line.
  EXPECT_EQ(request("textDocument/definition", at("m.s", 7, 13))["result"],
            json({{"uri", uri("m.s")}, {"range", range(4, 19, 23)}}));
  EXPECT_EQ(request("textDocument/hover", at("m.s", 7, 5))["result"]["contents"]["value"], "```oml\n  integer total\n```");

  // Each block folds up to the line before its end word.
  json folds = request("textDocument/foldingRange", {{"textDocument", {{"uri", uri("m.s")}}}})["result"];
  json expected = json::array({{{"startLine", 4}, {"endLine", 9}, {"kind", "region"}},
                               {{"startLine", 6}, {"endLine", 7}, {"kind", "region"}},
                               {{"startLine", 12}, {"endLine", 13}, {"kind", "region"}}});
  EXPECT_EQ(folds, expected);
  // Nothing in a comment opens or closes a block; a block of two lines
  // ("if" … "endif") has nothing to fold.
  open("c.s", "/* proc X()\nend */ proc Y()\n  if 1 // endif\n  endif\nend\n");
  EXPECT_EQ(request("textDocument/foldingRange", {{"textDocument", {{"uri", uri("c.s")}}}})["result"],
            json::array({{{"startLine", 1}, {"endLine", 3}, {"kind", "region"}}}));

  // The workspace's names that contain the query in any letter case.
  json found = request("workspace/symbol", {{"query", "cO"}})["result"];
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]["name"], "Count");
  EXPECT_EQ(found[0]["location"], json({{"uri", uri("m.s")}, {"range", range(4, 5, 10)}}));
}

// The outline of an interface: its configuration section, help, menus and
// key bindings at top level.
TEST_F(Server, DocumentSymbolsOfAnInterface) {
  start();
  open("i.ui",
       "config\n"                  // 0
       "  Insert = True\n"         // 1
       "endconfig\n"               // 2
       "proc Go()\n"               // 3
       "end\n"                     // 4
       "helpdef Keys\n"            // 5
       "  \"F9 go\"\n"             // 6
       "end\n"                     // 7
       "<F9> Go()  // the key\n"   // 8: "<F9>" 0..4
       "menu Choices()\n"          // 9
       "  \"&Go\", Go()\n"         // 10
       "end\n");                   // 11
  published();
  json symbols = request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri("i.ui")}}}})["result"];
  std::vector<std::string> names;
  for (const json& symbol : symbols) names.push_back(symbol["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"config", "Go", "Keys", "<F9>", "Choices"}));
  EXPECT_EQ(symbols[0]["range"], span(0, 0, 2, 9));
  EXPECT_EQ(symbols[0]["kind"], 3);
  EXPECT_EQ(symbols[3]["kind"], 20);
  EXPECT_EQ(symbols[3]["detail"], "Go()");
  EXPECT_EQ(symbols[3]["selectionRange"], range(8, 0, 4));
  EXPECT_EQ(symbols[4]["range"], span(9, 0, 11, 3));
  // <F9>: a key number (0x1000) with F9's number 0x78.
  json key = request("textDocument/hover", at("i.ui", 8, 2))["result"];
  EXPECT_EQ(key["contents"]["value"], "```oml\n<F9>\n```\nkey, code 0x1078");
}

// Completion offers the names in scope at the cursor (a procedure's locals
// only inside it), the language's words, key names after "<" and files
// after "#include \"".
TEST_F(Server, Completion) {
  start();
  open("m.s", counting_source);
  published();
  // Line 7 "    total = step", the cursor after "    to".
  json inside = request("textDocument/completion", at("m.s", 7, 6))["result"]["items"];
  EXPECT_TRUE(has_label(inside, "total"));
  for (const std::string& label : labels_of(inside)) EXPECT_TRUE(label[0] == 't' || label[0] == 'T') << label;
  // Line 13 "  Count(1, \"x\")", the cursor before "Count": nothing typed.
  json in_main = request("textDocument/completion", at("m.s", 13, 2))["result"]["items"];
  for (const char* label : {"calls", "Limit", "Count", "Main", "endwhile", "Toggle", "Insert", "_OVERWRITE_"})
    EXPECT_TRUE(has_label(in_main, label)) << label;
  EXPECT_FALSE(has_label(in_main, "total"));
  EXPECT_FALSE(has_label(in_main, "step"));

  // "<Ctrl F2": the key names beginning with "F2".
  open("k.s", "<Ctrl F2\n#include \"in\n");
  json keys = request("textDocument/completion", at("k.s", 0, 8))["result"]["items"];
  EXPECT_EQ(labels_of(keys), (std::vector<std::string>{"F2", "F20", "F21", "F22", "F23", "F24"}));
  write("inc.sh", "");
  write("index.txt", "");
  write("other.sh", "");
  json names = request("textDocument/completion", at("k.s", 1, 12))["result"]["items"];
  EXPECT_EQ(names, json::array({{{"label", "inc.sh"}, {"kind", 17}, {"detail", "file"}},
                                {{"label", "index.txt"}, {"kind", 17}, {"detail", "file"}}}));
}

// Signature help names the call's parameters as offsets into its label and
// the one the cursor is in: after "Count(1, " the second.
TEST_F(Server, SignatureHelp) {
  start();
  open("m.s", counting_source + "proc Other()\n  Toggle(\n  Count((1), \nend\n");
  published();
  json own = request("textDocument/signatureHelp", at("m.s", 13, 11))["result"];
  // "Count(" is 6 characters, "integer step" 12, ", " 2, "string why" 10.
  EXPECT_EQ(own["signatures"][0]["label"], "Count(integer step, string why)");
  EXPECT_EQ(own["signatures"][0]["parameters"], json::array({{{"label", {6, 18}}}, {{"label", {20, 30}}}}));
  EXPECT_EQ(own["activeParameter"], 1);
  // A closed inner "(…)" does not count; its comma would.
  EXPECT_EQ(request("textDocument/signatureHelp", at("m.s", 17, 13))["result"]["activeParameter"], 1);
  json builtin = request("textDocument/signatureHelp", at("m.s", 16, 9))["result"];
  EXPECT_TRUE(builtin["signatures"][0]["label"].get<std::string>().starts_with("Toggle("));
  EXPECT_EQ(builtin["activeParameter"], 0);
  EXPECT_EQ(request("textDocument/signatureHelp", at("m.s", 14, 0))["result"], nullptr);
}

// References of a global reach every use; those of a local stay in its
// procedure. Rename edits the same places, refuses built-in names and
// words that are no names.
TEST_F(Server, ReferencesAndRename) {
  start();
  open("m.s", counting_source);
  published();
  auto places = [&](int line, int character) {
    std::vector<json> ranges;
    json found = request("textDocument/references", at("m.s", line, character))["result"];
    for (const json& place : found) {
      EXPECT_EQ(place["uri"], uri("m.s"));
      ranges.push_back(place["range"]);
    }
    return ranges;
  };
  EXPECT_EQ(places(9, 3), (std::vector<json>{range(1, 8, 13), range(9, 2, 7), range(9, 10, 15)}));
  EXPECT_EQ(places(7, 5), (std::vector<json>{range(5, 10, 15), range(7, 4, 9), range(9, 18, 23)}));
  EXPECT_EQ(places(13, 3), (std::vector<json>{range(4, 5, 10), range(13, 2, 7)}));

  json prepared = request("textDocument/prepareRename", at("m.s", 9, 3))["result"];
  EXPECT_EQ(prepared, json({{"range", range(9, 2, 7)}, {"placeholder", "calls"}}));
  EXPECT_EQ(error_of(request("textDocument/prepareRename", at("m.s", 5, 4))), -32600);  // "integer"
  json renamed = request("textDocument/rename", {{"textDocument", {{"uri", uri("m.s")}}},
                                                 {"position", {{"line", 7}, {"character", 5}}},
                                                 {"newName", "sum"}})["result"];
  json edits = renamed["changes"][uri("m.s")];
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[2], json({{"range", range(9, 18, 23)}, {"newText", "sum"}}));
  EXPECT_EQ(error_of(request("textDocument/rename", {{"textDocument", {{"uri", uri("m.s")}}},
                                                      {"position", {{"line", 7}, {"character", 5}}},
                                                      {"newName", "9 x"}})),
            -32602);
}

// A built-in command cannot be renamed; a procedure of an include is
// renamed in the include and in the source that calls it.
TEST_F(Server, RenameAcrossIncludes) {
  start();
  open("inc.sh", "proc Helper()\nend\n");
  open("main.s", "#include \"inc.sh\"\nproc Main()\n  Helper()\n  Toggle(Insert)\nend\n");
  published();
  EXPECT_EQ(error_of(request("textDocument/prepareRename", at("main.s", 3, 3))), -32600);
  json renamed = request("textDocument/rename", {{"textDocument", {{"uri", uri("main.s")}}},
                                                 {"position", {{"line", 2}, {"character", 3}}},
                                                 {"newName", "Aid"}})["result"]["changes"];
  EXPECT_EQ(renamed[uri("inc.sh")], json::array({{{"range", range(0, 5, 11)}, {"newText", "Aid"}}}));
  EXPECT_EQ(renamed[uri("main.s")], json::array({{{"range", range(2, 2, 8)}, {"newText", "Aid"}}}));
}

// Semantic tokens, five numbers each: the line and start relative to the
// token before, the length, the type (0 keyword, 1 function, 2 variable, 3
// parameter, 4 enumMember) and the modifiers (1 readonly, 2 defaultLibrary).
// The comment's "Bump n" is no token.
TEST_F(Server, SemanticTokens) {
  start();
  open("t.s",
       "integer n\n"                                  // integer 0..7, n 8
       "proc Bump(integer k)\n"                       // proc 0, Bump 5, integer 10, k 18
       "  Toggle(Insert)\n"                           // Toggle 2, Insert 9
       "  n = n + k + _Over_Write_ // Bump n\n"       // n 2, n 6, k 10, _Over_Write_ 14..26
       "end\n");
  published();
  json tokens = request("textDocument/semanticTokens/full", {{"textDocument", {{"uri", uri("t.s")}}}})["result"]["data"];
  std::vector<int> expected = {0, 0, 7, 0, 0,  0, 8, 1, 2, 0,                                 // integer n
                               1, 0, 4, 0, 0,  0, 5, 4, 1, 0,  0, 5, 7, 0, 0,  0, 8, 1, 3, 0,  // proc Bump(integer k)
                               1, 2, 6, 1, 2,  0, 7, 6, 2, 2,                                 // Toggle(Insert)
                               1, 2, 1, 2, 0,  0, 4, 1, 2, 0,  0, 4, 1, 3, 0,  0, 4, 12, 4, 3,  // n = n + k + _Over_Write_
                               1, 0, 3, 0, 0};                                                // end
  EXPECT_EQ(tokens, json(expected));
}

#ifndef _WIN32
// A check reads ordinary files only: a device (here /dev/null; the server's
// own standard input would never end) cannot be opened, error 305 shown as
// 2305 ("Error opening file"), on the "#include" line.
TEST_F(Server, ChecksReadOrdinaryFilesOnly) {
  start();
  open("d.s", "#include \"/dev/null\"\nproc Main()\nend\n");
  json shown = published()[uri("d.s")];
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["code"], 2305);
  EXPECT_EQ(shown[0]["message"], "Error opening file '/dev/null'");
  EXPECT_EQ(shown[0]["range"]["start"]["line"], 0);
  EXPECT_EQ(request("textDocument/hover", {{"textDocument", {{"uri", "file:///dev/zero"}}},
                                           {"position", {{"line", 0}, {"character", 0}}}})["result"],
            nullptr);
}
#endif
