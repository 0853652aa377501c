// omlc_generate SEED SIZE [--checks | --benchmark | --lua]: writes the
// program that the random program test compiles for that seed and size, so
// that a failing seed can be compiled and inspected by hand. With --checks
// the results that its pure procedures must give follow as comments. With
// --benchmark it writes the benchmark's program of that seed and size, and
// with --lua its Lua twin.
#include "generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("Usage: omlc_generate SEED SIZE [--checks | --benchmark | --lua]\n", stderr);
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const int size = std::atoi(argv[2]);
  const std::string mode = argc > 3 ? argv[3] : "";
  if (mode == "--benchmark" || mode == "--lua") {
    const generator::Language language = mode == "--lua" ? generator::Language::lua : generator::Language::oml;
    std::fputs(generator::generate_benchmark_program(seed, size, language).source.c_str(), stdout);
    return 0;
  }
  const generator::GeneratedProgram program = generator::generate_program(seed, size);
  std::fputs(program.source.c_str(), stdout);
  if (mode == "--checks") {
    for (const generator::Check& check : program.checks) {
      std::string arguments;
      for (std::int32_t a : check.arguments) arguments += (arguments.empty() ? "" : ", ") + std::to_string(a);
      std::printf("// %s(%s) = %d\n", check.procedure.c_str(), arguments.c_str(), check.expected);
    }
  }
  return 0;
}
