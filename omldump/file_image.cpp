/*
 * Reads a whole file into memory in 64 KB chunks and gives back either its bytes or an error text.
 */
#include "omldump/file_image.h"

#include "platform/filesystem.h"

#include <cstring>

namespace omldump {
namespace {

std::string system_error_text() {
  // A missing file gets its own wording; other failures use the system's error text.
  if (platform::last_error_was_not_found()) return "no such file";
  return std::strerror(platform::last_error());
}

}  // namespace

FileImage read_file_image(const std::string& path) {
  FileImage image;
  if (platform::is_directory(path)) {
    image.error = "'" + path + "' is a directory";
    return image;
  }
  const platform::FileHandle handle = platform::open_file(path, platform::OpenMode::read);
  if (handle == platform::no_file_handle) {
    image.error = "cannot open '" + path + "': " + system_error_text();
    return image;
  }
  std::uint8_t buffer[65536];
  for (;;) {
    const long got = platform::read_file(handle, buffer, sizeof buffer);
    if (got < 0) {
      image.error = "cannot read '" + path + "': " + system_error_text();
      break;
    }
    if (got == 0) break;
    // Checked before appending, so more than largest_file bytes are never held.
    if (image.bytes.size() + static_cast<std::size_t>(got) > largest_file) {
      image.error = "'" + path + "' is larger than any compiled macro file can be";
      break;
    }
    image.bytes.insert(image.bytes.end(), buffer, buffer + got);
  }
  platform::close_file(handle);
  // On any error the partly read bytes are dropped, so bytes stay empty whenever error is set.
  if (!image.error.empty()) image.bytes.clear();
  return image;
}

}  // namespace omldump
