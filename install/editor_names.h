#pragma once
// The names under which the editor's executable is looked for.
#include "compiler/context.h"

#include <array>
#include <string>
#include <string_view>

namespace install {

// The base name tried first when no editor name was given.
std::string default_editor_name();

// The executables of the editor's editions, tried in this order when the
// default name names no file.
inline constexpr std::array<std::string_view, 5> candidate_editor_names = {"orved.exe", "orvedw.exe", "orvedc.exe",
                                                                           "orved32.exe", "orvlite.exe"};

// Completes the editor's file name with ".exe". When no name
// was given and the default names no file, the candidates are tried in
// order; the first that names a file stays, else the last one tried.
void find_editor_executable(compiler::Context& cx);

}  // namespace install
