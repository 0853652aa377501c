#pragma once
// The file name of an include directive (and of an external library): a
// string literal names the file as written, relative to the current
// directory; a string literal in "[" and "]" names a file in the main
// source's directory.
#include <string>

namespace source {

// Starts at the current token, the first token of the name. Leaves the last
// token of the name (the string, or the "]") current, with the reader right
// after it, so that an include file opened now suspends the including file
// exactly there. No string is fatal error 322, a missing "]" fatal error 336.
std::string read_include_file_name();

}  // namespace source
