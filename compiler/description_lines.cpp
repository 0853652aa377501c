/*
 * Keeps the text of each "$" line: the first one, cut to first_description_capacity characters, in
 * its own field, and each later one appended as a record to further_lines.
 */
#include "compiler/description_lines.h"

#include "compiler/context.h"
#include "file_format/text_compression.h"
#include "source/lexer.h"
#include "source/token.h"

namespace compiler {
namespace {

void keep_description_line(Context& cx, const std::string& text) {
  if (!cx.descriptions.has_first_line) {
    cx.descriptions.has_first_line = true;
    cx.descriptions.first_line = text.substr(0, first_description_capacity);
    return;
  }
  file_format::append_text_record(cx.descriptions.further_lines, text);
}

}  // namespace

void compile_description_line(Context& cx) {
  source::read_raw_rest_of_line(cx.tokens());
  keep_description_line(cx, source::current_token(cx.tokens()).text);
  source::next_token(cx.tokens());
}

}  // namespace compiler
