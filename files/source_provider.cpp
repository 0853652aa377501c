/*
 * Editor texts are stored and looked up by full path, so set, remove and find agree on names that
 * spell one file differently.
 */
#include "files/source_provider.h"

#include "platform/filesystem.h"

namespace files {

void MemorySources::set(const std::string& path, std::string text) {
  texts_[platform::full_path(path)] = std::move(text);
}

void MemorySources::remove(const std::string& path) { texts_.erase(platform::full_path(path)); }

const std::string* MemorySources::find(const std::string& path) const {
  // An empty table or an empty name answers nullptr before any path is resolved.
  if (texts_.empty() || path.empty()) return nullptr;
  auto found = texts_.find(platform::full_path(path));
  return found == texts_.end() ? nullptr : &found->second;
}

const std::string* memory_source(const SourceProvider& provider, const std::string& path) {
  return provider.memory ? provider.memory->find(path) : nullptr;
}

}  // namespace files
