#pragma once
// Key bindings and menus in generated programs: top-level key lines, key
// definitions, menus and menu bars, written after the procedures so that
// their bodies and items may run any procedure. Everything declared is
// used (a key runs a menu or enables a key definition, a menu bar opens
// the menus), so the program stays free of notes.
#include "generator.h"

namespace generator {

void write_key_assignments(ProgramGenerator& g);
void write_key_definition(ProgramGenerator& g);
void write_menu(ProgramGenerator& g);
void write_menu_bar(ProgramGenerator& g);

// Key lines that use what nothing used yet.
void finish_bindings(ProgramGenerator& g);

}  // namespace generator
