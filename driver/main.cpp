#include "driver/run.h"
#include "platform/output_files.h"
#include "platform/process.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
  // Before any file is opened: standard descriptors and signals.
  platform::prepare_process();
  std::vector<std::string> arguments(argv, argv + argc);
  platform::exit_process(driver::run(arguments));
}
