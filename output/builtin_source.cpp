#include "output/builtin_source.h"

#include "compiler/context.h"
#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "diagnostics/formatter.h"
#include "file_format/section_table.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "output/compiled_macro.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace output {
namespace {

constexpr std::string_view line_end = "\r\n";
// A byte line ends once it is longer than this: 12 bytes to a full line.
constexpr std::size_t longest_byte_line = 70;

struct Member {
  std::string name;
  std::span<const std::uint8_t> bytes;
  bool ends_code = false;  // holds the code's last byte
};

// Splits the bytes at each named start, the part before the first start
// going to the base name. Starts are taken in order of place, so every
// member has its own bytes even where a name was declared before one that
// lies earlier.
void split(std::string_view base, std::span<const std::uint8_t> bytes, std::vector<ImageMember> starts,
           std::vector<Member>& members) {
  std::stable_sort(starts.begin(), starts.end(),
                   [](const ImageMember& a, const ImageMember& b) { return a.start < b.start; });
  std::size_t from = 0;
  std::string name(base);
  for (const ImageMember& next : starts) {
    std::size_t to = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(next.start, 0)), from, bytes.size());
    members.push_back({name, bytes.subspan(from, to - from)});
    name = next.name;
    from = to;
  }
  members.push_back({name, bytes.subspan(from)});
}

std::string hex_byte(std::uint8_t value) {
  constexpr char digits[] = "0123456789abcdef";
  return {'0', 'x', digits[value >> 4], digits[value & 0x0F]};
}

// Two blanks before the first byte of a line and ", " between bytes. A
// full line ends in ", " wherever it stands in its member, except the line
// that holds the code's last byte; a member's last partial line ends
// without it.
void append_byte_lines(std::string& text, const Member& member) {
  std::string line;
  for (std::size_t i = 0; i < member.bytes.size(); ++i) {
    line += line.empty() ? "  " : ", ";
    line += hex_byte(member.bytes[i]);
    if (line.size() <= longest_byte_line) continue;
    const bool last_of_code = member.ends_code && i + 1 == member.bytes.size();
    if (!last_of_code) line += ", ";
    text += line;
    text += line_end;
    line.clear();
  }
  if (!line.empty()) text += line + std::string(line_end);
}

std::vector<Member> members_of(const CompiledImage& image) {
  std::vector<Member> members;
  split("BuiltInMacroBase", image.code, image.code_members, members);
  const std::uint8_t* code_end = image.code.data() + image.code.size();
  for (Member& member : members)
    member.ends_code = !member.bytes.empty() && member.bytes.data() + member.bytes.size() == code_end;
  // The key-table area of the empty top-level table alone counts as empty.
  const std::size_t key_tables =
      file_format::compute_section_table(image.key_table_area.size(), 0, 0)[file_format::key_table_section].size;
  split("KeyDefBase", std::span<const std::uint8_t>(image.key_table_area).first(key_tables),
        image.key_table_members, members);
  return members;
}

void write_text(compiler::Context& cx, int record, const std::string& text) {
  files::write(cx.file_table, record, text.data(), text.size());
}

int create_output(compiler::Context& cx, const std::string& name) {
  int record = files::create_file(cx.file_table, name);
  files::set_delete_mark(cx.file_table, record, true);
  return record;
}

}  // namespace

BuiltinSourceTexts builtin_source_texts(const CompiledImage& image) {
  BuiltinSourceTexts texts;
  texts.source = "#include \"../local.h\"\r\n#include \"bind.h\"\r\n\r\nBindStuff bind_stuff = {\r\n";
  texts.header = "typedef struct {\r\n";
  for (const Member& member : members_of(image)) {
    texts.header += "    unsigned char " + member.name + "[" + std::to_string(member.bytes.size()) + "];\r\n";
    texts.source += "{\r\n";
    append_byte_lines(texts.source, member);
    texts.source += "},\r\n";
  }
  texts.source += "};\r\n";
  texts.header += "} BindStuff;\r\n\r\nextern BindStuff bind_stuff;\r\n";
  return texts;
}

void write_builtin_macro_source(compiler::Context& cx, const CompiledImage& image) {
  if (diagnostics::diagnostics_state().error_count != 0) return;
  const files::FileNames& names = cx.file_names;
  diagnostics::say(diagnostics::format_message("Writing output to file '%s'", {names.output}));
  // Set before the attempt: a file that could not be opened is left alone.
  cx.output_files.outputs_begun = true;
  const int source = create_output(cx, names.output);
  const int header = create_output(cx, names.header);
  const BuiltinSourceTexts texts = builtin_source_texts(image);
  write_text(cx, source, texts.source);
  write_text(cx, header, texts.header);
  files::set_delete_mark(cx.file_table, source, false);
  files::set_delete_mark(cx.file_table, header, false);
}

}  // namespace output
