/*
 * Starts programs as child processes on POSIX for the end-to-end tests. run_in_directory feeds a
 * file to the child's standard input and collects its standard output through a pipe, then waits
 * for the exit code. ScratchDirectory::start runs the compiler in the scratch folder with its
 * output discarded, and returns the child's id without waiting.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace omlc_e2e {

RunResult run_in_directory(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& directory, const std::string& input_path) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    int input = open(input_path.c_str(), O_RDONLY);
    dup2(input, 0);
    dup2(pipe_ends[1], 1);
    close(pipe_ends[0]);
    if (chdir(directory.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // If the parent kept its copy of the writing end, read would never see end of file and the loop
  // below would hang.
  close(pipe_ends[1]);
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  RunResult result;
  result.output = console_text(bytes);
  // A child ended by a signal gives -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

int ScratchDirectory::start(const std::vector<std::string>& arguments) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    if (chdir(dir().c_str()) != 0) _exit(127);
    // argv[0] is always omlc here, with the given arguments after it; the caller of
    // run_in_directory supplies argv[0] among its arguments.
    std::vector<char*> argv = {const_cast<char*>("omlc")};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(OMLC_PROGRAM, argv.data());
    _exit(127);
  }
  return child;
}

}  // namespace omlc_e2e
