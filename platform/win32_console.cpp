#include "platform/console.h"

#include "platform/win32_system.h"

namespace platform {

// A character device, as the console is; so is the NUL device.
bool stdout_is_console() { return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR; }

}  // namespace platform
