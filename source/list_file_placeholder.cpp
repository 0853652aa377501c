// Reading list files needs the source reader; until it exists a list names
// no file.
#include "source/list_file.h"

namespace source {

std::vector<std::string> read_list_file(const std::string&) { return {}; }

}  // namespace source
