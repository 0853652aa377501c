#pragma once
// The base protocol of the language server: messages framed by a
// "Content-Length" header, on standard input and output.
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace omlls {

// The body of the next message; none at the end of input or when the
// header is broken beyond recovery (no length).
std::optional<std::string> read_message(std::istream& in);
void write_message(std::ostream& out, const std::string& body);

}  // namespace omlls
