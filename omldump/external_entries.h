#pragma once
// The entry of an external library procedure, where CALLEXT leads: a flag
// byte (0x20 without "pascal", 0 with it) and the 32-bit code offset of the
// procedure's zero-terminated entry-point name in the library block.
#include "omldump/byte_view.h"

#include <cstdint>
#include <optional>
#include <string>

namespace omldump {

struct ExternalEntry {
  bool pascal = false;
  std::string name;
};

// Nothing when the entry does not have that layout: a flag byte of another
// value, a name offset outside the code, or a name without its zero.
std::optional<ExternalEntry> read_external_entry(ByteView code, std::uint32_t position);

}  // namespace omldump
