// Compiles each input as a source, in this process, through the program's
// own entry point, and then holds what the compilation wrote against
// omldump's checker, also in this process. A fault that the checker finds
// in a compiled macro file (with its debugger information), a debugger
// information file of its own or a separate interface file stops the
// fuzzer as a crash does; so does a compiled output that a failed
// compilation left, or any file that no one asked for (a temporary left
// behind).
//
// The first byte chooses the options: bit 0 -m, bit 1 -v, bit 2 -i, bit 3 -a,
// bit 4 -s with the scratch folder as the place of the separate files. With
// bit 5 the rest is two files: the source up to its first zero byte, and
// after that byte inc.s, which the source reaches as #include ["inc.s"];
// otherwise the rest is the source. Every input is a compilation of its own.
#include "driver/run.h"
#include "omldump/decoded_file.h"
#include "omldump/program.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

namespace option {
constexpr std::uint8_t map = 1;
constexpr std::uint8_t debug_info = 2;
constexpr std::uint8_t internal_mode = 4;
constexpr std::uint8_t builtin_source = 8;
constexpr std::uint8_t separate_files = 16;
constexpr std::uint8_t include_file = 32;
}  // namespace option

constexpr std::string_view source_name = "fuzz.s";
constexpr std::string_view include_name = "inc.s";
// What a compilation writes that omldump reads: the compiled macro file
// (with -a in internal mode and -v, the debugger information of its own)
// and the separate interface files of -s.
constexpr std::array<std::string_view, 3> checked_outputs = {"fuzz.mac", "orvui.dat", "orvcfg.dat"};
// The map, which even a compilation with errors keeps, and the C source and
// header of -a.
constexpr std::string_view map_name = "fuzz.map";
constexpr std::array<std::string_view, 2> builtin_source_outputs = {"fuzz.c", "fuzz.h"};

fs::path scratch;

// The source and its outputs live in a scratch folder of their own, on
// memory where the system has one (the current directory stays, as the
// fuzzer's own folders are named relative to it); the console goes to
// /dev/null, and standard input is empty so that no input can wait for a
// keyboard. Faults are told on standard error.
void make_scratch_directory() {
  std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/omlc-fuzz-XXXXXX" : "/tmp/omlc-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  scratch = pattern;
  int null = open("/dev/null", O_RDWR);
  dup2(null, STDIN_FILENO);
  dup2(null, STDOUT_FILENO);
  close(null);
}

// When the fuzzer ends as it should; a crash leaves the folder for a look.
void remove_scratch_directory() {
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
}

void empty_scratch_directory() {
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) fs::remove_all(entry.path());
}

void write_file(std::string_view name, const std::uint8_t* data, std::size_t size) {
  std::ofstream file(scratch / name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The source, and with option bit 5 the include file after its first zero
// byte.
void write_sources(std::uint8_t options, const std::uint8_t* text, std::size_t size) {
  const std::uint8_t* end = text + size;
  const std::uint8_t* split = (options & option::include_file) ? std::find(text, end, 0) : end;
  write_file(source_name, text, static_cast<std::size_t>(split - text));
  if (split != end) write_file(include_name, split + 1, static_cast<std::size_t>(end - split - 1));
}

std::vector<std::string> arguments_for(std::uint8_t options) {
  std::vector<std::string> arguments = {"omlc", "-q"};
  if (options & option::map) arguments.push_back("-m");
  if (options & option::debug_info) arguments.push_back("-v");
  if (options & option::internal_mode) arguments.push_back("-i");
  if (options & option::builtin_source) arguments.push_back("-a");
  if (options & option::separate_files) arguments.push_back("-s" + (scratch / "").string());
  arguments.push_back((scratch / source_name).string());
  return arguments;
}

int compile(std::uint8_t options) { return driver::run(arguments_for(options)); }

[[noreturn]] void report_fault(const std::string& text) {
  std::fprintf(stderr, "%s", text.c_str());
  std::abort();
}

void check_with_omldump(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const omldump::DecodedFile decoded = omldump::decode_file(bytes);
  if (!decoded.faults.empty()) report_fault(omldump::fault_lines(decoded.faults, path.filename().string()));
}

bool is_one_of(std::string_view name, std::span<const std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A compilation that failed (exit code 2) writes no output but the map; one
// that did not writes outputs that omldump finds no fault in.
void check_outputs(int exit_code) {
  const bool failed = exit_code == 2;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch)) {
    const std::string name = entry.path().filename().string();
    if (name == source_name || name == include_name || name == map_name) continue;
    const bool output = is_one_of(name, checked_outputs) || is_one_of(name, builtin_source_outputs);
    if (!output) report_fault(name + ": left in the folder, which no one asked for\n");
    if (failed) report_fault(name + ": written by a compilation that failed\n");
    if (is_one_of(name, checked_outputs)) check_with_omldump(entry.path());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  make_scratch_directory();
  std::atexit(remove_scratch_directory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  empty_scratch_directory();
  write_sources(data[0], data + 1, size - 1);
  check_outputs(compile(data[0]));
  return 0;
}
