#pragma once
// Semantic tokens: each name of a text classed by what it stands for, as
// the check and the vocabulary know it (a keyword, a built-in command or
// editor variable, a named constant, the source's own procedures,
// variables and constants, a body's parameters and locals). Strings,
// numbers and comments are left to the editor's grammar.
#include "driver/check.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace omlls {

// The legend the server announces: the token types and modifiers, by
// number.
nlohmann::json semantic_token_legend();

// The tokens of the text (file number file_number of the check), in the
// protocol's relative encoding.
nlohmann::json semantic_tokens(std::string_view text, const driver::CheckResult& result, int file_number,
                               bool internal_mode);

}  // namespace omlls
