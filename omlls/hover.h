#pragma once
// What hovering over a name shows: the built-in commands, editor variables
// and named constants from the vocabulary, and the source's own names with
// their declaration line and the comment just above it.
#include "driver/check.h"
#include "vocabulary/command_table.h"

#include <optional>
#include <string>
#include <vector>

namespace omlls {

std::optional<std::string> describe_builtin(const std::string& word, bool internal_mode);
// The declaration's line of the text and the comment lines ("//" or ";")
// right above it.
std::string describe_declaration(const driver::DeclaredName& name, const std::string& text);
std::string type_name(std::uint32_t type);
// Each parameter of a built-in command as hovering and signature help show
// it: its type, and whether it may be omitted.
std::vector<std::string> parameter_labels(const vocabulary::CommandRow& row);

}  // namespace omlls
