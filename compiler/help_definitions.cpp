#include "compiler/help_definitions.h"

#include "codegen/code_buffer.h"
#include "compiler/code_body.h"
#include "compiler/compiling_state.h"
#include "compiler/context.h"
#include "compiler/declarations.h"
#include "compiler/map_entries.h"
#include "compiler/menu_options.h"
#include "compiler/string_values.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "file_format/menu_records.h"
#include "file_format/text_compression.h"
#include "source/lexer.h"
#include "source/positions.h"
#include "source/preprocessor.h"
#include "source/token.h"
#include "vocabulary/name_order.h"

#include <algorithm>
#include <string>
#include <vector>

namespace compiler {
namespace {

namespace code = source::token_code;
using file_format::append_text_record;
using file_format::compress_text_records;
using file_format::CompressedText;
using file_format::header_bytes;
using file_format::longest_compressed_string;
using file_format::menu_header_size;
using file_format::MenuHeader;
using symbols::Symbol;

constexpr std::size_t most_lines_in_height = 255;

struct Lines {
  std::vector<std::uint8_t> records;  // a 16-bit length and the text, line after line
  std::size_t count = 0;
};

bool same_place(const diagnostics::SourcePosition& a, const diagnostics::SourcePosition& b) {
  return a.file == b.file && a.line == b.line && a.column == b.column;
}

// One constant string per line up to "end"; its code is removed again. A
// line longer than a compressed string can hold keeps its first 255 bytes.
// A line that reads no token at all ends the lines, so that what stands
// there is reported once, in place of "end".
Lines read_lines(Context& cx) {
  Lines lines;
  for (;;) {
    source::compile_directives_between_items(cx.sources, cx.run_files(), cx.symbols);
    const int token = source::current_token(cx.tokens()).code;
    if (token == code::keyword_end || token == code::end_of_input) break;
    const diagnostics::SourcePosition at = source::current_token_position(cx.tokens());
    std::string text = compiler::constant_string_text(cx);
    if (text.size() > longest_compressed_string) {
      diagnostics::report_string_truncated(at);
      text.resize(longest_compressed_string);
    }
    append_text_record(lines.records, text);
    ++lines.count;
    if (same_place(at, source::current_token_position(cx.tokens()))) break;
  }
  return lines;
}

// The compressed block must fit into the room the code buffer has left.
std::size_t append_compressed(Context& cx, const Lines& lines) {
  CompressedText text = compress_text_records(lines.records);
  codegen::CodeBufferState& buffer = cx.code_buffer;
  const std::size_t room = static_cast<std::size_t>(codegen::code_capacity(buffer) - codegen::write_position(buffer));
  if (text.block.size() >= room && !text.block.empty()) {
    diagnostics::report_macro_too_long();
    return text.longest;
  }
  codegen::emit_raw(buffer, text.block);
  return text.longest;
}

// The options, the header's room and the title. The options' expressions
// leave no code: the header takes the definition's first bytes.
MenuOptions read_help_head(Context& cx, const std::string& name, Symbol& help) {
  MenuOptions options;
  read_menu_options(cx, OptionConstruct::help, options);
  codegen::truncate(cx.code_buffer, help.address);
  for (std::size_t i = 0; i < menu_header_size; ++i) codegen::emit_byte(cx.code_buffer, 0);
  codegen::emit_byte(cx.code_buffer, static_cast<std::int32_t>(options.title.size()));
  codegen::emit_raw(cx.code_buffer,
                    {reinterpret_cast<const std::uint8_t*>(options.title.data()), options.title.size()});
  if (vocabulary::same_name(name, "KeyAssignments")) {
    cx.help_definitions.key_assignments_offset = codegen::write_position(cx.code_buffer);
    help.flags |= symbols::flag::used;
  }
  return options;
}

// Without width or height the window fits the lines.
void write_help_header(Context& cx, const Symbol& help, MenuHeader header, const Lines& lines, std::size_t longest) {
  header.mark = 0;
  if (header.width == 0) header.width = static_cast<std::uint8_t>(longest);
  if (header.count == 0) header.count = static_cast<std::uint8_t>(std::min(lines.count, most_lines_in_height));
  const auto bytes = header_bytes(header);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    codegen::patch_byte(cx.code_buffer, help.address + static_cast<std::int32_t>(i), bytes[i]);
}

}  // namespace


void compile_help_or_data_definition(Context& cx) {
  const bool help = source::current_token(cx.tokens()).code == code::keyword_helpdef;
  const bool forward = cx.compiling.block.modes.forward;
  const std::int32_t start = codegen::write_position(cx.code_buffer);
  if (!forward) diagnostics::progress_dot();
  compiler::Block block(cx.compiling.block);
  cx.compiling.block.context = compiler::DeclarationContext::help_or_data;
  source::next_token(cx.tokens());
  const std::string name = source::current_token(cx.tokens()).text;
  const auto kind = help ? symbols::Kind::help_definition : symbols::Kind::data_definition;
  Symbol& definition = *compiler::declare_or_complete_global(cx, kind, symbols::type::none).symbol;
  if (forward) return;
  definition.flags |= symbols::flag::definition;
  definition.address = start;

  MenuOptions options;
  if (help) options = read_help_head(cx, name, definition);
  const Lines lines = read_lines(cx);
  const std::size_t longest = append_compressed(cx, lines);
  if (help) write_help_header(cx, definition, options.header, lines, longest);
  compiler::read_end_and_name(cx, name);
  compiler::add_map_entry(cx, codegen::write_position(cx.code_buffer) - start, 0, name,
                          help ? compiler::MapRow::help : compiler::MapRow::data);
}

}  // namespace compiler
