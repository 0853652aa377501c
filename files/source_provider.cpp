#include "files/source_provider.h"

#include "platform/filesystem.h"

#include <map>

namespace files {
namespace {

// Keyed by full path, so that "inc.sh" and "./inc.sh" find the same text.
std::map<std::string, std::string> memory_sources;

}  // namespace

void set_memory_source(const std::string& path, std::string text) {
  memory_sources[platform::full_path(path)] = std::move(text);
}

void remove_memory_source(const std::string& path) { memory_sources.erase(platform::full_path(path)); }

void clear_memory_sources() { memory_sources.clear(); }

const std::string* memory_source(const std::string& path) {
  if (memory_sources.empty() || path.empty()) return nullptr;
  auto found = memory_sources.find(platform::full_path(path));
  return found == memory_sources.end() ? nullptr : &found->second;
}

}  // namespace files
