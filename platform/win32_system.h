#pragma once
// The Windows system interface, for the Win32 side of platform/ only: the
// lean form of <windows.h>, without the min and max macros that would
// replace the standard library's functions.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace platform {

// True when the system's "A" functions take the path: its full form is
// shorter than MAX_PATH characters. A longer one is refused before the
// system sees it, with ERROR_FILENAME_EXCED_RANGE, the same way on every
// version of Windows and under wine (which would take some of them).
bool fits_system_limit(const std::string& path);

}  // namespace platform
