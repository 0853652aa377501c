#pragma once
// The names under which the editor's executable is looked for.
#include <string>

namespace install {

// The base name tried first when no editor name was given.
std::string default_editor_name();

}  // namespace install
