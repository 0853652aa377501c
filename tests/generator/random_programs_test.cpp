// Random valid programs, compiled by omlc: each must compile without a
// single diagnostic, pass omldump's check, and its pure procedures must
// compute, in the test runner, what the generator computed itself.
#include "e2e_support.h"
#include "generator.h"
#include "omldump/decoded_file.h"
#include "unit/byte_code_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int seed_count = 48;
#else
constexpr int seed_count = 320;
#endif

// Mostly small programs, where a fault is easy to read; every sixteenth
// seed is large, up to where the code approaches 64 KB.
constexpr int sizes[] = {8, 15, 25, 40, 60, 80, 100, 130, 170, 220, 300, 400, 550, 800, 1100, 1500};
constexpr int most_failures_shown = 5;

std::string reproduce(std::uint64_t seed, int size) {
  std::ostringstream text;
  text << "seed " << seed << ", size " << size << "; reproduce with:\n  " << OMLC_GENERATE_PROGRAM << " " << seed << " "
       << size << " --checks > prog.s && " << OMLC_PROGRAM << " -v prog.s && " << OMLDUMP_PROGRAM << " prog.mac\n";
  return text.str();
}

// What omlc prints for a compilation without diagnostics: an empty line,
// the file, the progress dots and the output file.
bool is_quiet_compilation(const std::string& output) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.starts_with("File: ") || line.starts_with("Compiling") || line.starts_with("Writing output"))
      continue;
    return false;
  }
  return true;
}

class RandomPrograms : public omlc_e2e::ScratchDirectory {
 protected:
  // The first fault found in the program, or nothing.
  std::string fault_of(const generator::GeneratedProgram& program) {
    write_file("prog.s", program.source);
    std::filesystem::remove(path("prog.mac"));
    const omlc_e2e::RunResult compiled = run({"-q", "-v", "prog.s"});
    if (compiled.exit_code != 0 || !is_quiet_compilation(compiled.output))
      return "omlc did not compile it quietly (exit " + std::to_string(compiled.exit_code) + "):\n" + compiled.output;
    const std::string file = read_file("prog.mac");
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    const omldump::DecodedFile decoded = omldump::decode_file(bytes);
    if (!decoded.faults.empty()) {
      std::string lines;
      for (const omldump::Fault& fault : decoded.faults.list()) lines += "  " + fault.where + ": " + fault.what + "\n";
      return "omldump --check found faults:\n" + lines;
    }
    return wrong_result(program, decoded);
  }

  // Runs the checks of the pure procedures on the compiled code.
  std::string wrong_result(const generator::GeneratedProgram& program, const omldump::DecodedFile& decoded) {
    std::map<std::string, std::size_t> entries;
    for (const omldump::ProcedureRecord& record : decoded.debugger.procedures_list)
      if (record.start.value) entries[record.name] = static_cast<std::size_t>(*record.start.value);
    for (const generator::Check& check : program.checks) {
      // The records show no code offset from 0x8000 up.
      const auto entry = entries.find(check.procedure);
      if (entry == entries.end()) continue;
      ++checks_run_;
      omlc_test::ByteCodeRunner runner;
      const std::optional<std::int32_t> result = runner.call(decoded.layout->code, entry->second, check.arguments);
      if (result == check.expected) continue;
      std::string arguments;
      for (std::int32_t a : check.arguments) arguments += (arguments.empty() ? "" : ", ") + std::to_string(a);
      return check.procedure + "(" + arguments + ") gave " + (result ? std::to_string(*result) : "no result") +
             ", expected " + std::to_string(check.expected) + "\n";
    }
    return "";
  }

  long checks_run_ = 0;
};

// OMLC_RANDOM_FIRST_SEED and OMLC_RANDOM_SEEDS choose other seeds, for a
// longer hunt than the usual run.
long from_environment(const char* name, long otherwise) {
  const char* value = std::getenv(name);
  return value ? std::strtol(value, nullptr, 10) : otherwise;
}

TEST_F(RandomPrograms, CompileQuietlyPassTheCheckAndComputeTheirResults) {
  const long first_seed = from_environment("OMLC_RANDOM_FIRST_SEED", 1000);
  const long count = from_environment("OMLC_RANDOM_SEEDS", seed_count);
  int failures = 0;
  for (long i = 0; i < count && failures < most_failures_shown; ++i) {
    const auto seed = static_cast<std::uint64_t>(first_seed + i);
    const int size = sizes[i % std::size(sizes)];
    const std::string fault = fault_of(generator::generate_program(seed, size));
    if (fault.empty()) continue;
    ++failures;
    ADD_FAILURE() << reproduce(seed, size) << fault;
  }
  // The pure procedures did run: the results were compared, not skipped.
  EXPECT_GT(checks_run_, count * 2);
}

// The names of the procedures a program defines, in order: OML's heads
// ("forward" ones left out) and Lua's functions (the empty stubs of the
// twin's head left out).
std::vector<std::string> defined_procedures(const std::string& source, const std::regex& head) {
  std::vector<std::string> names;
  std::istringstream lines(source);
  std::smatch match;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_match(line, match, head)) names.push_back(match[1]);
  return names;
}

// A program on the PATH, or nothing.
std::optional<std::string> on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');)
    if (std::filesystem::exists(directory + "/" + program)) return directory + "/" + program;
  return std::nullopt;
}

// The benchmark's programs: the OML one compiles quietly, passes the check
// and computes its results like any other; its Lua twin, spelled from the
// same walk, defines the same procedures in the same order and, where
// luac5.4 is installed, compiles too.
TEST_F(RandomPrograms, BenchmarkProgramsAndTheirLuaTwinsAgree) {
  const std::regex oml_head(R"((?:public |protected )?(?:integer |string )?proc (\w+)\(.*)");
  const std::regex lua_head(R"(function (\w+)\((?!\.\.\.\) end$).*)");
  const std::optional<std::string> luac = on_path("luac5.4");
  for (std::uint64_t seed : {1, 2, 3}) {
    for (int size : {30, 300, 1200}) {
      const generator::GeneratedProgram program =
          generator::generate_benchmark_program(seed, size, generator::Language::oml);
      const generator::GeneratedProgram twin = generator::generate_benchmark_program(seed, size, generator::Language::lua);
      const std::string fault = fault_of(program);
      EXPECT_EQ(fault, "") << "seed " << seed << ", size " << size;
      const std::vector<std::string> procedures = defined_procedures(program.source, oml_head);
      EXPECT_GT(procedures.size(), 1u);
      EXPECT_EQ(defined_procedures(twin.source, lua_head), procedures) << "seed " << seed << ", size " << size;
      if (!luac) continue;
      write_file("twin.lua", twin.source);
      const omlc_e2e::RunResult compiled = run_program(*luac, {"-p", "twin.lua"});
      EXPECT_EQ(compiled.exit_code, 0) << "seed " << seed << ", size " << size;
    }
  }
}

}  // namespace
