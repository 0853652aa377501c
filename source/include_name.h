#pragma once
// The file name of an include directive and of a binary block: a string
// literal names the file as written, relative to the current directory; a
// string literal in "[" and "]" names a file in the main source's
// directory.
#include "files/file_names.h"
#include "source/source_state.h"

#include <optional>
#include <string>

namespace source {

// Starts at the current token, the first token of the name. Leaves the last
// token of the name (the string, or the "]") current, with the reader right
// after it, so that an include file opened now suspends the including file
// exactly there. No string is fatal error 322, a missing "]" fatal error 336.
std::string read_include_file_name(Tokens tokens, const files::FileNames& names);

// The same for a name that may be left out: without a string nothing is
// returned and the token that stands in its place (after a "[", if one
// came) stays current.
std::optional<std::string> read_optional_file_name(Tokens tokens, const files::FileNames& names);

}  // namespace source
