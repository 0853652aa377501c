/*
 * Implements the file calls on POSIX with the system's own calls, keeping each failure's errno in
 * a per-thread variable that last_error reads. Names that are read or examined pass first through
 * disk_spelling, which keeps a path that exists and otherwise replaces each missing component by
 * the single entry of its directory equal to it without regard to ASCII case. A search reads every
 * entry of the directory, keeps those the wild-card pattern matches, stats them and sorts them by
 * name; a plain name that exists skips the read. Writing, deleting and renaming use the name as
 * given.
 */
#include "platform/filesystem.h"

#include "platform/directory_order.h"
#include "platform/path_folding.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Per thread: each compilation reads the error of its own last call.
thread_local int saved_error = 0;

// Returns -1, never 0, so "return remember_error()" fails a call, and "|| remember_error() == 0"
// records errno and still yields false.
int remember_error() {
  saved_error = errno;
  return -1;
}

// ASCII letters only; bytes of other encodings compare exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Wild-card match without regard to case; iterative with one backtrack
// point, so a pattern of many "*" stays linear per candidate.
bool wildcard_match(const std::string& pattern, const std::string& name) {
  // Example: "a*c" against "abbc": "a" matches, "*" sets star 1 and resume 1, "c" fails on "b" at
  // 1 and 2 so resume steps on, then "c" matches at 3.
  std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool has_wildcards(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> directory_names(const std::string& directory) {
  std::vector<std::string> names;
  // An empty directory part stands for the current directory.
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // "." and ".." are left out, so no pattern matches them and no case lookup picks them.
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// The one entry of the directory that equals name without regard to case.
std::optional<std::string> unique_case_match(const std::string& directory, const std::string& name) {
  std::optional<std::string> found;
  for (const std::string& candidate : directory_names(directory)) {
    if (!equal_ignoring_case(candidate, name)) continue;
    // Two entries that differ only in case make the choice ambiguous: none is returned and the
    // caller keeps the name as written.
    if (found) return std::nullopt;
    found = candidate;
  }
  return found;
}

// The directory part keeps its trailing separator, so a name can be appended directly; a path
// without one has an empty directory part.
void split(const std::string& path, std::string& directory, std::string& name) {
  std::size_t slash = path.rfind(directory_separator);
  directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool is_directory_separator(char c) { return c == '/'; }

std::size_t name_start(const std::string& path) {
  std::size_t slash = path.rfind(directory_separator);
  return slash == std::string::npos ? 0 : slash + 1;
}

bool needs_separator(const std::string& directory) {
  return !directory.empty() && directory.back() != directory_separator;
}

FileHandle open_file(const std::string& path, OpenMode mode) {
  // Only reads look for another letter case; a write creates exactly the name it is given.
  std::string on_disk = mode == OpenMode::write ? path : disk_spelling(path);
  if (mode == OpenMode::replaced && !may_replace(on_disk)) return -1;
  int flags = O_RDONLY;
  if (mode == OpenMode::write) flags = O_RDWR | O_CREAT | O_TRUNC;
  // O_CLOEXEC keeps the descriptor from programs this process starts; 0666 is narrowed by the
  // umask.
  int fd = ::open(on_disk.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return remember_error();
  struct stat st;
  // POSIX lets a directory be opened for reading, so it is closed here and refused as EISDIR.
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    saved_error = EISDIR;
    return -1;
  }
  return fd;
}

bool close_file(FileHandle handle) { return ::close(static_cast<int>(handle)) == 0 || remember_error() == 0; }

long read_file(FileHandle handle, void* buffer, std::size_t count) {
  ssize_t got;
  // A read cut short by a signal before any data is retried.
  do got = ::read(static_cast<int>(handle), buffer, count);
  while (got < 0 && errno == EINTR);
  return got < 0 ? remember_error() : static_cast<long>(got);
}

long write_file(FileHandle handle, const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    ssize_t put = ::write(static_cast<int>(handle), bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return remember_error();
    // A write that takes nothing ends the loop; the caller sees a count below the one asked for.
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  return static_cast<long>(done);
}

long long seek_file(FileHandle handle, long long offset, SeekFrom from) {
  int whence = from == SeekFrom::start ? SEEK_SET : from == SeekFrom::current ? SEEK_CUR : SEEK_END;
  off_t at = ::lseek(static_cast<int>(handle), static_cast<off_t>(offset), whence);
  return at < 0 ? remember_error() : static_cast<long long>(at);
}

// A file this user may not write is not deleted either, as a write-protected
// file is kept on systems that mark it read-only.
bool delete_file(const std::string& path) {
  if (!may_replace(path)) return false;
  return ::unlink(path.c_str()) == 0 || remember_error() == 0;
}

bool may_replace(const std::string& path) {
  // AT_EACCESS checks with the effective user. ENOENT means there is no file to protect; ETXTBSY
  // is a running executable, replaced by a rename and never written in place.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT || errno == ETXTBSY) return true;
  return remember_error() == 0;
}

bool sync_file(FileHandle handle) { return ::fsync(static_cast<int>(handle)) == 0 || remember_error() == 0; }

bool rename_file(const std::string& old_path, const std::string& new_path) {
  return ::rename(old_path.c_str(), new_path.c_str()) == 0 || remember_error() == 0;
}

int last_error() { return saved_error; }
// A name too long for the system names no file this program could have
// written.
bool last_error_was_not_found() { return saved_error == ENOENT || saved_error == ENAMETOOLONG; }
bool last_error_was_disk_full() { return saved_error == ENOSPC || saved_error == EDQUOT; }
void note_system_error() { saved_error = errno; }

// An empty name counts as relative.
bool is_relative_path(const std::string& name) { return name.empty() || name[0] != directory_separator; }

bool current_directory_known() {
  char cwd[PATH_MAX];
  return getcwd(cwd, sizeof cwd) != nullptr;
}

std::string full_path(const std::string& name) {
  // A root length of 1 keeps the leading "/" through the folding.
  if (!is_relative_path(name)) return fold_dot_components(name, 1);
  char cwd[PATH_MAX];
  // With the current directory unknown, the relative name comes back unchanged.
  if (!getcwd(cwd, sizeof cwd)) return name;
  std::string base = cwd;
  // The root "/" already ends in a separator. Example: directory "/a/b" and name "../c" give
  // "/a/b/../c", folded to "/a/c".
  if (base.back() != directory_separator) base += directory_separator;
  return fold_dot_components(base + name, 1);
}

std::string disk_spelling(const std::string& path) {
  // A path that exists, or a dangling link, is kept without reading any directory.
  if (path.empty() || exists(path)) return path;
  std::string result;
  std::size_t start = 0;
  if (path[0] == directory_separator) {
    result = "/";
    start = 1;
  }
  while (start < path.size()) {
    std::size_t end = path.find(directory_separator, start);
    bool last = end == std::string::npos;
    std::string part = path.substr(start, last ? std::string::npos : end - start);
    // Empty parts, "." and ".." pass as written; the parts before are already corrected, so each
    // lookup reads a directory that exists on disk.
    if (!part.empty() && part != "." && part != ".." && !exists(result + part)) {
      // result is empty or ends in a separator here, so it names the directory to read.
      if (auto match = unique_case_match(result, part)) part = *match;
    }
    result += part;
    if (last) break;
    result += directory_separator;
    start = end + 1;
  }
  return result;
}

bool is_directory(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a directory counts as one.
  return stat(disk_spelling(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_ordinary_file(const std::string& path) {
  struct stat st;
  return stat(disk_spelling(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool set_current_directory(const std::string& path) {
  if (chdir(disk_spelling(path).c_str()) == 0) return true;
  note_system_error();
  return false;
}

std::vector<DirectoryEntry> search_directory(const std::string& pattern) {
  std::string directory, name_pattern;
  split(disk_spelling(pattern), directory, name_pattern);
  std::vector<DirectoryEntry> entries;
  // A pattern ending in a separator names no entry and finds nothing.
  if (name_pattern.empty()) return entries;
  auto add_entry = [&](const std::string& name) {
    struct stat st;
    // stat follows links; an entry it cannot reach, such as a dangling link, is skipped.
    if (stat((directory + name).c_str(), &st) != 0) return;
    DirectoryEntry entry;
    entry.name = name;
    entry.is_directory = S_ISDIR(st.st_mode);
    entry.is_hidden = name[0] == '.';
    entry.is_system = !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
    entry.size = static_cast<std::uint64_t>(st.st_size);
    entry.last_write = static_cast<std::int64_t>(st.st_mtime);
    entries.push_back(entry);
  };
  // A name without wild cards that exists as written is the one entry found;
  // the directory is read only to match a pattern or another letter case.
  if (!has_wildcards(name_pattern) && exists(directory + name_pattern)) {
    // A single entry needs no sorting.
    add_entry(name_pattern);
    return entries;
  }
  // Reached also when a plain name exists only in another letter case.
  for (const std::string& name : directory_names(directory))
    if (wildcard_match(name_pattern, name)) add_entry(name);
  sort_by_name(entries);
  return entries;
}

}  // namespace platform
