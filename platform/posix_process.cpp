#include "platform/process.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

constexpr char child_mark_name[] = "OMLC_MULTI_FILE_CHILD";

}  // namespace

int process_id() { return static_cast<int>(getpid()); }

bool is_option_argument(const std::string& argument) {
  return (!argument.empty() && argument[0] == '-') || argument == "/?";
}

std::string own_executable_path(const std::string& argument_zero) {
  char buffer[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return argument_zero;
  return std::string(buffer, static_cast<std::size_t>(length));
}

int run_and_wait(const std::string& path, const std::vector<std::string>& arguments, int& exit_code) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The child's environment is this one's with the mark of a child.
  const std::string assignment = std::string(child_mark_name) + "=";
  std::string child_mark = assignment + std::to_string(getpid());
  std::vector<char*> environment = {child_mark.data()};
  for (char** variable = environ; *variable; ++variable)
    if (std::strncmp(*variable, assignment.c_str(), assignment.size()) != 0) environment.push_back(*variable);
  environment.push_back(nullptr);
  pid_t child;
  int error = posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environment.data());
  if (error != 0) return error;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return 0;
}

bool is_multi_file_child() {
  const char* mark = std::getenv(child_mark_name);
  return mark && mark == std::to_string(getppid());
}

}  // namespace platform
