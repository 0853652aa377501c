#pragma once
// Compiled macro files put together from their parts, for tests that need
// a particular layout or a particular fault; and the faults that omldump
// finds in them, as "where: what" lines.
#include "omldump/decoded_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace omldump_test {

using Bytes = std::vector<std::uint8_t>;

inline void append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
inline void append(Bytes& to, std::string_view text) { to.insert(to.end(), text.begin(), text.end()); }
inline Bytes word(std::uint32_t value) { return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)}; }
inline Bytes long_word(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 24)};
}

// Mark, signature, format version 12384 (0x3060) and the kind byte.
inline Bytes file_start(std::uint8_t kind) { return {0xFF, 0xFF, 'T', 'a', 'v', 'i', 'x', 0x60, 0x30, kind}; }

struct FileParts {
  std::array<std::int32_t, 4> entry_points{-1, -1, -1, -1};
  std::string first_line;
  Bytes compressed_lines;
  Bytes key_tables;
  Bytes publics = {4, 0, 0, 0};
  Bytes code;
  Bytes debugger;
};

// The header with the sections following one another, then the parts.
inline Bytes build_file(const FileParts& parts) {
  Bytes file = file_start(0);
  for (std::int32_t point : parts.entry_points) append(file, long_word(static_cast<std::uint32_t>(point)));
  const std::uint32_t sizes[3] = {static_cast<std::uint32_t>(parts.key_tables.size()),
                                  static_cast<std::uint32_t>(parts.publics.size()),
                                  static_cast<std::uint32_t>(parts.code.size())};
  std::uint32_t offset = 0;
  for (std::uint32_t size : sizes) {
    append(file, word(size));
    append(file, long_word(offset));
    offset += size;
  }
  append(file, word(static_cast<std::uint32_t>(parts.first_line.size() + parts.compressed_lines.size())));
  append(file, long_word(static_cast<std::uint32_t>(parts.first_line.size())));
  append(file, parts.first_line);
  append(file, parts.compressed_lines);
  append(file, parts.key_tables);
  append(file, parts.publics);
  append(file, parts.code);
  append(file, parts.debugger);
  return file;
}

// A publics table: total size, count, then per record its length field
// (name length + 12), address, kind, eight zero bytes, name length, name.
struct PublicEntry {
  std::string name;
  std::uint16_t address;
  std::uint8_t kind;
};
inline Bytes publics_table(const std::vector<PublicEntry>& entries) {
  Bytes records;
  for (const PublicEntry& entry : entries) {
    append(records, word(static_cast<std::uint32_t>(entry.name.size() + 12)));
    append(records, word(entry.address));
    records.push_back(entry.kind);
    append(records, Bytes(8, 0));
    records.push_back(static_cast<std::uint8_t>(entry.name.size()));
    append(records, entry.name);
  }
  Bytes table = word(static_cast<std::uint32_t>(records.size() + 4));
  append(table, word(static_cast<std::uint32_t>(entries.size())));
  append(table, records);
  return table;
}

// Debugger information: a kind-4 header of 50 bytes, then each record as
// its length byte and text.
inline Bytes debugger_information(const std::vector<std::string>& records) {
  Bytes bytes = file_start(4);
  append(bytes, Bytes(40, 0));
  for (const std::string& text : records) {
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    append(bytes, text);
  }
  return bytes;
}

// Two tables: the empty top-level one, and a key definition with key
// 0x1070 bound to command 40 and the prefix key 0x024b whose second key
// 0x0042 runs the code at offset 0.
inline Bytes key_area(std::uint32_t prefix_value = 0x8000000F, std::uint32_t first_value = 40) {
  Bytes area = {0x02, 0x00};       // 0000 two tables
  append(area, {0x08, 0x00, 0, 0});  // 0002 table of 8 bytes, top-level keys
  append(area, {0x00, 0x00, 0x00, 0x00});  // 0006 empty list: no name, count 0, one zero byte
  append(area, {0x1F, 0x80, 0, 0});  // 000a table of 31 bytes, bit 15: a key definition
  append(area, {0x00, 0x02, 0x00});  // 000e first keys: no name, 2 keys
  append(area, {0x70, 0x10, 0x4B, 0x02});  // keys 0x1070, 0x024b
  append(area, long_word(first_value));    // 40: AddLine
  append(area, long_word(prefix_value));   // 0x80000000 + 15: the list at 000e + 15 = 001d
  append(area, {0x03, 0x02, 'K', 0x00});   // 001d second keys named shift byte 2, "K"
  append(area, {0x01, 0x00, 0x42, 0x00});  // one key, 0x0042
  append(area, long_word(256));            // 256 + 0: the code at offset 0
  return area;                             // 41 bytes: 2 + 8 + 31
}

// Main runs the menu at 0004, whose one item runs the body at 0023.
inline Bytes menu_code(std::uint8_t item_count = 1, std::uint16_t binding = 0x0123) {
  Bytes code = {0xF6, 0x04, 0x00, 0x97};  // 0000 MENU 0x0004; RET
  code.push_back(0xF7);                   // 0004 menu record mark
  append(code, {0xD0, 0x01});             // flags 0x0110 + 0x0040 + 0x0080: keys shown, no x, no y
  append(code, {item_count, 6, 0});       // items, width 6, history 0
  append(code, {0, 0, 0, 0});             // x 0, y 0
  append(code, {4, 'F', 'i', 'l', 'e'});  // 000e name
  code.push_back(0);                      // 0013 no title
  code.push_back('o');                    // 0014 hot key
  append(code, long_word(0x02050000));    // 0015 item flags: close all before, has a binding
  append(code, {1, 4, 'O', 'p', 'e', 'n'});  // 0019 hot-key column 1, text
  append(code, word(binding));            // 001f binding: 256 + 0x0023
  append(code, {0xFF, 0xFF});             // 0021 key label not placed
  append(code, {0xA5, 0x97});             // 0023 LDONE; RET
  return code;
}

inline std::vector<std::string> fault_lines(const omldump::DecodedFile& decoded) {
  std::vector<std::string> lines;
  for (const omldump::Fault& fault : decoded.faults.list()) lines.push_back(fault.where + ": " + fault.what);
  return lines;
}

inline std::vector<std::string> faults_of(const Bytes& file) { return fault_lines(omldump::decode_file(file)); }

using Lines = std::vector<std::string>;

}  // namespace omldump_test
