#include "vocabulary/editor_variables.h"

#include "vocabulary/first_letter_index.h"

namespace vocabulary {
namespace {

// Built once from the constant rows; nothing in it changes during a run.
const FirstLetterIndex& variable_index() {
  static const FirstLetterIndex index = index_of_rows(editor_variable_rows());
  return index;
}

}  // namespace

const EditorVariable* find_editor_variable(std::string_view name, bool internal_mode) {
  return find_visible_row(variable_index(), editor_variable_rows(), name, internal_mode);
}

}  // namespace vocabulary
