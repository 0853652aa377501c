#include "platform/filesystem.h"

#include "platform/directory_order.h"
#include "platform/path_folding.h"

#include "platform/win32_system.h"

namespace platform {
namespace {

// Names go to the system's "A" functions as they come: in the ANSI code page,
// like the command line the program received and the sources that name them.

// Per thread: each compilation reads the error of its own last call.
thread_local DWORD saved_error = 0;

template <typename Failure>
Failure remember_error(Failure failure) {
  saved_error = GetLastError();
  return failure;
}

HANDLE system_handle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool has_drive(const std::string& path) { return path.size() >= 2 && path[1] == ':' && is_drive_letter(path[0]); }

bool has_wildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The part of a path that names no directory entry: a drive ("C:", "C:\"), a
// share ("\\server\share\") or a leading separator.
std::size_t root_length(const std::string& path) {
  if (has_drive(path)) return path.size() > 2 && is_directory_separator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && is_directory_separator(path[0]) && is_directory_separator(path[1])) {
    std::size_t at = 2;
    for (int parts = 0; parts < 2 && at < path.size(); ++parts) {
      while (at < path.size() && !is_directory_separator(path[at])) ++at;
      if (at < path.size()) ++at;
    }
    return at;
  }
  return !path.empty() && is_directory_separator(path[0]) ? 1 : 0;
}

// Seconds since 1970 of a file time (100-nanosecond steps since 1601).
std::int64_t unix_seconds(const FILETIME& time) {
  ULARGE_INTEGER steps;
  steps.LowPart = time.dwLowDateTime;
  steps.HighPart = time.dwHighDateTime;
  return static_cast<std::int64_t>(steps.QuadPart / 10000000ULL) - 11644473600LL;
}

std::string current_directory() {
  std::string directory(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
    if (length == 0) return std::string();
    if (length < directory.size()) {
      directory.resize(length);
      return directory;
    }
    directory.resize(length);
  }
}

// The full path worked out from the text alone, for a name the system
// refuses to complete (one longer than its "A" functions take): relative
// names joined to the current directory, "." and ".." folded away.
std::string lexical_full_path(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '/') c = '\\';
  std::string current = current_directory();
  if (root_length(path) == 0)
    path = current + (needs_separator(current) ? "\\" : "") + path;
  else if (path.size() > 1 && path[0] == '\\' && path[1] != '\\')
    path = (has_drive(current) ? current.substr(0, 2) : std::string()) + path;  // the current drive's root
  else if (has_drive(path) && root_length(path) == 2)
    path.insert(2, 1, '\\');  // the drive's current folder is not known here: taken as its root
  return fold_dot_components(path, root_length(path));
}

// The entry a name without wild cards stands for, spelled as on disk.
bool find_entry(const std::string& path, WIN32_FIND_DATAA& data) {
  HANDLE search = FindFirstFileA(path.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

bool is_directory_separator(char c) { return c == '\\' || c == '/'; }

std::size_t name_start(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return start < 2 && has_drive(path) ? 2 : start;
}

bool needs_separator(const std::string& directory) {
  if (directory.empty() || is_directory_separator(directory.back())) return false;
  return !(directory.size() == 2 && has_drive(directory));
}

bool fits_system_limit(const std::string& path) { return full_path(path).size() < MAX_PATH; }

FileHandle open_file(const std::string& path, OpenMode mode) {
  if (!fits_system_limit(path)) {
    saved_error = ERROR_FILENAME_EXCED_RANGE;
    return no_file_handle;
  }
  if (mode != OpenMode::read && !may_replace(path)) return no_file_handle;
  DWORD access = mode == OpenMode::write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  DWORD disposition = mode == OpenMode::write ? CREATE_ALWAYS : OPEN_EXISTING;
  HANDLE handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return remember_error(no_file_handle);
  return reinterpret_cast<FileHandle>(handle);
}

// A read-only file is refused to everyone alike, also where the system
// would let an administrator through.
bool may_replace(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
  saved_error = ERROR_ACCESS_DENIED;
  return false;
}

bool close_file(FileHandle handle) { return CloseHandle(system_handle(handle)) || remember_error(false); }

long read_file(FileHandle handle, void* buffer, std::size_t count) {
  DWORD got = 0;
  if (!ReadFile(system_handle(handle), buffer, static_cast<DWORD>(count), &got, nullptr)) return remember_error(-1L);
  return static_cast<long>(got);
}

long write_file(FileHandle handle, const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < count) {
    DWORD put = 0;
    if (!WriteFile(system_handle(handle), bytes + done, static_cast<DWORD>(count - done), &put, nullptr))
      return remember_error(-1L);
    if (put == 0) break;
    done += put;
  }
  return static_cast<long>(done);
}

long long seek_file(FileHandle handle, long long offset, SeekFrom from) {
  DWORD method = from == SeekFrom::start ? FILE_BEGIN : from == SeekFrom::current ? FILE_CURRENT : FILE_END;
  LARGE_INTEGER distance, at;
  distance.QuadPart = offset;
  if (!SetFilePointerEx(system_handle(handle), distance, &at, method)) return remember_error(-1LL);
  return at.QuadPart;
}

bool sync_file(FileHandle handle) { return FlushFileBuffers(system_handle(handle)) || remember_error(false); }

bool delete_file(const std::string& path) {
  if (!fits_system_limit(path)) {
    saved_error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  return DeleteFileA(path.c_str()) || remember_error(false);
}

bool rename_file(const std::string& old_path, const std::string& new_path) {
  if (!fits_system_limit(old_path) || !fits_system_limit(new_path)) {
    saved_error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  return MoveFileExA(old_path.c_str(), new_path.c_str(), MOVEFILE_REPLACE_EXISTING) || remember_error(false);
}

int last_error() { return static_cast<int>(saved_error); }

// A name too long for the system names no file this program could have
// written.
bool last_error_was_not_found() {
  return saved_error == ERROR_FILE_NOT_FOUND || saved_error == ERROR_PATH_NOT_FOUND ||
         saved_error == ERROR_FILENAME_EXCED_RANGE;
}

bool last_error_was_disk_full() {
  return saved_error == ERROR_DISK_FULL || saved_error == ERROR_HANDLE_DISK_FULL;
}

void note_system_error() { saved_error = GetLastError(); }

// A name with a drive or a leading separator ("C:a.s", "\a.s") is not
// relative either: joined to another directory it would name nothing.
bool is_relative_path(const std::string& name) { return root_length(name) == 0; }

bool current_directory_known() { return !current_directory().empty(); }

std::string full_path(const std::string& name) {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetFullPathNameA(name.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return lexical_full_path(name);
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(length);
  }
}

std::string disk_spelling(const std::string& path) {
  std::size_t start = root_length(path);
  std::string result = path.substr(0, start);
  while (start < path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_directory_separator(path[end])) ++end;
    std::string part = path.substr(start, end - start);
    WIN32_FIND_DATAA data;
    if (!part.empty() && part != "." && part != ".." && !has_wildcards(part) && find_entry(result + part, data))
      part = data.cFileName;
    result += part;
    if (end < path.size()) result += path[end];
    start = end + 1;
  }
  return result;
}

bool is_directory(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool is_ordinary_file(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
    return false;
  // A device name (NUL, CON, COM1) passes the attribute test on some
  // systems; only an open handle tells its type. Opening asks for no access,
  // so nothing is read and no sharing is disturbed.
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool on_disk = GetFileType(handle) == FILE_TYPE_DISK;
  CloseHandle(handle);
  return on_disk;
}

bool set_current_directory(const std::string& path) {
  if (SetCurrentDirectoryA(path.c_str())) return true;
  note_system_error();
  return false;
}

std::vector<DirectoryEntry> search_directory(const std::string& pattern) {
  std::vector<DirectoryEntry> entries;
  if (pattern.empty() || is_directory_separator(pattern.back())) return entries;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    DirectoryEntry entry;
    entry.name = name;
    entry.is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.is_hidden = (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
    entry.is_system = (data.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.last_write = unix_seconds(data.ftLastWriteTime);
    entries.push_back(entry);
  } while (FindNextFileA(search, &data));
  FindClose(search);
  sort_by_name(entries);
  return entries;
}

}  // namespace platform
