#pragma once
// The Windows system interface, for the Win32 side of platform/ only: the
// lean form of <windows.h>, without the min and max macros that would
// replace the standard library's functions.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
