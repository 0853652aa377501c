#pragma once
// The whole of a file read into memory, through the platform's file calls.
#include <cstdint>
#include <string>
#include <vector>

namespace omldump {

// A compiled macro file holds at most 64 KB of code and tables plus the
// debugger information; anything beyond this is refused, not read.
inline constexpr std::size_t largest_file = 64u * 1024 * 1024;

struct FileImage {
  std::vector<std::uint8_t> bytes;
  std::string error;  // set when the file could not be read
};

FileImage read_file_image(const std::string& path);

}  // namespace omldump
