#include "platform/process.h"

#include "platform/console.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

int process_id() { return static_cast<int>(getpid()); }

std::string own_executable_path(const std::string& argument_zero) {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return argument_zero;
  return std::string(buffer, static_cast<std::size_t>(length));
}

int run_and_wait(const std::string& path, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child;
  int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ);
  if (error != 0) return error;
  int status;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

void yield_processor() { sched_yield(); }

void exit_process(int code) {
  console_flush();
  std::_Exit(code);
}

}  // namespace platform
