#pragma once
// Files and directories as the compiler needs them, in the conventions of
// the system the program is built for. On POSIX "/" separates directories
// and a full path starts with "/". On Windows "\" separates them, "/" is
// accepted as well, and a full path starts with a drive ("C:\") or with a
// network share ("\\server\share\").
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The separator the program writes into the paths it builds.
#if defined(_WIN32)
inline constexpr char directory_separator = '\\';
#else
inline constexpr char directory_separator = '/';
#endif

// True for every character the system reads as a directory separator.
bool is_directory_separator(char c);

// Where the name part of a path begins: after its last directory separator,
// or after a drive ("C:name.s").
std::size_t name_start(const std::string& path);

// True when a name cannot follow the directory part as it stands: it is not
// empty and ends neither in a separator nor in a drive ("C:" is the current
// directory of drive C, "C:\" its root).
bool needs_separator(const std::string& directory);

enum class OpenMode {
  read,    // an existing file, for reading
  // An existing file that an output of this run will replace (the editor's
  // executable): read only, never written in place, so that a program that
  // is running can be replaced; refused when it may not be replaced.
  replaced,
  write,   // created or truncated, for reading and writing
};

enum class SeekFrom { start, current, end };

// Wide enough for a POSIX descriptor and a Windows handle alike.
using FileHandle = std::intptr_t;
inline constexpr FileHandle no_file_handle = -1;

// Each returns -1 (or false) on failure; last_error() then holds the
// system's error number. Reading and updating look a name up as inputs are
// found (see disk_spelling); writing, deleting and renaming take the exact
// name. A write that fails after part of the data fails as a whole. Renaming
// replaces an existing file of the new name.
FileHandle open_file(const std::string& path, OpenMode mode);
bool close_file(FileHandle handle);
long read_file(FileHandle handle, void* buffer, std::size_t count);
long write_file(FileHandle handle, const void* data, std::size_t count);
long long seek_file(FileHandle handle, long long offset, SeekFrom from);
bool delete_file(const std::string& path);
// False when an existing file may not be replaced or deleted by this user:
// write-protected (POSIX: not writable for this user, or on a read-only
// file system; Windows: the read-only attribute); last_error() tells why.
// A running program's executable may be replaced, as it is never written in
// place; a name of no file protects nothing.
bool may_replace(const std::string& path);
// Forces what was written to the file onto the disk.
bool sync_file(FileHandle handle);
bool rename_file(const std::string& old_path, const std::string& new_path);
int last_error();
bool last_error_was_not_found();
// The write failed for want of room (a full disk or an exhausted quota).
bool last_error_was_disk_full();
// Keeps the error of the system call that just failed for last_error(): for
// the other files of platform/.
void note_system_error();

// False for a full path: one that names its place without the current
// directory.
bool is_relative_path(const std::string& name);

// False when the current directory cannot be told (on POSIX: it has been
// deleted, or a directory above it may not be read): a relative name then
// stands for no place the program could name.
bool current_directory_known();

// The absolute form of a name, relative names taken from the current
// directory, "." and ".." folded away. A trailing separator is kept. A
// relative name stays relative where the current directory is not known.
std::string full_path(const std::string& name);

// The name as it stands on disk. On POSIX a component that exists as
// written stays; one that does not is replaced by the one entry of its
// directory that matches it without regard to case. On Windows, whose file
// system matches without regard to case, every component that exists takes
// the entry's own spelling (letter case and long form). Components without a
// match are left as written.
std::string disk_spelling(const std::string& path);

bool is_directory(const std::string& path);
// True for a file that holds data of its own: no directory, device or pipe.
bool is_ordinary_file(const std::string& path);

// Makes the directory the current one, against which relative names are
// taken from now on; false when it cannot be entered.
bool set_current_directory(const std::string& path);

struct DirectoryEntry {
  std::string name;  // the name part, spelled as on disk
  bool is_directory = false;
  bool is_hidden = false;  // POSIX: the name starts with "."; Windows: the attribute
  bool is_system = false;  // POSIX: neither a regular file nor a directory; Windows: the attribute
  std::uint64_t size = 0;
  std::int64_t last_write = 0;  // seconds since 1970, UTC
};

// The entries of the pattern's directory whose names match its name part;
// "*" and "?" are wild cards and letters match without regard to case.
// Sorted by name, so that a search gives the same order every time.
std::vector<DirectoryEntry> search_directory(const std::string& pattern);

}  // namespace platform
