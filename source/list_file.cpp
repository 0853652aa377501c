#include "source/list_file.h"

#include "source/lexer.h"
#include "source/source_reader.h"

namespace source {
namespace {

// A name holds at most 253 characters.
constexpr std::size_t list_line_buffer = 254;

}  // namespace

// The list is read through the include stack; its end closes it.
std::vector<std::string> read_list_file(SourceState& source, const files::RunFiles& files, const std::string& path) {
  std::vector<std::string> entries;
  int depth = open_source_count(source) + 1;
  if (open_source(source, files, path) == files::no_record) return entries;
  while (open_source_count(source) >= depth && !at_end_of_input(source)) {
    std::string line = read_text_line({source, files.table}, list_line_buffer);
    if (!line.empty()) entries.push_back(std::move(line));
  }
  return entries;
}

}  // namespace source
