#include "driver/run.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  driver::run(arguments);
  return 0;
}
