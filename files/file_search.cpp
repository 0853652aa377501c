/*
 * Wraps a platform directory listing as a first-and-next search over ordinary files, and packs
 * times into the FAT date and time. find_first takes a snapshot of the matching entries, and
 * find_next and entry then work on that snapshot through index_.
 */
#include "files/file_search.h"

#include "files/source_provider.h"

namespace files {

std::uint16_t fat_time(const platform::CalendarTime& time) {
  // Two-second units from bit 0, minutes from bit 5, hours from bit 11: 13:45:30 gives 15 | 45<<5
  // | 13<<11 = 28079.
  return static_cast<std::uint16_t>((time.second / 2) | (time.minute << 5) | (time.hour << 11));
}

std::uint16_t fat_date(const platform::CalendarTime& time) {
  // The year counts from 1980, starting at bit 9.
  return static_cast<std::uint16_t>(time.day | (time.month << 5) | ((time.year - 1980) << 9));
}

bool FileSearch::find_first(const std::string& pattern) {
  entries_ = platform::search_directory(pattern);
  return accept_from(0);
}

bool FileSearch::find_next() { return accept_from(index_ + 1); }

bool FileSearch::accept_from(std::size_t start) {
  for (index_ = start; index_ < entries_.size(); ++index_) {
    const platform::DirectoryEntry& candidate = entries_[index_];
    if (!candidate.is_directory && !candidate.is_hidden && !candidate.is_system) return true;
  }
  return false;
}

FatStamp FileSearch::stamp() const {
  platform::CalendarTime local = platform::local_time(entry().last_write);
  return FatStamp{fat_time(local), fat_date(local)};
}

bool file_exists(const SourceProvider& provider, const std::string& path) {
  if (memory_source(provider, path)) return true;
  FileSearch search;
  return search.find_first(path);
}

std::optional<FatStamp> current_fat_stamp() {
  auto now = platform::current_utc_time();
  if (!now) return std::nullopt;
  return FatStamp{fat_time(*now), fat_date(*now)};
}

}  // namespace files
