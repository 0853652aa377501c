/*
 * Turns a DecodedFile into a plain-text listing: the header, any configuration area, the section
 * table, descriptions, publics, key tables, the code with its bodies, menus and data, and the
 * debugger information. A single Printer walks these parts in that fixed order and appends lines
 * to its out_ string. It reads everything from the DecodedFile it holds by reference, so that
 * object must outlive the Printer. Code offsets are shown through body_reference wherever bodies
 * or menus are named, so key bindings, menu items and operands print the same names as the code
 * part. quoted escapes the file's text wherever it is shown in quotes.
 */
#include "omldump/listing.h"

#include "codegen/instructions.h"
#include "omldump/commands.h"
#include "omldump/external_entries.h"
#include "vocabulary/key_codes.h"

#include <algorithm>

namespace omldump {
namespace {

using codegen::Operands;

// Longer string literals are cut to this many characters, followed by their full length.
constexpr std::size_t longest_quoted_literal = 60;
// At most this many raw instruction bytes are shown. Five "xx " groups fill 15 of the 17-column
// field, which leaves room for the ".." marker.
constexpr std::size_t raw_bytes_shown = 5;

class Printer {
 public:
  explicit Printer(const DecodedFile& decoded) : decoded_(decoded) {}

  std::string run(const std::string& file_name) {
    line(format("%s: %zu bytes", file_name.c_str(), decoded_.file.size()));
    // Without a layout, only the file-name line is produced.
    if (!decoded_.layout) return out_;
    const Layout& layout = *decoded_.layout;
    header(layout.header);
    if (decoded_.configuration) configuration(*decoded_.configuration);
    if (has_parts(layout)) {
      sections(layout);
      descriptions();
      // Files with a configuration area contain no publics table.
      if (layout.header.kind != file_kind::with_configuration) publics();
      key_tables();
      code(layout.code);
    }
    // Called for every layout, including a debugger-only file; the part returns early when nothing
    // is present.
    debugger(layout);
    return out_;
  }

 private:
  void line(const std::string& text) {
    // Trailing spaces left by padded fields are dropped. For an empty or all-space text,
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the line becomes empty.
    out_ += text.substr(0, text.find_last_not_of(' ') + 1);
    out_ += '\n';
  }

  void title(const std::string& text) {
    line("");
    line(text);
  }

  static bool has_parts(const Layout& layout) {
    const std::uint8_t kind = layout.header.kind;
    // Settings files and debugger-information files have only their header, and any configuration
    // area, to show.
    return kind == file_kind::compiled_macro || kind == file_kind::interface_block ||
           (kind == file_kind::with_configuration && !layout.settings_only);
  }

  static std::string_view kind_name(const Layout& layout) {
    switch (layout.header.kind) {
      case file_kind::compiled_macro: return "compiled macro file";
      case file_kind::with_configuration:
        return layout.settings_only ? "settings file" : "compiled macro file with a configuration area";
      case file_kind::interface_block: return "interface block";
      // read_layout returns layouts for only four kinds, so the one remaining here is debugger
      // information.
      default: return "debugger information";
    }
  }

  void header(const Header& header) {
    title("Header");
    line(format("  format version  %u", header.format_version));
    line(format("  file kind       %u (%s)", header.kind, kind_name(*decoded_.layout).data()));
    if (header.kind == file_kind::debugger_information) return;
    std::string points;
    for (std::size_t i = 0; i < 4; ++i) {
      if (i) points += ", ";
      points += std::string(entry_point_names[i]) + " ";
      // -1 marks an unused entry point; others are code offsets shown in hex.
      points += header.entry_points[i] == -1 ? std::string("none") : hex(static_cast<std::uint32_t>(header.entry_points[i]));
    }
    line("  entry points    " + points);
  }

  void sections(const Layout& layout) {
    title("Sections");
    line("  section         size  offset  file position");
    for (std::size_t i = 0; i < 3; ++i) {
      const SectionEntry& entry = layout.header.sections[i];
      line(format("  %zu %-12s %6u  %6u  %s", i, section_names[i].data(), entry.size, entry.offset,
                  section_position(layout, i).c_str()));
    }
    const SectionEntry& description = layout.header.sections[3];
    // Section 3's offset field is the first line's length, so this row gets no file position.
    line(format("  3 %-12s %6u          first line %u bytes", section_names[3].data(), description.size, description.offset));
  }

  void configuration(const ConfigurationArea& area) {
    title("Configuration area");
    // KeyAssignments names code, so it is shown with its body or menu name. PromptKeys is shown
    // only as a number.
    line("  KeyAssignments  " + (area.key_assignments == -1 ? std::string("none") : body_reference(area.key_assignments)));
    line("  PromptKeys      " + (area.prompt_keys == -1 ? std::string("none") : hex(area.prompt_keys)));
    if (!area.source_name.empty()) line("  source          " + quoted(area.source_name));
    if (!area.has_settings) return;
    line(format("  settings that differ from the defaults: %zu", area.changed.size()));
    for (const SettingValue& setting : area.changed)
      line(format("    %-32s %s (default %s)", setting.name.c_str(), setting.value.c_str(), setting.initial.c_str()));
  }

  // Where a section lies in the file. After a configuration area the
  // publics table is left out, and the code follows the key tables.
  static std::string section_position(const Layout& layout, std::size_t index) {
    // Other kinds place every section at areas_start plus its offset.
    if (layout.header.kind != file_kind::with_configuration)
      return hex(static_cast<std::uint32_t>(layout.areas_start + layout.header.sections[index].offset));
    if (index == 1) return "not written";
    // In this form the code sits right after the key tables, not at its section offset.
    return hex(static_cast<std::uint32_t>(index == 0 ? layout.areas_start : layout.code_file_position));
  }

  void descriptions() {
    const std::span<const std::uint8_t> undivided = decoded_.layout->undivided_description;
    // This form records no first-line length, so the area is not split and only its size is
    // mentioned.
    if (!undivided.empty())
      line(format("  the description area of %zu bytes does not say where its first line ends", undivided.size()));
    if (decoded_.description_lines.empty()) return;
    title("Description");
    for (std::size_t i = 0; i < decoded_.description_lines.size(); ++i)
      line(format("  %zu  ", i + 1) + quoted(decoded_.description_lines[i]));
  }

  void publics() {
    const PublicsTable& table = decoded_.publics;
    title(format("Publics: %u bytes, records: %zu", table.total_size, table.records.size()));
    for (const PublicRecord& record : table.records)
      line(format("  %s  %-10s  %s", hex(record.address).c_str(), public_kind_name(record.kind).data(), record.name.c_str()));
  }

  static std::string key_text(std::uint16_t key) {
    return format("0x%04x <%s>", key, vocabulary::key_code_to_text(key).text.c_str());
  }

  std::string binding_text(std::uint32_t value) const {
    // Values from first_code_binding upward are code offsets plus that base. Smaller values are
    // command numbers, named when known.
    if (value >= first_code_binding) return "code " + body_reference(value - first_code_binding);
    const std::optional<std::string_view> name = command_name(static_cast<int>(value));
    return format("command %u %s", value, name ? name->data() : "(unknown)");
  }

  void key_list(const KeyTable& table, const KeyList& list, const std::string& indent) {
    for (const KeyBinding& binding : list.keys) {
      // A prefix key prints its second-key list's position and name, then the list itself two
      // spaces deeper. Only first-key bindings carry sub_list, so the recursion goes at most one
      // level deep.
      if (binding.sub_list) {
        const KeyList& sub_list = table.sub_lists[*binding.sub_list];
        line(indent + key_text(binding.key) + format("  prefix, list at %s named ", hex(static_cast<std::uint32_t>(sub_list.position)).c_str()) + quoted(sub_list.name));
        key_list(table, sub_list, indent + "  ");
        continue;
      }
      line(indent + key_text(binding.key) + "  " + binding_text(binding.value));
    }
  }

  void key_tables() {
    const KeyTableArea& area = decoded_.key_tables;
    if (area.tables.empty()) {
      title("Key tables: none");
      return;
    }
    title(format("Key tables: %zu", area.tables.size()));
    for (const KeyTable& table : area.tables) {
      line(format("  table at %s, %u bytes, %s", hex(static_cast<std::uint32_t>(table.position)).c_str(), table.size,
                  table.key_definition ? "key definition" : "top-level keys"));
      // key_list prints nothing for an empty list, so this line stands in for it.
      if (table.first_keys.keys.empty()) line("    no keys");
      key_list(table, table.first_keys, "    ");
    }
  }

  // A code offset with the name of the body or menu found there.
  std::string body_reference(std::uint32_t offset) const {
    std::string text = hex(offset);
    auto body = decoded_.code_map.bodies.find(offset);
    // Only the first of a body's names is shown. A menu at the same offset appends its name as
    // well.
    if (body != decoded_.code_map.bodies.end() && !body->second.names.empty()) text += " " + body->second.names[0];
    auto menu = decoded_.code_map.menus.find(offset);
    if (menu != decoded_.code_map.menus.end()) text += " menu " + menu->second.name;
    return text;
  }

  // An external procedure's entry with its entry-point name.
  std::string external_reference(std::uint32_t offset) const {
    std::string text = hex(offset);
    // The entry is read from the code afresh for each reference. When it cannot be read, only the
    // offset is shown.
    const std::optional<ExternalEntry> entry = read_external_entry(ByteView(decoded_.layout->code), offset);
    if (entry) text += " " + quoted(entry->name) + (entry->pascal ? " pascal" : "");
    return text;
  }

  std::string operand_text(const Instruction& instruction) const {
    const std::int32_t value = instruction.operand;
    switch (instruction.operands()) {
      case Operands::none: return "";
      case Operands::literal_byte:
      case Operands::literal_word:
      case Operands::literal_long:
      case Operands::local_byte:
      case Operands::local_word:
      case Operands::parameter_bytes:
      case Operands::frame_size:
      case Operands::capacity:
      case Operands::setting:
      // Counts, sizes, settings and bounds print as signed decimals, as decoded.
      case Operands::bound: return format("%d", value);
      case Operands::global_byte:
      // Globals are addresses, shown as unsigned 16-bit hex.
      case Operands::global_word: return hex(static_cast<std::uint16_t>(value));
      case Operands::external: return external_reference(static_cast<std::uint16_t>(value));
      case Operands::procedure:
      // Procedure and menu operands are code offsets, taken as 16 bits.
      case Operands::menu: return body_reference(static_cast<std::uint16_t>(value));
      case Operands::jump_byte:
      // Jumps show their absolute target offset, not the displacement.
      case Operands::jump_word: return hex(static_cast<std::uint32_t>(instruction.jump_target()));
      case Operands::temporary: return format("%d, capacity %d", value, instruction.second_operand);
      case Operands::string_literal: {
        std::string shown = quoted(instruction.text.substr(0, longest_quoted_literal));
        // A 75-character literal shows its first 60 characters quoted, followed by "... (75
        // characters)".
        if (instruction.text.size() > longest_quoted_literal) shown += format("... (%zu characters)", instruction.text.size());
        return shown;
      }
    }
    // Reached only for an operand layout outside the enumerators listed above.
    return "";
  }

  static std::string raw_bytes(ByteView code, const Instruction& instruction) {
    std::string text;
    // An 8-byte instruction shows five bytes followed by "..".
    for (std::size_t i = 0; i < std::min<std::size_t>(instruction.length, raw_bytes_shown); ++i)
      text += format("%02x ", *code.byte(instruction.offset + i));
    if (instruction.length > raw_bytes_shown) text += "..";
    return text;
  }

  void instruction_line(ByteView code, const Instruction& instruction) {
    std::string mnemonic, operands;
    // Commands have no table row. They show their name, or "command" when unnamed, and always
    // their number.
    if (instruction.is_command()) {
      const std::optional<std::string_view> name = command_name(instruction.command);
      mnemonic = name ? std::string(*name) : "command";
      operands = format("(command %s)", hex(static_cast<std::uint32_t>(instruction.command), 3).c_str());
    } else {
      mnemonic = std::string(instruction.row->name);
      operands = operand_text(instruction);
    }
    line(format("  %04x  %-17s %-12s %s", instruction.offset, raw_bytes(code, instruction).c_str(), mnemonic.c_str(),
                operands.c_str()));
  }

  void body(ByteView code, const Body& body) {
    std::string names;
    // Names are joined as " a, b": a leading space before the first and a comma before each later
    // one.
    for (const std::string& name : body.names) names += (names.empty() ? " " : ", ") + name;
    line("");
    line(format("%s  body%s: %u bytes, parameters %d, frame %d", hex(body.start).c_str(), names.c_str(),
                body.end - body.start, body.parameter_bytes, body.frame_size));
    for (const Instruction& instruction : body.instructions) instruction_line(code, instruction);
    if (!body.decoded_whole) line("  (the body does not decode to its end)");
  }

  void menu(const MenuRecord& menu) {
    line("");
    line(format("%s  menu record %s: %u bytes, flags 0x%04x, %u items, width %u, history %u, x %u, y %u",
                hex(menu.start).c_str(), quoted(menu.name).c_str(), menu.end - menu.start, menu.flags, menu.count,
                menu.width, menu.history, menu.x, menu.y));
    if (!menu.title.empty()) line("  title " + quoted(menu.title));
    if (menu.history_body) line("  history " + body_reference(*menu.history_body));
    for (const MenuItem& item : menu.items) {
      std::string text = format("  %04x  item %s flags 0x%08x, hot key column %u", item.position, quoted(item.text).c_str(),
                                item.flags, item.hot_key_column);
      if (item.flags_body) text += ", flags " + body_reference(*item.flags_body);
      if (item.value_body) text += format(", value field %s width %d", body_reference(*item.value_body).c_str(), item.value_width);
      if (item.binding) text += ", runs " + binding_text(*item.binding);
      // key_label_not_placed is shown as none; other labels are shown in hex.
      if (item.key_label) text += ", key label " + (*item.key_label == key_label_not_placed ? std::string("none") : hex(*item.key_label));
      if (item.help) text += ", help " + quoted(*item.help);
      line(text);
    }
  }

  void data(ByteView code, std::uint32_t start, std::uint32_t end) {
    line("");
    line(format("%s  data: %u bytes", hex(start).c_str(), end - start));
    // Sixteen bytes go on each row. A short last row is padded by %-48s (sixteen "xx " groups) so
    // the character column stays aligned, and bytes outside 0x20 to 0x7E show as ".".
    for (std::uint32_t row = start; row < end; row += 16) {
      std::string bytes, characters;
      for (std::uint32_t at = row; at < std::min(end, row + 16); ++at) {
        const std::uint8_t byte = *code.byte(at);
        bytes += format("%02x ", byte);
        characters += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
      }
      line(format("  %04x  %-48s %s", row, bytes.c_str(), characters.c_str()));
    }
  }

  void code(std::span<const std::uint8_t> bytes) {
    const ByteView code(bytes);
    title(format("Code: %zu bytes", bytes.size()));
    const CodeMap& map = decoded_.code_map;
    // The walk needs both maps to yield their regions by rising start offset. It advances the two
    // iterators in step with at.
    auto body = map.bodies.begin();
    auto menu = map.menus.begin();
    std::uint32_t at = 0;
    while (at < bytes.size()) {
      // next is the nearest remaining region start, or the code's end, and the gap before it is
      // printed as data. A region starting at or past the code's end is never printed.
      std::uint32_t next = static_cast<std::uint32_t>(bytes.size());
      if (body != map.bodies.end()) next = std::min(next, body->first);
      if (menu != map.menus.end()) next = std::min(next, menu->first);
      if (next > at) {
        data(code, at, next);
        at = next;
        continue;
      }
      // A body wins over a menu starting at the same offset. Unless the body is empty, the menu is
      // then printed by the overlap loop below, because at has moved past its start.
      if (body != map.bodies.end() && body->first == at) {
        this->body(code, body->second);
        // max keeps at from moving backwards when a region's end lies before its start.
        at = std::max(at, body->second.end);
        ++body;
      } else {
        this->menu(menu->second);
        at = std::max(at, menu->second.end);
        ++menu;
      }
      // Overlapping regions (a fault) are shown from where they start.
      while (body != map.bodies.end() && body->first < at) this->body(code, (body++)->second);
      while (menu != map.menus.end() && menu->first < at) this->menu((menu++)->second);
    }
  }

  static std::string dos_date_time(const Column& date, const Column& time) {
    // Both columns are needed; if either is missing the result is "(unknown time)".
    if (!date.value || !time.value) return "(unknown time)";
    const auto d = static_cast<unsigned>(*date.value), t = static_cast<unsigned>(*time.value);
    // This is the DOS packed format. Date bits 9-15 are years since 1980, bits 5-8 the month and
    // bits 0-4 the day. Time bits 11-15 are hours, bits 5-10 minutes and bits 0-4 seconds halved,
    // hence the doubling.
    return format("%04u-%02u-%02u %02u:%02u:%02u", 1980 + (d >> 9), (d >> 5) & 0xF, d & 0x1F, t >> 11, (t >> 5) & 0x3F,
                  (t & 0x1F) * 2);
  }

  // A column's value in decimal, or its asterisks when it overflowed.
  static std::string number(const Column& c) {
    return c.value ? format("%lld", static_cast<long long>(*c.value)) : c.text;
  }
  // Code offsets print in hex and type codes as 0x-prefixed hex. Both fall back to the column's
  // text when it has no value.
  static std::string code_offset(const Column& c) {
    return c.value ? hex(static_cast<std::uint32_t>(*c.value)) : c.text;
  }
  static std::string type_code(const Column& c) {
    return c.value ? format("0x%llx", static_cast<long long>(*c.value)) : c.text;
  }

  void debugger(const Layout& layout) {
    const DebuggerInformation& info = decoded_.debugger;
    // present is false when there is no debugger information, and nothing is printed then.
    if (!info.present) return;
    title(format("Debugger information: at file position %s", hex(static_cast<std::uint32_t>(layout.debugger_file_position)).c_str()));
    line(format("  summary: %s procedures, %s local and %s global declarations, %s lines, %s files",
                number(info.procedures).c_str(), number(info.local_declarations).c_str(),
                number(info.global_declarations).c_str(), number(info.line_count).c_str(), number(info.file_count).c_str()));
    for (const SourceFileRecord& file : info.files)
      line(format("  file %s  %s  ", number(file.number).c_str(), dos_date_time(file.date, file.time).c_str()) + file.path);
    // variable walks the single variables list: each procedure takes, in order, as many entries as
    // its variable count says.
    std::size_t variable = 0;
    for (const ProcedureRecord& p : info.procedures_list) {
      line(format("  procedure %s %s: %s..%s, file %s, type %s, %s variables", number(p.index).c_str(), p.name.c_str(),
                  code_offset(p.start).c_str(), code_offset(p.end).c_str(), number(p.file).c_str(),
                  type_code(p.type).c_str(), number(p.variables).c_str()));
      // A missing or negative count takes no variables, and the bound on variables.size stops an
      // overlong count.
      const std::size_t count = p.variables.value ? static_cast<std::size_t>(std::max<std::int64_t>(0, *p.variables.value)) : 0;
      for (std::size_t i = 0; i < count && variable < info.variables.size(); ++i) variable_line(info.variables[variable++]);
    }
    // Entries that no procedure claimed are printed as globals.
    if (variable < info.variables.size()) line("  global variables");
    while (variable < info.variables.size()) variable_line(info.variables[variable++]);
    for (const LineRecord& item : info.lines)
      line(format("  line %s of file %s: code %s", number(item.line).c_str(), number(item.file).c_str(),
                  code_offset(item.offset).c_str()));
  }

  void variable_line(const VariableRecord& v) {
    line(format("    variable %s: address %s, type %s, size %s, file %s", v.name.c_str(), number(v.address).c_str(),
                type_code(v.type).c_str(), number(v.size).c_str(), number(v.file).c_str()));
  }

  const DecodedFile& decoded_;
  // The listing text, grown line by line and returned by run.
  std::string out_;
};

}  // namespace

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Quotes and backslashes get a preceding backslash. Other bytes outside printable ASCII become
    // \xNN, so a tab becomes \x09 and byte 0xE9 becomes \xe9.
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (byte >= 0x20 && byte < 0x7F)
      out += c;
    else
      out += format("\\x%02x", byte);
  }
  return out + "\"";
}

std::string listing(const DecodedFile& decoded, const std::string& file_name) {
  // A fresh Printer is built for each call, so each listing starts from an empty out_.
  return Printer(decoded).run(file_name);
}

}  // namespace omldump
