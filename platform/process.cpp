/*
 * Ends the process after flushing the console, since std::_Exit flushes no streams.
 */
#include "platform/process.h"

#include "platform/console.h"

#include <cstdlib>

namespace platform {

void exit_process(int code) {
  console_flush();
  std::_Exit(code);
}

}  // namespace platform
