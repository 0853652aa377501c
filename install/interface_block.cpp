/*
 * Builds the interface block that installation writes. interface_length measures the sections
 * after the head from the image's section table, recorded_source_name rewrites the source name
 * under -q and -!, and interface_block stores that name into the area's head and joins the head
 * with the key-table area, the publics table and the code.
 */
#include "install/interface_block.h"

#include "compiler/context.h"
#include "file_format/publics_table.h"
#include "file_format/section_table.h"
#include "files/file_names.h"
#include "files/options.h"
#include "output/compiled_macro.h"
#include "platform/filesystem.h"

#include <algorithm>

namespace install {
namespace {

namespace area = vocabulary::configuration_area;
constexpr char separator = platform::directory_separator;

// An empty publics table is its 4-byte head alone.
constexpr std::uint16_t empty_publics_size = file_format::publics_head_size;

// Takes the first count bytes of bytes; count must not exceed bytes.size().
void append(std::vector<std::uint8_t>& block, const std::vector<std::uint8_t>& bytes, std::size_t count) {
  block.insert(block.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

std::uint32_t interface_length(const output::CompiledImage& image) {
  const file_format::SectionTable sections = output::section_table_of(image);
  const file_format::SectionEntry& keys = sections[file_format::key_table_section];
  const file_format::SectionEntry& publics = sections[file_format::publics_section];
  const file_format::SectionEntry& code = sections[file_format::code_section];
  if (keys.size == 0 && publics.size == empty_publics_size && code.size == 0) return 0;
  // The code section is taken as the last, so its end is the length of everything after the head.
  return code.offset + code.size;
}

std::string recorded_source_name(const std::string& source_name, bool quiet, bool no_prompting) {
  // The name is rewritten only when both quiet and no-prompting are set.
  if (!quiet || !no_prompting) return source_name;
  const std::string directory = files::directory_part(source_name);
  // A directory part shorter than two characters, such as a lone separator, has no last directory
  // to inspect.
  if (directory.size() < 2) return source_name;
  // The last directory of the path: between the separator before it and
  // the one that ends the directory part.
  const std::size_t start = directory.rfind(separator, directory.size() - 2);
  // No separator before the last directory, as with a single relative directory, leaves the name
  // as it is.
  if (start == std::string::npos) return source_name;
  const char first = directory[start + 1];
  if (first < '0' || first > '9') return source_name;
  // With / as separator, src/7/main.ui has directory src/7/, start at the first /, first '7', and
  // becomes src/ui/main.ui.
  return directory.substr(0, start + 1) + "ui" + separator + source_name.substr(directory.size());
}

std::vector<std::uint8_t> interface_block(compiler::Context& cx, vocabulary::ConfigurationArea& image_area,
                                          const output::CompiledImage& image) {
  const files::Options& options = cx.options;
  std::string name = recorded_source_name(cx.file_names.source, options.quiet, options.no_prompting);
  // The field keeps a terminating zero.
  name.resize(std::min(name.size(), area::source_name_size - 1));
  // The whole field is zeroed first, so a shorter name leaves no bytes of an earlier one and the
  // zero terminator is always present.
  std::fill_n(image_area.begin() + area::source_name, area::source_name_size, 0);
  std::copy(name.begin(), name.end(), image_area.begin() + area::source_name);

  const file_format::SectionTable sections = output::section_table_of(image);
  // The head is copied from the updated area, so the name stored above is part of the block.
  std::vector<std::uint8_t> block(image_area.begin(), image_area.begin() + interface_head_size);
  // Only the key-table section's recorded size is taken from key_table_area; the publics table and
  // the code go in whole.
  append(block, image.key_table_area, sections[file_format::key_table_section].size);
  append(block, image.publics_table, image.publics_table.size());
  append(block, image.code, image.code.size());
  return block;
}

}  // namespace install
