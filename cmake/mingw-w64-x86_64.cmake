# Cross build for 64-bit Windows with the MinGW-w64 compilers of Debian's
# packages (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# The programs are linked with a static runtime, so each .exe runs alone.
# Where wine is installed, the tests run under it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OMLC_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OMLC_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OMLC_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OMLC_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${OMLC_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The tests run under wine through a small script that keeps wine quiet and
# its settings inside the build directory. Under wine this machine's files
# are on drive Z:, so the tests reach the source tree as Z: plus its path.
find_program(OMLC_WINE wine)
if(OMLC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine ${CMAKE_BINARY_DIR}/wine-prefix)
  set(OMLC_TEST_HOST_DRIVE "Z:")
endif()
