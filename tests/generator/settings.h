#pragma once
// The editor's settings in generated programs: configuration sections, and
// the built-in commands that read and change settings at run time.
#include "generator.h"

#include <string>

namespace generator {

// A configuration section with a few settings, each given a value in its
// range, and now and then a constant of its own.
std::string configuration_section(Random& random);

// Query, Set or Toggle of a setting that allows it, as a statement.
std::string setting_call(ProgramGenerator& g, BodyContext& body);

}  // namespace generator
