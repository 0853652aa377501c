/*
 * Tells whether standard output is a terminal, through isatty.
 */
#include "platform/console.h"

#include <unistd.h>

namespace platform {

bool stdout_is_console() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace platform
