#pragma once
// "@" list files of multi-file mode: one source name per non-empty line.
#include "files/run_files.h"
#include "source/source_state.h"

#include <string>
#include <vector>

namespace source {

std::vector<std::string> read_list_file(SourceState& source, const files::RunFiles& files, const std::string& path);

}  // namespace source
