#include "platform/output_files.h"

#include "platform/temporary_name.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {
namespace {

// The temporaries that exist now, where a signal handler can reach them:
// fixed storage, so that removing them takes no allocation. The flags stand
// together, apart from the paths, so that a search for a slot reads one
// page and not a page of every path. Compilations on several threads share
// the slots: a thread claims and frees them under the lock, and a path is
// in place before its flag is set, so the handler (which takes no lock)
// never reads a path being written.
constexpr std::size_t temporary_capacity = 32;
std::array<std::atomic<int>, temporary_capacity> live_flags{};
std::array<std::array<char, PATH_MAX>, temporary_capacity> live_paths{};
std::mutex slots_lock;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the flags");

constexpr int interrupting_signals[] = {SIGINT, SIGTERM, SIGHUP};

// The outermost hold of a thread blocks the signals on that thread and
// restores the mask it found.
thread_local int hold_depth = 0;
thread_local sigset_t mask_before_hold;

// The number of a slot that is free, or temporary_capacity when none is.
std::size_t free_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return temporary_capacity;
  std::size_t slot = 0;
  while (slot < temporary_capacity && live_flags[slot]) ++slot;
  return slot;
}

void forget(const std::string& path) {
  std::lock_guard<std::mutex> freeing(slots_lock);
  for (std::size_t slot = 0; slot < temporary_capacity; ++slot)
    if (live_flags[slot] && path == live_paths[slot].data()) live_flags[slot] = 0;
}

void remove_live_temporaries() {
  for (std::size_t slot = 0; slot < temporary_capacity; ++slot)
    if (live_flags[slot].load(std::memory_order_acquire)) ::unlink(live_paths[slot].data());
}

void end_as_signalled(int signal) {
  remove_live_temporaries();
  struct sigaction by_default = {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  sigaction(signal, &by_default, nullptr);
  // Still blocked inside the handler: delivered, and fatal, on return.
  raise(signal);
}

std::string directory_of(const std::string& path) {
  std::size_t slash = path.rfind(directory_separator);
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool is_symbolic_link(const std::string& path) {
  struct stat link;
  return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// A symbolic link is written, and removed as a stale output, where it
// points, so the link stays a link; one that points to no file yet makes
// that file. A link's relative target is taken from the link's directory.
// A chain of links too long to follow (a loop) ends in a link.
std::string followed(const std::string& name) {
  std::string path = name;
  for (int hop = 0; hop < 40 && is_symbolic_link(path); ++hop) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) break;
    const std::string next(target, static_cast<std::size_t>(length));
    path = next[0] == directory_separator ? next : directory_of(path) + next;
  }
  return path;
}

// A hidden name beside the target: wild-card searches pass it over, and the
// process, the time and a counter make it one that no other run picks.
std::string temporary_name(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter = 0;
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long mixed = static_cast<unsigned long>(now.tv_nsec) * 2654435761UL + ++counter * 40503UL + attempt;
  std::string unique = ".";
  unique += std::to_string(getpid()) + "-" + std::to_string(mixed % 1000000007UL) + ".tmp";
  return name_beside(target, unique, PATH_MAX);
}

// A name part longer than its directory takes names no file: refused when
// the output is opened, not when the finished temporary is renamed.
bool name_too_long(const std::string& target) {
  std::string directory = directory_of(target);
  long longest = pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  return longest > 0 && target.size() - directory.size() > static_cast<std::size_t>(longest);
}

FileHandle fail_with(int error) {
  errno = error;
  return no_file_handle;
}

FileHandle open_directly(const std::string& target) {
  return ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
}

// Gives the output's temporary a hidden name beside its target that no
// other file has, and lists it as live: create makes the file under the
// name it is given and fails with EEXIST when the name is taken.
template <typename Create>
bool name_temporary(OutputFile& file, Create create) {
  InterruptsHeld held;
  std::lock_guard<std::mutex> claiming(slots_lock);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporary_name(file.target, attempt);
    const std::size_t slot = free_slot(name);
    if (slot == temporary_capacity) {
      errno = EMFILE;
      return false;
    }
    // Listed before it exists: an interrupt handled on another thread
    // while this one makes the file still finds it.
    std::memcpy(live_paths[slot].data(), name.c_str(), name.size() + 1);
    live_flags[slot].store(1, std::memory_order_release);
    if (!create(name)) {
      const int error = errno;
      live_flags[slot].store(0, std::memory_order_release);
      if (error == EEXIST) continue;
      errno = error;
      return false;
    }
    file.temporary = name;
    return true;
  }
  return false;
}

// The name through which the system links an open file without a name into
// a directory.
std::string unnamed_file_link(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in the target's directory, where the system offers
// one (Linux: O_TMPFILE): a process killed outright while it writes leaves
// nothing behind, as the file gets its name only once it is complete. Only
// where it can be named later through /proc; -1 otherwise.
int open_unnamed(const std::string& target) {
#if defined(O_TMPFILE)
  const std::string directory = directory_of(target);
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (::access(unnamed_file_link(fd).c_str(), F_OK) == 0) return fd;
  ::close(fd);
#else
  (void)target;
#endif
  return -1;
}

// Where an output of this name is written: the file a symbolic link points
// to, in its directory named without links ("." for none).
std::string place_of(const std::string& name) {
  const std::string target = followed(name);
  const std::string directory = directory_of(target);
  char resolved[PATH_MAX];
  if (!realpath(directory.empty() ? "." : directory.c_str(), resolved)) return target;
  std::string place = resolved;
  if (place.back() != directory_separator) place += directory_separator;
  return place + target.substr(directory.size());
}

}  // namespace

// Only a file that holds data has an identity worth comparing: a device
// such as /dev/null may be read and written in one run.
std::optional<FileIdentity> identity_of(int status, const struct stat& st) {
  if (status != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::optional<FileIdentity> identity_of_open_file(FileHandle handle) {
  struct stat st;
  return identity_of(::fstat(static_cast<int>(handle), &st), st);
}

std::optional<FileIdentity> identity_of_named_file(const std::string& path) {
  struct stat st;
  return identity_of(path.empty() ? -1 : ::stat(path.c_str(), &st), st);
}

std::string output_name_spelling(const std::string& path) { return path; }

// A device such as /dev/null is written directly and replaced by neither
// output: two outputs may share it.
bool same_output_file(const std::string& a, const std::string& b) {
  struct stat st;
  const std::string place = place_of(a);
  if (::stat(place.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
  if (place == place_of(b)) return true;
  const std::optional<FileIdentity> identity = identity_of_named_file(a);
  return identity && identity == identity_of_named_file(b);
}

bool remove_output_file(const std::string& name) { return delete_file(followed(name)); }

bool output_name_is_directory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

OutputFile create_output_file(const std::string& named) {
  OutputFile file;
  file.target = followed(named);
  struct stat existing;
  bool exists = ::stat(file.target.c_str(), &existing) == 0;
  if (is_symbolic_link(file.target)) {
    file.handle = fail_with(ELOOP);
  } else if (exists && S_ISDIR(existing.st_mode)) {
    file.handle = fail_with(EISDIR);
  } else if (exists && !S_ISREG(existing.st_mode)) {
    file.handle = open_directly(file.target);
  } else if (exists && !may_replace(file.target)) {
    file.handle = fail_with(last_error() == EROFS ? EROFS : EACCES);
  } else if (!exists && name_too_long(file.target)) {
    file.handle = fail_with(ENAMETOOLONG);
  } else {
    file.handle = open_unnamed(file.target);
    file.unnamed = file.handle != no_file_handle;
    if (!file.unnamed) {
      name_temporary(file, [&file](const std::string& name) {
        file.handle = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return file.handle != no_file_handle;
      });
    }
    if (exists && file.handle != no_file_handle) fchmod(static_cast<int>(file.handle), existing.st_mode & 07777);
  }
  if (file.handle == no_file_handle) note_system_error();
  return file;
}

bool close_output_file(OutputFile& file, bool keep) {
  const int fd = static_cast<int>(file.handle);
  bool named = true;
  if (keep && file.unnamed) {
    const std::string link = unnamed_file_link(fd);
    named = name_temporary(file, [&link](const std::string& name) {
      return ::linkat(AT_FDCWD, link.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    });
    if (!named) note_system_error();
    file.unnamed = false;
  }
  if (::close(fd) != 0) {
    note_system_error();
    return false;
  }
  return named;
}

bool commit_output_file(const OutputFile& file) {
  if (file.temporary.empty()) return true;
  InterruptsHeld held;
  if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
    note_system_error();
    return false;
  }
  forget(file.temporary);
  return true;
}

bool abandon_output_file(const OutputFile& file) {
  if (file.temporary.empty()) return true;
  InterruptsHeld held;
  bool removed = ::unlink(file.temporary.c_str()) == 0 || errno == ENOENT;
  if (!removed) note_system_error();
  forget(file.temporary);
  return removed;
}

// Signals stay blocked while the list of temporaries and the files it
// names change, so a handler never sees the two disagree.
InterruptsHeld::InterruptsHeld() {
  if (hold_depth++ > 0) return;
  sigset_t held;
  sigemptyset(&held);
  for (int signal : interrupting_signals) sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &mask_before_hold);
}

InterruptsHeld::~InterruptsHeld() {
  if (--hold_depth == 0) pthread_sigmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

void prepare_process() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  for (int signal : interrupting_signals) {
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;  // as nohup and background jobs ask
    struct sigaction handling = {};
    handling.sa_handler = end_as_signalled;
    sigemptyset(&handling.sa_mask);
    for (int other : interrupting_signals) sigaddset(&handling.sa_mask, other);
    sigaction(signal, &handling, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
