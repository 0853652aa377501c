#pragma once
// Where a compilation reads its sources and includes: from disk, unless an
// editor has handed in the text of a file it holds open and has not saved.
// The editor owns the texts; they outlive every compilation that reads them.
#include <map>
#include <string>

namespace files {

class MemorySources {
 public:
  // The text stands for the file of that name (relative names are taken
  // from the current directory) until it is replaced or removed.
  void set(const std::string& path, std::string text);
  void remove(const std::string& path);
  // The text that stands for the file, or nullptr when it is read from disk.
  const std::string* find(const std::string& path) const;

 private:
  // Keyed by full path, so that "inc.sh" and "./inc.sh" find the same text.
  std::map<std::string, std::string> texts_;
};

// What a compilation reads in place of files: none unless its caller gave some.
struct SourceProvider {
  const MemorySources* memory = nullptr;
  // Files must be ordinary ones: a check inside an editor's language server
  // must not wait on a device or pipe, least of all on its own standard
  // input (the options' ordinary_inputs_only).
  bool ordinary_files_only = false;
};

// The text that stands for the file, or nullptr when it is read from disk.
const std::string* memory_source(const SourceProvider& provider, const std::string& path);

}  // namespace files
