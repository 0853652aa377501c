#pragma once
// The interface block: what installation writes for a compiled interface,
// into the editor's executable or into the separate interface file. It is
// the head (the first 329 bytes) of the configuration area with the entry
// points, the section table and the name of the interface source, followed
// by the key-table area, the publics table and the code.
#include "compiler/context.h"
#include "output/compiled_image.h"
#include "vocabulary/settings_layout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace install {

inline constexpr std::uint32_t interface_head_size = vocabulary::configuration_area::settings;

// The bytes of the sections after the head (the end of the code section);
// 0 when the interface is empty (no key tables, no publics, no code), so
// that there is nothing to install but settings.
std::uint32_t interface_length(const output::CompiledImage& image);

// The interface source's name as the editor records it. With -q and -!, a
// source in a directory whose name begins with a digit (a release
// directory) is recorded as lying in the directory "ui" beside it.
std::string recorded_source_name(const std::string& source_name, bool quiet, bool no_prompting);

// Stores the recorded source name into the area's head, which the settings
// file written afterwards carries too, and returns the block.
std::vector<std::uint8_t> interface_block(compiler::Context& cx, vocabulary::ConfigurationArea& area,
                                          const output::CompiledImage& image);

}  // namespace install
