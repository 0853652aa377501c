#pragma once
// Installing a compiled interface: burned into the editor's executable, or
// written as the two files that the editor loads by itself (orvui.dat, the
// interface, and orvcfg.dat, the settings) with -s or when burning in is
// impossible and the user agrees.
#include "output/compiled_image.h"

#include <string>
#include <string_view>

namespace install {

inline constexpr std::string_view interface_file_name = "orvui.dat";
inline constexpr std::string_view settings_file_name = "orvcfg.dat";

// Where a separate file goes: the directory part of the editor name, or
// the directory that the editor name itself names.
std::string separate_file_path(std::string_view file_name);

// Installs the image, unless an error was counted. A failed installation
// without separate files is error 228.
void install_interface(const output::CompiledImage& image);

}  // namespace install
