#include "platform/output_files.h"

#include "platform/process.h"
#include "platform/temporary_name.h"
#include "platform/win32_system.h"

#include <array>
#include <atomic>
#include <cstring>

namespace platform {
namespace {

// The temporaries that exist now, where the console's control handler (which
// runs on a thread of its own) can reach them: fixed storage under a lock,
// which one thread may take again while it holds it (InterruptsHeld nests).
constexpr std::size_t temporary_capacity = 32;
struct LiveTemporary {
  bool live = false;
  char path[MAX_PATH] = {};
};
std::array<LiveTemporary, temporary_capacity> live_temporaries;

struct TemporariesLock {
  CRITICAL_SECTION section;
  TemporariesLock() { InitializeCriticalSection(&section); }
};
TemporariesLock temporaries_lock;

LiveTemporary* free_slot() {
  for (LiveTemporary& slot : live_temporaries)
    if (!slot.live) return &slot;
  return nullptr;
}

void forget(const std::string& path) {
  for (LiveTemporary& slot : live_temporaries)
    if (slot.live && path == slot.path) slot.live = false;
}

// Ctrl+C, Ctrl+Break and closing the console window end the process; the
// temporaries go first. The lock stays held, so that no new one appears
// before the default handler ends the process.
BOOL WINAPI remove_temporaries_on_interrupt(DWORD) {
  EnterCriticalSection(&temporaries_lock.section);
  for (LiveTemporary& slot : live_temporaries)
    if (slot.live) DeleteFileA(slot.path);
  return FALSE;
}

bool fail_with(DWORD error) {
  SetLastError(error);
  return false;
}

// A device (NUL, CON, a serial port) or a pipe is written directly.
bool open_directly_if_device(OutputFile& file) {
  HANDLE handle = CreateFileA(file.target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(handle) == FILE_TYPE_DISK) {
    CloseHandle(handle);
    return false;
  }
  file.handle = reinterpret_cast<FileHandle>(handle);
  return true;
}

// A hidden name beside the target, which wild-card searches pass over; the
// process and a counter make it one that no other run picks.
std::string temporary_name(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter = 0;
  std::string unique = ".";
  unique += std::to_string(process_id()) + "-" + std::to_string(++counter) + "-" + std::to_string(attempt) + ".tmp";
  return name_beside(target, unique, MAX_PATH);
}

bool create_temporary(OutputFile& file) {
  InterruptsHeld held;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporary_name(file.target, attempt);
    // A directory too long to leave room for the temporary's own name.
    if (!fits_system_limit(name)) return fail_with(ERROR_FILENAME_EXCED_RANGE);
    LiveTemporary* slot = free_slot();
    if (!slot) return fail_with(ERROR_TOO_MANY_OPEN_FILES);
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
    if (handle == INVALID_HANDLE_VALUE) return false;
    std::memcpy(slot->path, name.c_str(), name.size() + 1);
    slot->live = true;
    file.handle = reinterpret_cast<FileHandle>(handle);
    file.temporary = name;
    return true;
  }
  return fail_with(ERROR_FILE_EXISTS);
}

}  // namespace

std::string output_name_spelling(const std::string& path) { return disk_spelling(path); }

bool output_name_is_directory(const std::string& path) { return is_directory(path); }

// Only a file that holds data has an identity worth comparing: a device
// such as NUL may be read and written in one run.
std::optional<FileIdentity> identity_of_open_file(FileHandle handle) {
  HANDLE system = reinterpret_cast<HANDLE>(handle);
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileType(system) != FILE_TYPE_DISK || !GetFileInformationByHandle(system, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

std::optional<FileIdentity> identity_of_named_file(const std::string& path) {
  if (path.empty()) return std::nullopt;
  HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<FileIdentity> identity = identity_of_open_file(reinterpret_cast<FileHandle>(handle));
  CloseHandle(handle);
  return identity;
}

// A name and another spelling of it (letter case, "." and "..", "/") are
// one file; a short 8.3 name or a hard link of an existing file shows in
// its identity. A device (NUL) is written directly and replaced by neither
// output: two outputs may share it.
bool same_output_file(const std::string& a, const std::string& b) {
  OutputFile device;
  device.target = a;
  if (open_directly_if_device(device)) {
    CloseHandle(reinterpret_cast<HANDLE>(device.handle));
    return false;
  }
  if (lstrcmpiA(full_path(a).c_str(), full_path(b).c_str()) == 0) return true;
  const std::optional<FileIdentity> identity = identity_of_named_file(a);
  return identity && identity == identity_of_named_file(b);
}

OutputFile create_output_file(const std::string& target) {
  OutputFile file;
  file.target = target;
  DWORD attributes = GetFileAttributesA(target.c_str());
  bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  bool created = false;
  if (!fits_system_limit(target))
    created = fail_with(ERROR_FILENAME_EXCED_RANGE);
  else if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    created = fail_with(ERROR_ACCESS_DENIED);
  else
    created = open_directly_if_device(file) || create_temporary(file);
  if (!created) {
    file.handle = no_file_handle;
    note_system_error();
  }
  return file;
}

// Windows offers no file without a name: the temporary has its hidden name
// from the start.
bool close_output_file(OutputFile& file, bool) { return close_file(file.handle); }

bool commit_output_file(const OutputFile& file) {
  if (file.temporary.empty()) return true;
  InterruptsHeld held;
  // The target keeps its own attributes (hidden, system, archive); a new
  // one is a plain file.
  DWORD attributes = GetFileAttributesA(file.target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) attributes = FILE_ATTRIBUTE_NORMAL;
  SetFileAttributesA(file.temporary.c_str(), attributes);
  if (!MoveFileExA(file.temporary.c_str(), file.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    note_system_error();
    SetFileAttributesA(file.temporary.c_str(), FILE_ATTRIBUTE_HIDDEN);
    return false;
  }
  forget(file.temporary);
  return true;
}

bool abandon_output_file(const OutputFile& file) {
  if (file.temporary.empty()) return true;
  InterruptsHeld held;
  bool removed = DeleteFileA(file.temporary.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
  if (!removed) note_system_error();
  forget(file.temporary);
  return removed;
}

// The control handler waits for the lock, so the process ends only once the
// outputs put in place under the hold are all in place.
InterruptsHeld::InterruptsHeld() { EnterCriticalSection(&temporaries_lock.section); }
InterruptsHeld::~InterruptsHeld() { LeaveCriticalSection(&temporaries_lock.section); }

// The named file itself: an output replaces a link there, not its target.
bool remove_output_file(const std::string& name) { return delete_file(name); }

// Windows gives a file it opens a handle of its own, never a standard
// handle's, and a write to a closed pipe fails rather than ending the
// process: only the console's interrupts need handling.
void prepare_process() { SetConsoleCtrlHandler(remove_temporaries_on_interrupt, TRUE); }

}  // namespace platform
