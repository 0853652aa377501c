#include "omlls/framing.h"

#include <cstdlib>

namespace omlls {
namespace {

// The largest body taken: a bigger length is a broken header, not a buffer
// to allocate.
constexpr std::size_t max_body_length = 256u * 1024u * 1024u;

bool starts_with_ignoring_case(const std::string& line, const std::string& prefix) {
  if (line.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

}  // namespace

std::optional<std::string> read_message(std::istream& in) {
  std::optional<std::size_t> length;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!length) continue;  // stray blank lines between messages
      std::string body(*length, '\0');
      if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) return std::nullopt;
      return body;
    }
    const std::string name = "Content-Length:";
    if (!starts_with_ignoring_case(line, name)) continue;  // other headers carry nothing we need
    char* end = nullptr;
    unsigned long long value = std::strtoull(line.c_str() + name.size(), &end, 10);
    if (end == line.c_str() + name.size() || value > max_body_length) return std::nullopt;
    length = static_cast<std::size_t>(value);
  }
  return std::nullopt;
}

void write_message(std::ostream& out, const std::string& body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace omlls
