/*
 * Passes the arguments after the program name to `run_program` and returns its exit code.
 */
#include "reference/program.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  // When `argc` is 0 the range starts at `argv` itself and is empty.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return reference::run_program(arguments);
}
