/*
 * Reads a compiled configuration area and checks it against the vocabulary's layout.
 * read_configuration_area checks the size first: below area::settings bytes nothing is read, and
 * the settings are read only when all area::size bytes are there. In between it reads the two
 * offsets, checks the fields that only an installation fills, and reads the source name. Each
 * setting is checked against its maximum, range and terminator, and one that differs from its
 * initial value is collected in changed. The reads dereference ByteView results without testing
 * them, so each field must lie inside the bytes that the size check accepted.
 */
#include "omldump/configuration_area.h"

#include "omldump/byte_view.h"
#include "omldump/listing.h"
#include "vocabulary/settings_layout.h"

namespace omldump {
namespace {

namespace area = vocabulary::configuration_area;
// Must hold 0; read_settings checks it.
constexpr std::size_t unnamed_first_word = area::settings;  // 2 bytes before the strings
constexpr std::size_t installation_fields = area::base_size;
// The installation fields run from base_size up to the source name.
constexpr std::size_t installation_fields_size = area::source_name - area::base_size;

// Two lowercase hex digits per byte: bytes 0x0A, 0xFF give "0aff".
std::string hex_bytes(std::string_view text) {
  std::string shown;
  for (unsigned char c : text) shown += format("%02x", c);
  return shown;
}

// Bit sets are shown as bytes, texts in quotes.
std::string shown_text(const vocabulary::StringSetting& setting, std::string_view text) {
  const bool bit_set = setting.name == "VarTabs" || setting.name == "WordSet";
  return bit_set ? hex_bytes(text) : quoted(text);
}

void read_offsets(ByteView view, ConfigurationArea& result, std::optional<PartSizes> parts, Faults& faults) {
  // Both offsets are read as signed 32-bit values, and -1 means none.
  result.key_assignments = static_cast<std::int32_t>(*view.long_word(area::key_assignments));
  result.prompt_keys = static_cast<std::int32_t>(*view.long_word(area::prompt_keys));
  // Without part sizes the offsets are kept but not checked.
  if (!parts) return;
  // The bound is exclusive: an offset equal to the code size is a fault.
  if (result.key_assignments != -1 &&
      (result.key_assignments < 0 || static_cast<std::size_t>(result.key_assignments) >= parts->code))
    faults.add("configuration area", format("the KeyAssignments help text at %d lies outside the code (%zu bytes)",
                                            result.key_assignments, parts->code));
  if (result.prompt_keys != -1 &&
      (result.prompt_keys < 0 || static_cast<std::size_t>(result.prompt_keys) >= parts->key_tables))
    faults.add("configuration area", format("the PromptKeys key table at %d lies outside the key-table area (%zu bytes)",
                                            result.prompt_keys, parts->key_tables));
}

// The compiler leaves the base size, the installation dates and the block
// length to the installation into an executable.
void read_installation_fields(ByteView view, ConfigurationArea& result, Faults& faults) {
  // The loop breaks at the first nonzero byte, so this adds at most one fault.
  for (std::size_t i = 0; i < installation_fields_size; ++i)
    if (*view.byte(installation_fields + i) != 0) {
      faults.add("configuration area", format("byte %zu of the fields that only an installation fills is %u, expected 0",
                                              installation_fields + i, *view.byte(installation_fields + i)));
      break;
    }
  const std::string_view name = view.text(area::source_name, area::source_name_size);
  const std::size_t end = name.find('\0');
  // Without a zero, substr(0, npos) keeps the whole field as the name.
  if (end == std::string_view::npos) faults.add("configuration area", "the source name has no terminating zero");
  result.source_name = std::string(name.substr(0, end));
}

void read_string_setting(ByteView view, const vocabulary::StringSetting& setting, ConfigurationArea& result,
                         Faults& faults) {
  const std::string where = format("setting %s (string %d)", setting.name.data(), setting.number);
  // A maximum-length word, then the length word; the text starts at offset + 4.
  const std::uint16_t maximum = *view.word(setting.offset);
  const std::uint16_t length = *view.word(setting.offset + 2u);
  if (maximum != setting.maximum_length)
    faults.add(where, format("maximum length %u, expected %u", maximum, setting.maximum_length));
  // Returns before the text is read, so this setting gets no terminator check and no changed
  // entry.
  if (length > setting.maximum_length) {
    faults.add(where, format("length %u exceeds its maximum %u", length, setting.maximum_length));
    return;
  }
  if (*view.byte(setting.offset + 4u + length) != 0) faults.add(where, "the text has no terminating zero");
  const std::string_view text = view.text(setting.offset + 4u, length);
  if (text != setting.initial)
    result.changed.push_back({where.substr(8), shown_text(setting, text), shown_text(setting, setting.initial)});
}

void read_word_setting(ByteView view, const vocabulary::WordSetting& setting, ConfigurationArea& result,
                       Faults& faults) {
  const std::uint16_t value = *view.word(setting.offset);
  // A word without a name must keep its initial value; a different value is a fault, not a change.
  if (setting.names.empty()) {
    if (value != setting.initial)
      faults.add(format("word %d", setting.number), format("holds %u; a word without a name keeps %u", value,
                                                           setting.initial));
    return;
  }
  // The first space-separated name of the list is shown.
  const std::string name = std::string(setting.names.substr(0, setting.names.find(' ')));
  const std::string where = format("setting %s (word %d)", name.c_str(), setting.number);
  // value is compared as int against the minimum, so a negative minimum still works.
  if (setting.range && (static_cast<int>(value) < setting.range->minimum || value > setting.range->maximum))
    faults.add(where, format("%u lies outside %d..%u", value, setting.range->minimum, setting.range->maximum));
  if (value != setting.initial)
    result.changed.push_back({where.substr(8), format("%u", value), format("%u", setting.initial)});
}

void read_settings(ByteView view, ConfigurationArea& result, Faults& faults) {
  result.has_settings = true;
  if (*view.word(unnamed_first_word) != 0) faults.add("settings", "the word before the strings is not 0");
  for (const vocabulary::StringSetting& setting : vocabulary::string_settings())
    read_string_setting(view, setting, result, faults);
  for (const vocabulary::WordSetting& setting : vocabulary::word_settings())
    read_word_setting(view, setting, result, faults);
}

}  // namespace

ConfigurationArea read_configuration_area(std::span<const std::uint8_t> bytes, std::optional<PartSizes> parts,
                                          Faults& faults) {
  ConfigurationArea result;
  const ByteView view(bytes);
  // Too short for the offsets: an empty result and no faults.
  if (!view.has(0, area::settings)) return result;
  read_offsets(view, result, parts, faults);
  read_installation_fields(view, result, faults);
  // Below the full size, has_settings stays false.
  if (view.has(0, area::size)) read_settings(view, result, faults);
  return result;
}

}  // namespace omldump
