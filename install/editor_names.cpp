#include "install/editor_names.h"

namespace install {

std::string default_editor_name() { return "orved.exe"; }

}  // namespace install
