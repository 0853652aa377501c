#include "compiler/description_lines.h"

#include "compiler/module_records.h"
#include "file_format/text_compression.h"
#include "platform/thread_binding.h"
#include "source/lexer.h"
#include "source/token.h"

namespace compiler {
namespace {

DescriptionState& descriptions() { return platform::bound<DescriptionState>(); }

void keep_description_line(const std::string& text) {
  if (!descriptions().has_first_line) {
    descriptions().has_first_line = true;
    descriptions().first_line = text.substr(0, first_description_capacity);
    return;
  }
  file_format::append_text_record(descriptions().further_lines, text);
}

}  // namespace

DescriptionState& description_state() { return descriptions(); }

void compile_description_line() {
  source::read_raw_rest_of_line(tokens());
  keep_description_line(source::current_token(tokens()).text);
  source::next_token(tokens());
}

}  // namespace compiler
