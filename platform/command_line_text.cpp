#include "platform/command_line_text.h"

namespace platform {
namespace {

bool needs_quotes(const std::string& argument) {
  return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

std::string quoted(const std::string& argument) {
  std::string text = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each stands for itself
    // when doubled, and one more escapes the quote.
    text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    text += c;
    backslashes = 0;
  }
  // The closing quote follows, so trailing backslashes are doubled too.
  text.append(2 * backslashes, '\\');
  return text + "\"";
}

std::string program_name(const std::string& argument) {
  std::string text = "\"";
  for (char c : argument)
    if (c != '"') text += c;
  return text + "\"";
}

}  // namespace

std::string command_line_text(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::string();
  std::string text = program_name(arguments[0]);
  for (std::size_t i = 1; i < arguments.size(); ++i)
    text += ' ' + (needs_quotes(arguments[i]) ? quoted(arguments[i]) : arguments[i]);
  return text;
}

}  // namespace platform
