#include "platform/path_folding.h"

#include "platform/filesystem.h"

#include <vector>

namespace platform {

std::string fold_dot_components(const std::string& path, std::size_t root_length) {
  std::vector<std::string> parts;
  for (std::size_t start = root_length; start < path.size();) {
    std::size_t end = path.find(directory_separator, start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result = path.substr(0, root_length);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result += directory_separator;
    result += parts[i];
  }
  if (!parts.empty() && path.back() == directory_separator) result += directory_separator;
  return result;
}

}  // namespace platform
