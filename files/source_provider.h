#pragma once
// Where a compilation reads its sources and includes: from disk, unless an
// editor has handed in the text of a file it holds open and has not saved.
// The texts outlive every compilation: resetting the modules between two
// compilations keeps them, so that an editor's buffers stay in place.
#include <string>

namespace files {

// The text stands for the file of that name (relative names are taken from
// the current directory) until it is replaced or removed.
void set_memory_source(const std::string& path, std::string text);
void remove_memory_source(const std::string& path);
void clear_memory_sources();

// The text that stands for the file, or nullptr when it is read from disk.
const std::string* memory_source(const std::string& path);

}  // namespace files
