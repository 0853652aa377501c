#pragma once
// The compiled macro file: a 50-byte header (file mark, signature, format
// version, file kind, the four entry points, the section table), the
// description area, the key-table area, the publics table and the code.
// The writer takes everything it writes from the compiled image.
#include "compiler/context.h"
#include "file_format/file_header.h"
#include "output/compiled_image.h"
#include "vocabulary/settings_layout.h"

namespace output {

// The section table of the image's key tables, publics and code.
file_format::SectionTable section_table_of(const CompiledImage& image);

// The compiler's configuration-area image as the outputs carry it: the
// first 50 bytes as a file header of the image's kind with the entry points
// and section-table entries 0 to 2 (entry 3 stays 0), and the offsets of the
// KeyAssignments help text and the PromptKeys key table.
vocabulary::ConfigurationArea filled_configuration_area(const CompiledImage& image);

// Writes the file under the output name, unless an error has been counted;
// the debugger information follows the code with -v. With a configuration
// section the whole configuration area (kind 1) takes the header's place
// and the publics table is left out. The file keeps its delete mark until
// its last byte is written, so a run that ends on the way leaves no file
// behind.
void write_compiled_macro_file(compiler::Context& cx, const CompiledImage& image);

}  // namespace output
