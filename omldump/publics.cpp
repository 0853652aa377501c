/*
 * Reads the publics section into a PublicsTable: a 4-byte head holding the total size and the
 * record count, then records of 14 fixed bytes each followed by a name. read_record decodes one
 * record and checks its own fields; read_publics walks records until the section ends or a record
 * is cut short, and compares the count. check_records then checks the records against the code
 * size, Main's entry point and the name order. Every problem becomes a fault, and the table is
 * returned with whatever records could be read.
 */
#include "omldump/publics.h"

#include "omldump/byte_view.h"
#include "vocabulary/name_order.h"

namespace omldump {
namespace {

// Record layout: length word at 0, address word at 2, kind byte at 4, reserved bytes 5 to 12, name
// length byte at 13, name from 14 on.
constexpr std::size_t head_size = 4;
constexpr std::size_t name_length_position = 13;
constexpr std::size_t fixed_record_size = 14;

std::string where_in_publics(std::size_t position) { return "publics " + hex(static_cast<std::uint32_t>(position)); }

// Reads one record at position; nothing when it does not fit the table.
std::optional<PublicRecord> read_record(ByteView table, std::size_t position, Faults& faults) {
  const std::string where = where_in_publics(position);
  if (!table.has(position, fixed_record_size)) {
    faults.add(where, "record cut short by the end of the table");
    return std::nullopt;
  }
  PublicRecord record;
  record.position = position;
  // The 14 fixed bytes are known to lie inside the table here, so these reads hold values.
  const std::uint16_t length_field = *table.word(position);
  record.address = *table.word(position + 2);
  record.kind = *table.byte(position + 4);
  const std::uint8_t name_length = *table.byte(position + name_length_position);
  if (!table.has(position + fixed_record_size, name_length)) {
    faults.add(where, "name cut short by the end of the table");
    return std::nullopt;
  }
  record.name = std::string(table.text(position + fixed_record_size, name_length));
  // The field equals the record's full size less 2: a 4-character name makes an 18-byte record and
  // a field of 16.
  if (length_field != name_length + 12)
    faults.add(where, format("record length field %u, expected %u for a name of %u characters", length_field,
                             name_length + 12, name_length));
  // The scan stops at the first nonzero byte, so a record gets at most one reserved-bytes fault.
  for (std::size_t i = 5; i < name_length_position; ++i)
    if (table.byte(position + i) != 0) {
      faults.add(where, "reserved bytes 5 to 12 are not zero");
      break;
    }
  // A record of unknown kind is still returned and listed.
  if (record.kind > 2) faults.add(where, format("kind %u is none of 0 (public), 1 (main entry), 2 (protected)", record.kind));
  return record;
}

// The main entry record skips the range and order checks and never becomes previous, so the order
// is checked between consecutive records that are not the main entry.
void check_records(const PublicsTable& publics, std::size_t code_size, std::int32_t main_entry, Faults& faults) {
  const PublicRecord* previous = nullptr;
  for (const PublicRecord& record : publics.records) {
    const std::string where = where_in_publics(record.position);
    if (record.kind == 1) {
      // The main entry carries Main's address, 0xffff while there is no Main.
      if (record.address != static_cast<std::uint16_t>(main_entry))
        faults.add(where, format("the main entry's address %s is not Main's entry point", hex(record.address).c_str()));
      if (&record != &publics.records.front()) faults.add(where, "the main entry record is not the first record");
      if (record.name != main_entry_name) faults.add(where, "the main entry record is not named " + std::string(main_entry_name));
      continue;
    }
    // An address equal to the code size already lies outside.
    if (record.address >= code_size)
      faults.add(where, format("'%s' at %s lies outside the code (%zu bytes)", record.name.c_str(),
                               hex(record.address).c_str(), code_size));
    // Publics come in the name order of the symbol table.
    if (previous && vocabulary::compare_names(previous->name, record.name) >= 0)
      faults.add(where, format("'%s' is not in name order after '%s'", record.name.c_str(), previous->name.c_str()));
    previous = &record;
  }
}

}  // namespace

std::string_view public_kind_name(std::uint8_t kind) {
  switch (kind) {
    case 0: return "public";
    case 1: return "main entry";
    case 2: return "protected";
    default: return "unknown kind";
  }
}

PublicsTable read_publics(std::span<const std::uint8_t> bytes, std::size_t code_size, std::int32_t main_entry,
                          Faults& faults) {
  PublicsTable publics;
  ByteView table(bytes);
  // Below 4 bytes the table is returned empty with zero sizes, and no record checks run.
  if (!table.has(0, head_size)) {
    faults.add("publics", format("%zu bytes cannot hold the table's 4-byte head", table.size()));
    return publics;
  }
  publics.total_size = *table.word(0);
  publics.count = *table.word(2);
  // A mismatch is only reported; the records are read up to the section's real size.
  if (publics.total_size != table.size())
    faults.add("publics", format("total size %u differs from the section size %zu", publics.total_size, table.size()));
  std::size_t position = head_size;
  // Reading is bounded by the section size, not by total_size or count.
  while (position < table.size()) {
    std::optional<PublicRecord> record = read_record(table, position, faults);
    if (!record) break;
    // The step uses the name length byte, not the length field, so a wrong length field is
    // reported without shifting later records.
    position += fixed_record_size + record->name.size();
    publics.records.push_back(std::move(*record));
  }
  if (publics.records.size() != publics.count)
    faults.add("publics", format("record count %u, but %zu records were read", publics.count, publics.records.size()));
  check_records(publics, code_size, main_entry, faults);
  return publics;
}

}  // namespace omldump
