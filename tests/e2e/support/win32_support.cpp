/*
 * Starts a program on Windows for the end-to-end tests, as the POSIX run_in_directory does.
 * Standard input is an inheritable file handle, standard output an anonymous pipe, and standard
 * error is shared with the test; the arguments are joined into one command line. OwnedHandle
 * closes each handle on every return path. The pipe is read until every writer has closed it, and
 * only then is the process waited on.
 */
#include "e2e_support.h"

#include "platform/command_line_text.h"

#include "platform/win32_system.h"

namespace omlc_e2e {
namespace {

// Closes its handle when destroyed; close() resets the handle, so calling it early turns the
// destructor into a no-op. Null is skipped as well as INVALID_HANDLE_VALUE.
struct OwnedHandle {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~OwnedHandle() { close(); }
  void close() {
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
  }
};

}  // namespace

RunResult run_in_directory(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory, const std::string& input_path) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  OwnedHandle input, read_end, write_end;
  input.handle = CreateFileA(input_path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inheritable, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (input.handle == INVALID_HANDLE_VALUE || !CreatePipe(&read_end.handle, &write_end.handle, &inheritable, 0))
    return {};
  // The reading end stays in this process, so the child inherits only the writing end.
  SetHandleInformation(read_end.handle, HANDLE_FLAG_INHERIT, 0);

  std::string command_line = platform::command_line_text(arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.handle;
  startup.hStdOutput = write_end.handle;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  // Wine, under load, now and then refuses a start with an internal error
  // that a second attempt does not meet.
  bool started = false;
  // Up to five attempts, with 100 ms between them, and only while the failure is
  // ERROR_INTERNAL_ERROR; any other error stops at once.
  for (int attempt = 0; attempt < 5 && !started; ++attempt) {
    started = CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             directory.c_str(), &startup, &child);
    if (!started && GetLastError() != ERROR_INTERNAL_ERROR) break;
    if (!started) Sleep(100);
  }
  if (!started) {
    RunResult failed;
    // The error number goes into the output so that a failing test shows it.
    failed.output = "[" + program + " could not start: error " + std::to_string(GetLastError()) + "]";
    return failed;
  }
  // Only the child (and its own children) may hold the pipe's writing end,
  // so that reading ends when they do.
  write_end.close();
  std::string bytes;
  char buffer[4096];
  for (DWORD got = 0; ReadFile(read_end.handle, buffer, sizeof buffer, &got, nullptr) && got > 0;)
    bytes.append(buffer, got);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD exit_code = 0;
  GetExitCodeProcess(child.hProcess, &exit_code);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  RunResult result;
  result.output = console_text(bytes);
  result.exit_code = static_cast<int>(exit_code);
  return result;
}

}  // namespace omlc_e2e
