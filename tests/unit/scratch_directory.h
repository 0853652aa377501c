#pragma once
// A new, empty folder under the system's temporary folder, removed again
// when the owner goes.
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include "platform/win32_system.h"
#endif

namespace omlc_test {

// The device that reads as empty and takes what is written.
#if defined(_WIN32)
inline const std::string null_device = "NUL";
#else
inline const std::string null_device = "/dev/null";
#endif

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::mt19937_64 random(std::random_device{}());
    // A random name that nothing else holds: create_directory makes it only
    // when it does not exist yet.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      std::filesystem::path candidate = base / ("omlc-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // A name inside, written with "/" between its folders, in the system's own
  // form.
  std::string at(const std::string& name) const { return (path_ / name).make_preferred().string(); }

 private:
  std::filesystem::path path_;
};

// Marks a file as hidden where the system keeps that apart from the name
// (Windows: an attribute); on POSIX a name beginning with "." is what makes
// a file hidden.
inline void mark_hidden(const std::string& path) {
#if defined(_WIN32)
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
#else
  (void)path;
#endif
}

}  // namespace omlc_test
