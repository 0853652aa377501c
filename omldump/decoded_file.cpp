/*
 * Decodes a whole file into a DecodedFile, reading each part the layout finds and adding every
 * fault to one list. A file of kind 4 holds only debugger information, which is checked without a
 * code size, and a settings file stops after its configuration area. Otherwise the descriptions,
 * publics, key tables and debugger records are read in turn. Their entry points, procedures,
 * public addresses and key bindings become seeds from which map_code walks the code, and
 * check_bodies then compares the map with the debugger's records.
 */
#include "omldump/decoded_file.h"

#include "file_format/text_compression.h"
#include "omldump/code_checks.h"


namespace omldump {
namespace {

// The first description line is stored plain; the rest form one compressed block, which is
// expected to fill every byte after it. A block that decodes but ends early is reported, and its
// lines are still kept.
void read_descriptions(DecodedFile& decoded) {
  const Layout& layout = *decoded.layout;
  if (!layout.first_description_line.empty())
    decoded.description_lines.emplace_back(layout.first_description_line.begin(), layout.first_description_line.end());
  if (layout.compressed_descriptions.empty()) return;
  const std::optional<file_format::DecompressedText> later = file_format::decompress_text_block(layout.compressed_descriptions);
  if (!later) {
    decoded.faults.add("description", "the compressed lines are damaged");
    return;
  }
  if (later->block_size != layout.compressed_descriptions.size())
    decoded.faults.add("description", format("the compressed lines take %zu bytes of the %zu after the first line",
                                                later->block_size, layout.compressed_descriptions.size()));
  for (const std::string& line : later->strings) decoded.description_lines.push_back(line);
}

std::vector<Seed> seeds_of(const DecodedFile& decoded) {
  std::vector<Seed> seeds;
  const Header& header = decoded.layout->header;
  // There are four header entry points: the fourth leads to a menu and the others lead to bodies.
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int32_t point = header.entry_points[i];
    // Points outside the code are the layout's faults already.
    if (point < 0 || static_cast<std::size_t>(point) >= decoded.layout->code.size()) continue;
    const Seed::Kind kind = i == 3 ? Seed::Kind::menu : Seed::Kind::body;
    seeds.push_back({kind, static_cast<std::uint32_t>(point), std::string(entry_point_names[i]), "header", std::nullopt});
  }
  for (const ProcedureRecord& record : decoded.debugger.procedures_list) {
    if (!record.start.value) continue;
    // An end from 0x8000 up shows as asterisks: the body's end is then found
    // as for a body without a record.
    std::optional<std::uint32_t> end;
    // Records give the last byte and the seed takes one past it, so a start of 0x10 and an end of
    // 0x2f give 0x30. An end before the start is dropped.
    if (record.end.value && *record.end.value >= *record.start.value) end = static_cast<std::uint32_t>(*record.end.value + 1);
    seeds.push_back({Seed::Kind::body, static_cast<std::uint32_t>(*record.start.value), record.name,
                     "debugger procedure " + record.name, end});
  }
  for (const PublicRecord& record : decoded.publics.records) {
    // The main entry repeats Main; addresses outside the code are the
    // table's faults already.
    if (record.kind == 1 || record.address >= decoded.layout->code.size()) continue;
    seeds.push_back({Seed::Kind::body, record.address, record.name, "publics " + record.name, std::nullopt});
  }
  // Each code offset a key binding leads to is treated as the start of a body.
  for (std::uint32_t offset : bound_code_offsets(decoded.key_tables))
    seeds.push_back({Seed::Kind::body, offset, "key binding", "key tables", std::nullopt});
  return seeds;
}

// Statements lie in bodies: the debugger's lines find the bodies that only
// a record in the code leads to, such as a command map's entries.
std::vector<Seed> line_seeds_of(const DecodedFile& decoded) {
  std::vector<Seed> seeds;
  for (const LineRecord& line : decoded.debugger.lines)
    if (line.offset.value && *line.offset.value >= 0)
      seeds.push_back({Seed::Kind::body, static_cast<std::uint32_t>(*line.offset.value), "",
                       "line " + shown(line.line), std::nullopt});
  return seeds;
}

}  // namespace

DecodedFile decode_file(std::span<const std::uint8_t> file) {
  DecodedFile decoded;
  decoded.file = file;
  decoded.layout = read_layout(ByteView(file), decoded.faults);
  // Without a layout no part can be found, so only the faults are returned.
  if (!decoded.layout) return decoded;
  Layout& layout = *decoded.layout;
  if (layout.header.kind == file_kind::debugger_information) {
    decoded.debugger = read_debugger_information(layout.debugger_information, decoded.faults);
    check_debugger_information(decoded.debugger, std::nullopt, decoded.faults);
    return decoded;
  }
  if (!layout.configuration_area.empty()) {
    std::optional<PartSizes> parts;
    // A settings file has no code or key tables, so the offsets cannot be checked against them.
    if (!layout.settings_only) parts = PartSizes{layout.code.size(), layout.key_table_area.size()};
    decoded.configuration = read_configuration_area(layout.configuration_area, parts, decoded.faults);
    if (layout.settings_only) return decoded;
  }
  read_descriptions(decoded);
  // For files of with_configuration kind no publics table is read, and publics keeps its default.
  if (layout.header.kind != file_kind::with_configuration)
    decoded.publics =
        read_publics(layout.publics, layout.code.size(), layout.header.entry_points[0], decoded.faults);
  decoded.key_tables = read_key_tables(layout.key_table_area, decoded.faults);
  // The debugger records are read before the code map because their procedures and lines seed it.
  decoded.debugger = read_debugger_information(layout.debugger_information, decoded.faults);
  check_debugger_information(decoded.debugger, layout.code.size(), decoded.faults);
  const ByteView code(layout.code);
  decoded.code_map = map_code(code, seeds_of(decoded), decoded.faults, line_seeds_of(decoded));
  check_bodies(code, decoded.code_map, decoded.debugger, decoded.faults);
  return decoded;
}

}  // namespace omldump
