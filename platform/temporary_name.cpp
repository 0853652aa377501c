/*
 * Builds a temporary's name beside its target, cutting the copied name part to fit.
 */
#include "platform/temporary_name.h"

#include "platform/filesystem.h"

#include <algorithm>

namespace platform {

std::string name_beside(const std::string& target, const std::string& unique, std::size_t path_limit) {
  const std::size_t start = name_start(target);
  const std::size_t fixed = start + 1 + unique.size();  // directory, ".", ending
  // Room for the name copy; the 1 keeps the path below the limit. Start 10, unique 20, limit 260:
  // fixed 31, room 228.
  const std::size_t room = fixed < path_limit ? path_limit - 1 - fixed : 0;
  const std::size_t kept = std::min({target.size() - start, std::size_t{180}, room});
  return target.substr(0, start) + "." + target.substr(start, kept) + unique;
}

}  // namespace platform
