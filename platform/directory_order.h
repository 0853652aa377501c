#pragma once
// The order in which a directory search hands out its entries, the same on
// every system.
#include "platform/filesystem.h"

#include <vector>

namespace platform {

// Names without regard to case, as a case-insensitive file system lists a
// directory; the exact bytes break ties. A search thus gives the same order
// every time, whatever order the directory keeps.
void sort_by_name(std::vector<DirectoryEntry>& entries);

}  // namespace platform
