#pragma once
// The readable listing of an inspected file: header and entry points,
// sections, description lines, publics, key tables, the code body by body
// with the data between, and the debugger information.
#include "omldump/decoded_file.h"

#include <string>

namespace omldump {

std::string listing(const DecodedFile& decoded, const std::string& file_name);

// A text as the listing quotes it: printable characters as they are, quote
// and backslash escaped, every other byte as \xNN.
std::string quoted(std::string_view text);

}  // namespace omldump
