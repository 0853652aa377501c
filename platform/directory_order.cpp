/*
 * Sorts directory entries by a copy of each name with ASCII capitals lowered; the names' own bytes
 * settle ties.
 */
#include "platform/directory_order.h"

#include <algorithm>

namespace platform {
namespace {

std::string folded(const std::string& name) {
  std::string result = name;
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

}  // namespace

void sort_by_name(std::vector<DirectoryEntry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) {
    std::string x = folded(a.name), y = folded(b.name);
    // "B" and "b" fold equal, so raw bytes decide and "B" comes first, as capitals have lower byte
    // values.
    return x != y ? x < y : a.name < b.name;
  });
}

}  // namespace platform
