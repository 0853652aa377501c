// The language server on any bytes, in this process: the input is read as
// the framed messages an editor sends, each handled and its answers written
// out as JSON, and the checks they ask for made, as omlls does between two
// batches. The server is first initialized and given a small open source, so
// that requests reach their handlers. A crash, a hang or a sanitizer report
// is a finding; an error answer is what malformed input should get.
#include "omlls/framing.h"
#include "omlls/server.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void write_out(const std::vector<omlls::json>& messages) {
  for (const omlls::json& message : messages) (void)message.dump(-1, ' ', false, omlls::json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  omlls::Server server;
  write_out(server.handle(R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"capabilities":{}}})"));
  write_out(server.handle(
      R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///omlls-fuzz/m.s",)"
      R"("languageId":"oml","version":1,"text":"integer n\nproc Main()\n  if n > 1\n    n = Length(\"ab\")\n  endif\nend\n"}}})"));
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  while (auto body = omlls::read_message(in)) {
    write_out(server.handle(*body));
    if (server.exit_requested()) break;
    write_out(server.publish_pending());
  }
  return 0;
}
