#pragma once
// The map file: one line per compiled unit with its code and frame size,
// then a summary of the code size per kind, for people to read.
#include "compiler/context.h"
#include "output/compiled_image.h"

namespace output {

// The header, the image's entries and the summary, into the map file
// created for the run; nothing without a map file.
void write_map_file(compiler::Context& cx, const CompiledImage& image);

}  // namespace output
