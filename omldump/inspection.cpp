/*
 * Inspects a whole file into an Inspection: each part the layout finds is read as far as it goes,
 * and every fault goes into one list. A kind 4 file holds only debugger information, and a
 * settings file ends after its configuration area. Other files go on through descriptions,
 * publics, key tables and debugger records. Their entry points, procedures, public addresses and
 * key bindings seed map_code, their line items seed it separately, and check_bodies then compares
 * the mapped bodies with the debugger's records.
 */
#include "omldump/inspection.h"

#include "interface/text_compression.h"
#include "omldump/code_checks.h"

#include <limits>

namespace omldump {
namespace {

// The first description line is kept plain, and the later ones come from one compressed block that
// is expected to use every remaining byte. A short block is reported, and its lines are kept
// anyway.
void read_descriptions(Inspection& inspection) {
  const Layout& layout = *inspection.layout;
  if (!layout.first_description_line.empty())
    inspection.description_lines.emplace_back(layout.first_description_line.begin(), layout.first_description_line.end());
  if (layout.compressed_descriptions.empty()) return;
  const std::optional<interface::DecompressedText> later = interface::decompress_text_block(layout.compressed_descriptions);
  if (!later) {
    inspection.faults.add("description", "the compressed lines are damaged");
    return;
  }
  if (later->block_size != layout.compressed_descriptions.size())
    inspection.faults.add("description", format("the compressed lines take %zu bytes of the %zu after the first line",
                                                later->block_size, layout.compressed_descriptions.size()));
  for (const std::string& line : later->strings) inspection.description_lines.push_back(line);
}

std::vector<Seed> seeds_of(const Inspection& inspection) {
  std::vector<Seed> seeds;
  const Header& header = inspection.layout->header;
  // Of the four header entry points, index 3 leads to a menu and the rest to bodies.
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int32_t point = header.entry_points[i];
    // Points outside the code are the layout's faults already.
    if (point < 0 || static_cast<std::size_t>(point) >= inspection.layout->code.size()) continue;
    const Seed::Kind kind = i == 3 ? Seed::Kind::menu : Seed::Kind::body;
    seeds.push_back({kind, static_cast<std::uint32_t>(point), std::string(entry_point_names[i]), "header", std::nullopt});
  }
  for (const ProcedureRecord& record : inspection.debugger.procedures_list) {
    if (!record.start.value) continue;
    // An end from 0x8000 up shows as asterisks: the body's end is then found
    // as for a body without a record.
    std::optional<std::uint32_t> end;
    // The record's end is the last byte, so one is added: a start of 0x40 and an end of 0x7f give
    // 0x80. An end before the start gives no end.
    if (record.end.value && *record.end.value >= *record.start.value) end = static_cast<std::uint32_t>(*record.end.value + 1);
    seeds.push_back({Seed::Kind::body, static_cast<std::uint32_t>(*record.start.value), record.name,
                     "debugger procedure " + record.name, end});
  }
  for (const PublicRecord& record : inspection.publics.records) {
    // The main entry repeats Main; addresses outside the code are the
    // table's faults already.
    if (record.kind == 1 || record.address >= inspection.layout->code.size()) continue;
    seeds.push_back({Seed::Kind::body, record.address, record.name, "publics " + record.name, std::nullopt});
  }
  for (std::uint32_t offset : bound_code_offsets(inspection.key_tables))
    seeds.push_back({Seed::Kind::body, offset, "key binding", "key tables", std::nullopt});
  return seeds;
}

// Statements lie in bodies: the debugger's lines find the bodies that only
// a record in the code leads to, such as a command map's entries.
std::vector<Seed> line_seeds_of(const Inspection& inspection) {
  std::vector<Seed> seeds;
  for (const LineRecord& line : inspection.debugger.lines)
    if (line.offset.value && *line.offset.value >= 0)
      seeds.push_back({Seed::Kind::body, static_cast<std::uint32_t>(*line.offset.value), "",
                       "line " + shown(line.line), std::nullopt});
  return seeds;
}

}  // namespace

Inspection inspect(std::span<const std::uint8_t> file) {
  Inspection inspection;
  inspection.file = file;
  inspection.layout = read_layout(ByteView(file), inspection.faults);
  // With no layout, the faults are all there is to return.
  if (!inspection.layout) return inspection;
  Layout& layout = *inspection.layout;
  if (layout.header.kind == file_kind::debugger_information) {
    inspection.debugger = read_debugger_information(layout.debugger_information, inspection.faults);
    check_debugger_information(inspection.debugger, std::numeric_limits<std::size_t>::max(), inspection.faults);
    return inspection;
  }
  if (!layout.configuration_area.empty()) {
    std::optional<PartSizes> parts;
    // Part sizes are known only when the file has code; a settings file leaves them empty.
    if (!layout.settings_only) parts = PartSizes{layout.code.size(), layout.key_table_area.size()};
    inspection.configuration = read_configuration_area(layout.configuration_area, parts, inspection.faults);
    if (layout.settings_only) return inspection;
  }
  read_descriptions(inspection);
  // Only files not of with_configuration kind have their publics read.
  if (layout.header.kind != file_kind::with_configuration)
    inspection.publics =
        read_publics(layout.publics, layout.code.size(), layout.header.entry_points[0], inspection.faults);
  inspection.key_tables = read_key_tables(layout.key_table_area, inspection.faults);
  // The debugger records are read before map_code because their procedures and lines become its
  // seeds.
  inspection.debugger = read_debugger_information(layout.debugger_information, inspection.faults);
  check_debugger_information(inspection.debugger, layout.code.size(), inspection.faults);
  const ByteView code(layout.code);
  inspection.code_map = map_code(code, seeds_of(inspection), inspection.faults, line_seeds_of(inspection));
  check_bodies(code, inspection.code_map, inspection.debugger, inspection.faults);
  return inspection;
}

}  // namespace omldump
