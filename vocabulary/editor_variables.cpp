/*
 * Looks up a visible editor variable's row by name through the compile-time index.
 */
#include "vocabulary/editor_variables.h"

namespace vocabulary {

const EditorVariable* find_editor_variable(std::string_view name, bool internal_mode) {
  return find_visible_row(editor_variable_index(), name, internal_mode);
}

}  // namespace vocabulary
