#pragma once
// The configuration area that heads a file with settings (kind 1: the
// configuration-bearing compiled macro file and the separate settings file)
// and, cut to its first 329 bytes, an interface block (kind 5): the offsets
// of the KeyAssignments help text and the PromptKeys key table, the fields
// that only an installation fills, the source's name, and the settings with
// their limits.
#include "omldump/faults.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace omldump {

// A setting that holds something else than its default, as the listing
// shows it.
struct SettingValue {
  std::string name;  // with its number: "TabWidth (word 156)"
  std::string value;
  std::string initial;
};

struct ConfigurationArea {
  std::int32_t key_assignments = -1;  // code offset of the help text
  std::int32_t prompt_keys = -1;      // key-table offset of the key definition
  std::string source_name;
  bool has_settings = false;  // the whole area, not only its head
  std::vector<SettingValue> changed;
};

// Where the parts are known (not in a settings file), the two offsets are
// checked against the code and the key-table area.
struct PartSizes {
  std::size_t code = 0;
  std::size_t key_tables = 0;
};

ConfigurationArea read_configuration_area(std::span<const std::uint8_t> area, std::optional<PartSizes> parts,
                                          Faults& faults);

}  // namespace omldump
