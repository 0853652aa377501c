#pragma once
// --depfile: a make rule that names the run's outputs, then every file the
// compilation read, so that make and ninja run the compiler again when an
// include changes. Written through a temporary like every output, and only
// when the run has succeeded.
#include "files/run_files.h"

#include <string>
#include <vector>

namespace files {

// Completes the rule's name (the first output with ".d" when none was
// given) and declares it an output, before anything is read or written.
void declare_dependency_file(const RunFiles& files);

// After the outputs are in place and only when the exit level is below 2.
void write_dependency_file(const RunFiles& files);

// A name as make and ninja read it in a rule: a blank, "#" and "$" escaped,
// and the backslashes before a blank or "#" doubled.
std::string rule_escaped(const std::string& name);
// "targets: prerequisites" with each prerequisite on a continued line.
std::string make_rule(const std::vector<std::string>& targets, const std::vector<std::string>& prerequisites);

}  // namespace files
