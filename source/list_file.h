#pragma once
// "@" list files of multi-file mode: one source name per non-empty line.
#include <string>
#include <vector>

namespace source {

std::vector<std::string> read_list_file(const std::string& path);

}  // namespace source
