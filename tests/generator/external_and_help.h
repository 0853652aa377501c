#pragma once
// External library procedures and help and data definitions in generated
// programs: each construct declares its names at top level and leaves Main
// a statement that uses them, so that nothing stays unused.
#include "generator.h"

namespace generator {

// A dll block of one to three procedure heads with parameters, modifiers,
// "pascal" and entry-point names; Main calls each.
void write_dll_block(ProgramGenerator& g);
// A help definition with options and a few lines (runs, empty lines, and
// once a program the one named KeyAssignments); Main shows it.
void write_help_definition(ProgramGenerator& g);
// A data definition of a few lines, or of none; Main inserts it.
void write_data_definition(ProgramGenerator& g);

}  // namespace generator
