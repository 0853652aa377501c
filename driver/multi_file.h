#pragma once
// Multi-file mode: each source named by a wild-card pattern or listed in an
// "@" file compiled as a compilation of its own, several at once, with only
// the command line's -d definitions, -q and long options.
#include <string>
#include <vector>

namespace driver {

// The source names of a wild-card pattern: every ordinary file that
// matches, with "." appended to a name without extension so that its compilation
// adds none.
std::vector<std::string> files_matching(const std::string& pattern);

// The command line that compiles one entry, as a program of its own would
// be started for it: what every entry shares is read once from the run's
// settings, and each entry's line is made when its file is compiled.
struct MemberCommand {
  std::vector<std::string> leading;  // the program, the -d definitions, -q, the long options passed on
  std::string source_directory;      // where a relative entry is taken from
  std::string output_directory;      // where the outputs go; empty: beside each source
  std::vector<std::string> for_entry(const std::string& entry) const;
};
MemberCommand member_command(const std::string& program);

void run_multi_file(const std::string& argument_zero);

}  // namespace driver
