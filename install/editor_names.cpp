#include "install/editor_names.h"

#include "files/file_names.h"
#include "files/file_search.h"
#include "files/run_settings.h"

namespace install {

std::string default_editor_name() { return "orved.exe"; }

void find_editor_executable() {
  std::string& editor = files::run_settings().editor_name;
  const bool named = !editor.empty();
  files::complete_editor_name(default_editor_name());
  if (named || files::file_exists(editor)) return;
  for (std::string_view candidate : candidate_editor_names) {
    editor.clear();
    files::complete_editor_name(std::string(candidate));
    if (files::file_exists(editor)) return;
  }
}

}  // namespace install
