#pragma once
// The built-in macro source (-a): the compiled code and the key tables as
// C text for the editor's own build. The source file initialises one
// structure, bind_stuff, whose members split the code at each public symbol
// and the key-table area at each key definition; the header file declares
// its type, BindStuff, so that the editor addresses each part by name.
#include "compiler/context.h"
#include "output/compiled_image.h"

#include <string>

namespace output {

struct BuiltinSourceTexts {
  std::string source;  // the .c file
  std::string header;  // the .h file
};

// Both texts, every line ended by CR LF.
BuiltinSourceTexts builtin_source_texts(const CompiledImage& image);

// Writes the source file under the output name and the header file under
// the header name, unless an error has been counted. Both keep their
// delete marks until both are written, so a run that ends on the way
// leaves neither behind.
void write_builtin_macro_source(compiler::Context& cx, const CompiledImage& image);

}  // namespace output
