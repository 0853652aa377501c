#pragma once
// Directory searches with wild cards, skipping directories, hidden and
// system files, and the FAT (MS-DOS) date and time of what was found.
#include "platform/clock.h"
#include "platform/filesystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace files {

std::uint16_t fat_time(const platform::CalendarTime& time);
std::uint16_t fat_date(const platform::CalendarTime& time);

struct FatStamp {
  std::uint16_t time = 0;
  std::uint16_t date = 0;
};

class FileSearch {
 public:
  // False when no ordinary file matches the pattern.
  bool find_first(const std::string& pattern);
  bool find_next();

  const platform::DirectoryEntry& entry() const { return entries_[index_]; }
  // The last-write time of the found entry, in local time.
  FatStamp stamp() const;

 private:
  bool accept_from(std::size_t start);

  std::vector<platform::DirectoryEntry> entries_;
  std::size_t index_ = 0;
};

struct SourceProvider;

// True when a search for the path finds an ordinary file, or the provider
// holds a text for it.
bool file_exists(const SourceProvider& provider, const std::string& path);

// The current time (UTC) as FAT time and date; none when it cannot be read.
std::optional<FatStamp> current_fat_stamp();

}  // namespace files
