#pragma once
// What hovering over a name shows: the built-in commands, editor variables
// and named constants from the vocabulary, and the source's own names with
// their declaration line and the comment just above it.
#include "driver/check.h"

#include <optional>
#include <string>

namespace omlls {

std::optional<std::string> describe_builtin(const std::string& word, bool internal_mode);
// The declaration's line of the text and the comment lines ("//" or ";")
// right above it.
std::string describe_declaration(const driver::DeclaredName& name, const std::string& text);
std::string type_name(std::uint32_t type);

}  // namespace omlls
