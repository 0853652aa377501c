/*
 * Gives each test a fresh temporary directory, created in SetUp and removed with everything in it
 * in TearDown. run and run_program write standard input to a file there, fork, run the program
 * with that directory as its current directory, and collect its standard output through a pipe
 * together with its exit code. The file helpers all take names relative to the same directory.
 * console builds the text a run is expected to print, and expect_fatal_cases uses it to check runs
 * that must stop with exit code 2.
 */
#include "e2e_support.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace omlc_e2e {

void ScratchDirectory::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "omlc-e2e-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so afterwards pattern names the directory it created.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
}

void ScratchDirectory::TearDown() { std::filesystem::remove_all(directory_); }

RunResult ScratchDirectory::run(const std::vector<std::string>& arguments, const std::string& input_text) {
  return run_program(OMLC_PROGRAM, arguments, input_text);
}

RunResult ScratchDirectory::run_program(const std::string& program, const std::vector<std::string>& arguments,
                                        const std::string& input_text) {
  std::string input_path = path(".stdin");
  { std::ofstream(input_path, std::ios::binary) << input_text; }
  int pipe_ends[2];
  // If the pipe cannot be made, the result has empty output and exit code -1.
  if (pipe(pipe_ends) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    int input = open(input_path.c_str(), O_RDONLY);
    dup2(input, 0);
    // Only standard output is redirected into the pipe, so standard error is not captured.
    dup2(pipe_ends[1], 1);
    close(pipe_ends[0]);
    // If chdir or execv fails, the child exits with 127, and the parent reports that as the exit
    // code.
    if (chdir(directory_.c_str()) != 0) _exit(127);
    std::string name = std::filesystem::path(program).filename().string();
    std::vector<char*> argv = {name.data()};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent closes its copy of the write end; otherwise read would never see end-of-file.
  close(pipe_ends[1]);
  RunResult result;
  char buffer[4096];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove(input_path);
  return result;
}

std::string ScratchDirectory::console(const std::string& dots, const std::string& diagnostics, bool written,
                                      const std::string& extension) const {
  std::string text = "\nFile: " + path("source" + extension) + "\nCompiling..." + dots + "\n" + diagnostics;
  if (written) text += "Writing output to file '" + path("source.mac") + "'\n";
  return text;
}

void ScratchDirectory::expect_fatal_cases(const std::string& folder, std::initializer_list<FatalCase> cases) {
  for (const FatalCase& c : cases) {
    // A stale output file is written first, so its absence after the run shows that the failing
    // compilation removed it.
    write_file("source.mac", "stale");
    copy_data(folder + "/" + c.data + ".s", "source.s");
    const RunResult result = run({"-q", "-m", "source.s"});
    EXPECT_EQ(result.output, console(c.dots, c.diagnostics, false)) << c.data;
    EXPECT_EQ(result.exit_code, 2) << c.data;
    EXPECT_FALSE(exists("source.mac")) << c.data;
    EXPECT_FALSE(exists("source.map")) << c.data;
  }
}

void ScratchDirectory::write_file(const std::string& name, const std::string& content) {
  // Parent folders are created, so names such as "ui/x" work.
  std::filesystem::create_directories((directory_ / name).parent_path());
  std::ofstream(directory_ / name, std::ios::binary) << content;
}

void ScratchDirectory::copy_data(const std::string& data_name, const std::string& as_name) {
  std::filesystem::copy_file(std::filesystem::path(OMLC_E2E_DATA) / data_name,
                             directory_ / (as_name.empty() ? data_name : as_name),
                             std::filesystem::copy_options::overwrite_existing);
}

bool ScratchDirectory::exists(const std::string& name) const { return std::filesystem::exists(directory_ / name); }

std::string ScratchDirectory::read_file(const std::string& name) const {
  std::ifstream in(directory_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace omlc_e2e
