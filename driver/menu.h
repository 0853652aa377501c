#pragma once
#include "compiler/context.h"
#include "files/options.h"

#include <optional>

namespace driver {

// The one-letter menu offered when the program is started without
// arguments, in the compilation of the run's options. When it leads to a
// compilation, the options of that one: the run's, with the answers.
std::optional<files::Options> run_menu(const compiler::Context& cx);

}  // namespace driver
