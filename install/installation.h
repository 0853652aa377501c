#pragma once
// Installing a compiled interface: burned into the editor's executable, or
// written as the two files that the editor loads by itself (orvui.dat, the
// interface, and orvcfg.dat, the settings) with -s or when burning in is
// impossible and the user agrees.
#include "compiler/context.h"
#include "output/compiled_image.h"

#include <string>
#include <string_view>
#include <vector>

namespace install {

inline constexpr std::string_view interface_file_name = "orvui.dat";
inline constexpr std::string_view settings_file_name = "orvcfg.dat";

// Where a separate file goes: the directory part of the editor name, or
// the directory that the editor name itself names.
std::string separate_file_path(compiler::Context& cx, std::string_view file_name);

// The files an installation may write, named as its messages name them:
// the editor's executable (completed and looked for as burning in does)
// unless -s is given; the separate files with -s, or when a failed burn-in
// may ask whether to write them.
std::vector<std::string> installation_outputs(compiler::Context& cx);

// Installs the image, unless an error was counted. A failed installation
// without separate files is error 228.
void install_interface(compiler::Context& cx, const output::CompiledImage& image);

}  // namespace install
