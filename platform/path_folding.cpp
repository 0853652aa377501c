#include "platform/path_folding.h"

#include "platform/filesystem.h"

#include <algorithm>
#include <string_view>

namespace platform {

// Built in place, without a string per component: every run folds the
// current directory into the names it completes. A part never holds a
// separator, so the last one kept begins after the last separator past the
// root.
std::string fold_dot_components(const std::string& path, std::size_t root_length) {
  std::string result = path.substr(0, root_length);
  const std::string_view whole = path;
  for (std::size_t start = root_length; start < path.size();) {
    std::size_t end = path.find(directory_separator, start);
    if (end == std::string::npos) end = path.size();
    const std::string_view part = whole.substr(start, end - start);
    if (part == "..") {
      std::size_t last = result.rfind(directory_separator);
      result.resize(last != std::string::npos && last >= root_length ? last : std::min(root_length, result.size()));
    } else if (!part.empty() && part != ".") {
      if (result.size() > root_length) result += directory_separator;
      result += part;
    }
    start = end + 1;
  }
  if (result.size() > root_length && path.back() == directory_separator) result += directory_separator;
  return result;
}

}  // namespace platform
