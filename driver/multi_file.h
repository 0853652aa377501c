#pragma once
// Multi-file mode: each source named by a wild-card pattern or listed in an
// "@" file compiled as a compilation of its own, several at once, with only
// the command line's -d definitions, -q and long options.
#include "compiler/context.h"
#include "files/options.h"

#include <string>
#include <vector>

namespace driver {

// The source names of a wild-card pattern: every ordinary file that
// matches, with "." appended to a name without extension so that its compilation
// adds none.
std::vector<std::string> files_matching(const std::string& pattern);

// The options of the compilation of one entry, as a command line of its own
// would give them: the -d definitions (each read before the -q, so that what
// it reports shows as without -q), -q, the gnu form of the diagnostics and
// --depfile without a name. What every entry shares is made once from the
// run's options; each entry's options when its file is compiled.
struct MemberOptions {
  files::Options shared;
  std::string source_directory;  // where a relative entry is taken from
  std::string output_directory;  // where the outputs go; empty: beside each source
  files::Options for_entry(const std::string& entry, const std::string& list_file_name) const;
};
MemberOptions member_options(const files::Options& collection);

void run_multi_file(compiler::Context& cx);

}  // namespace driver
