#pragma once
// The include stack: the main source and the files it includes.
#include "diagnostics/diagnostics.h"

#include <string>

namespace source {

// Pushes the file on the include stack and makes it the file being read;
// returns its record in the file table. A file that cannot be opened is
// fatal error 305.
int open_source(const std::string& path);

}  // namespace source
