/*
 * Completes the editor's file name stored in the context, falling back to the candidate names in
 * order when no name was given and the completed default names no file.
 */
#include "install/editor_names.h"

#include "compiler/context.h"
#include "files/file_names.h"
#include "files/file_search.h"

namespace install {

std::string default_editor_name() { return "orved.exe"; }

void find_editor_executable(compiler::Context& cx) {
  std::string& editor = cx.file_names.editor;
  files::GivenDirectories& given = cx.given_directories;
  const files::SourceProvider& provider = cx.source_provider;
  // Taken before completion overwrites the name, so a name the user gave is kept even when no such
  // file exists.
  const bool named = !editor.empty();
  editor = files::completed_editor_name(given, provider, default_editor_name(), editor);
  if (named || files::file_exists(provider, editor)) return;
  for (std::string_view candidate : candidate_editor_names) {
    editor = files::completed_editor_name(given, provider, std::string(candidate), "");
    if (files::file_exists(provider, editor)) return;
  }
}

}  // namespace install
