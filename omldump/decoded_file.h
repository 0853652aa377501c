#pragma once
// A file decoded: every part read as far as it can be, and
// every fault found on the way. Printing and checking both start here.
#include "omldump/code_map.h"
#include "omldump/configuration_area.h"
#include "omldump/debugger_records.h"
#include "omldump/faults.h"
#include "omldump/key_tables.h"
#include "omldump/layout.h"
#include "omldump/publics.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace omldump {

struct DecodedFile {
  std::span<const std::uint8_t> file;
  std::optional<Layout> layout;  // nothing when the parts cannot be found
  std::optional<ConfigurationArea> configuration;  // kinds 1 and 5
  std::vector<std::string> description_lines;
  PublicsTable publics;
  KeyTableArea key_tables;
  DebuggerInformation debugger;
  CodeMap code_map;
  Faults faults;
};

// The bytes must outlive the result, which points into them.
DecodedFile decode_file(std::span<const std::uint8_t> file);

}  // namespace omldump
