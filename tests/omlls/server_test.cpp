// The language server's message handler driven as an editor drives it, one
// message at a time, with the answers worked out by hand.
#include "files/source_provider.h"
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
  void TearDown() override { files::clear_memory_sources(); }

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
