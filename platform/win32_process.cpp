#include "platform/process.h"

#include "platform/command_line_text.h"
#include "platform/win32_system.h"

#include <tlhelp32.h>

#include <optional>

namespace platform {
namespace {

// The child writes to the same console, pipe or file as this process and
// reads from the same input: it gets the three standard handles, made
// inheritable for it. Files this program opened are not inheritable.
void hand_on_standard_handles(STARTUPINFOA& startup) {
  startup.dwFlags |= STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
      SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
}

constexpr const char* child_mark = "OMLC_MULTI_FILE_CHILD";

std::optional<std::string> environment_variable(const char* name) {
  DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::string value(size, '\0');
  DWORD length = GetEnvironmentVariableA(name, value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return value;
}

// The id of the process that started this one, from the system's list of
// processes; 0 where it cannot be told.
DWORD parent_process_id() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  const DWORD own = GetCurrentProcessId();
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == own) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

}  // namespace

int process_id() { return static_cast<int>(GetCurrentProcessId()); }

bool is_option_argument(const std::string& argument) {
  return !argument.empty() && (argument[0] == '-' || argument[0] == '/');
}

std::string own_executable_path(const std::string& argument_zero) {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return argument_zero;
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

int run_and_wait(const std::string& path, const std::vector<std::string>& arguments, int& exit_code) {
  std::string command_line = command_line_text(arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  hand_on_standard_handles(startup);
  PROCESS_INFORMATION child{};
  // The child inherits this environment with the mark of a child, which this
  // process itself carries only for that moment.
  std::optional<std::string> mark_before = environment_variable(child_mark);
  SetEnvironmentVariableA(child_mark, std::to_string(GetCurrentProcessId()).c_str());
  bool started = CreateProcessA(path.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &child);
  DWORD error = started ? 0 : GetLastError();
  SetEnvironmentVariableA(child_mark, mark_before ? mark_before->c_str() : nullptr);
  if (!started) return static_cast<int>(error);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  exit_code = static_cast<int>(code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return 0;
}

bool is_multi_file_child() {
  const std::optional<std::string> mark = environment_variable(child_mark);
  const DWORD parent = mark ? parent_process_id() : 0;
  return parent != 0 && *mark == std::to_string(parent);
}

}  // namespace platform
