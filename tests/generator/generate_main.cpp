// omlc_generate SEED SIZE [--checks]: writes the program that the random
// program test compiles for that seed and size, so that a failing seed can
// be compiled and inspected by hand. With --checks the results that its
// pure procedures must give follow as comments.
#include "generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("Usage: omlc_generate SEED SIZE [--checks]\n", stderr);
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const int size = std::atoi(argv[2]);
  const generator::GeneratedProgram program = generator::generate_program(seed, size);
  std::fputs(program.source.c_str(), stdout);
  if (argc > 3 && std::string(argv[3]) == "--checks") {
    for (const generator::Check& check : program.checks) {
      std::string arguments;
      for (std::int32_t a : check.arguments) arguments += (arguments.empty() ? "" : ", ") + std::to_string(a);
      std::printf("// %s(%s) = %d\n", check.procedure.c_str(), arguments.c_str(), check.expected);
    }
  }
  return 0;
}
