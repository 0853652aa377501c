#pragma once
// Outputs that are either complete or absent. Each output is written to a
// temporary file in its target's directory and put in the target's place in
// one step when it is complete (commit), or removed (abandon); until then the
// target keeps what it held. The temporaries still present are removed when
// the process is interrupted (see prepare_process).
#include "platform/filesystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// An output is named exactly: on POSIX another file may differ from its name
// only in letter case, and that file is no business of the output; Windows,
// whose names match without regard to case, shows the spelling on disk.
std::string output_name_spelling(const std::string& path);
bool output_name_is_directory(const std::string& path);

// What makes a file itself, whatever name it is reached by: an output must
// never be a file the compilation reads. Only regular files have one.
struct FileIdentity {
  std::uint64_t device = 0;  // Windows: the volume's serial number
  std::uint64_t number = 0;  // Windows: the file index
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> identity_of_open_file(FileHandle handle);
// Of the file an exact name gives (a link followed); none when there is none.
std::optional<FileIdentity> identity_of_named_file(const std::string& path);

// True when two output names would write one file, so that the output
// committed last would replace the other: one place once symbolic links and
// the current directory are resolved (on Windows one full path without
// regard to case), or two names of one existing file (a hard link).
bool same_output_file(const std::string& a, const std::string& b);

struct OutputFile {
  FileHandle handle = no_file_handle;
  // The file written, by its hidden name; empty when the target is written
  // directly, or while the file has no name (unnamed).
  std::string temporary;
  std::string target;  // what commit replaces: the named file, a symbolic link followed to its file
  // Written to a file without a name (Linux: O_TMPFILE), which a process
  // killed outright leaves nowhere; closing it to keep it names it.
  bool unnamed = false;
};

// Creates the temporary for target: a new, empty file for reading and
// writing beside the file target names, with a name no other file has. A
// target that exists but may not be replaced by this user (write-protected,
// a directory) fails with the system's "access denied" (or "is a directory").
// A target that exists but is not a regular file (a device such as
// /dev/null, a pipe) is opened and written directly, without a temporary. On
// failure the handle is no_file_handle and last_error() tells why.
OutputFile create_output_file(const std::string& target);

// Closes the output's handle. With keep set the temporary stays for
// commit_output_file: one without a name gets its hidden name beside the
// target now. Without keep an unnamed temporary goes with its handle, and a
// named one waits for abandon_output_file. False on failure (last_error):
// the output is then not complete and must be abandoned.
bool close_output_file(OutputFile& file, bool keep);

// Replaces the target by the temporary, whose handle must be closed; an
// existing target's permissions carry over. False on failure (last_error),
// the target then unchanged and the temporary still present.
bool commit_output_file(const OutputFile& file);

// Removes the temporary (handle closed); the target stays as it was.
bool abandon_output_file(const OutputFile& file);

// Removes the file of an output name, as a stale output: where the name is
// a symbolic link (POSIX), the file it points to, the link staying, as
// outputs are written through it. As delete_file otherwise.
bool remove_output_file(const std::string& name);

// Holds off, while it lives, the interrupts that remove the temporaries
// and end the process (on POSIX the signals of prepare_process, on Windows
// the console's control events): outputs put in place one after another
// under it are all in place when such an interrupt takes effect, or none is
// when it came before. Holds nest.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

// Sets up the process before anything else runs: standard input, output and
// error that are closed are opened on the null device, so that no file of the
// compiler gets their numbers; an interrupt, termination or hang-up removes
// every temporary and ends the process as that signal would; a broken pipe or
// a file-size limit does not end the process but makes the write fail.
void prepare_process();

}  // namespace platform
