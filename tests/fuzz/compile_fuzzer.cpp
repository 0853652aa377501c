// Compiles each input as a source, in this process, through the program's
// own entry point. The first byte chooses the options (bit 0: -m, bit 1: -v,
// bit 2: -i); the rest is the source. Every module is reset between inputs.
#include "driver/run.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string source_path;

// The source and its outputs live in a scratch folder of their own, on
// memory where the system has one (the current directory stays, as the
// fuzzer's own folders are named relative to it); the console goes to
// /dev/null, and standard input is empty so that no input can wait for a
// keyboard.
void make_scratch_directory() {
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/omlc-fuzz-XXXXXX" : "/tmp/omlc-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  source_path = pattern + "/fuzz.s";
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  close(null);
}

std::vector<std::string> arguments_for(std::uint8_t options) {
  std::vector<std::string> arguments = {"omlc", "-q"};
  if (options & 1) arguments.push_back("-m");
  if (options & 2) arguments.push_back("-v");
  if (options & 4) arguments.push_back("-i");
  arguments.push_back(source_path);
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_scratch_directory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  {
    std::ofstream source(source_path, std::ios::binary | std::ios::trunc);
    source.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  driver::reset_all();
  driver::run(arguments_for(data[0]));
  driver::reset_all();
  return 0;
}
