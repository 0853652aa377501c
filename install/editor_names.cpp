#include "install/editor_names.h"

#include "files/file_names.h"
#include "files/file_search.h"

namespace install {

std::string default_editor_name() { return "orved.exe"; }

void find_editor_executable() {
  std::string& editor = files::file_names().editor;
  const bool named = !editor.empty();
  editor = files::completed_editor_name(default_editor_name(), editor);
  if (named || files::file_exists(editor)) return;
  for (std::string_view candidate : candidate_editor_names) {
    editor = files::completed_editor_name(std::string(candidate), "");
    if (files::file_exists(editor)) return;
  }
}

}  // namespace install
