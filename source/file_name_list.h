#pragma once
// Every source file opened during the run, in opening order, numbered from
// 0 (the main source). Diagnostics name files by these numbers.
#include "diagnostics/diagnostic_record.h"

#include <optional>
#include <string>
#include <vector>

namespace source {

struct FileNameListState {
  std::vector<std::string> names;  // each path exactly as it was opened
  // Where the #include that opened each file stands; none for the main
  // source and a list file.
  std::vector<std::optional<diagnostics::SourcePosition>> opened_at;
};

FileNameListState& file_name_list_state();

// Appends the name and returns its number.
int add_source_file_name(const std::string& path,
                         std::optional<diagnostics::SourcePosition> opened_at = std::nullopt);
// The name of that number; empty for a number never given out.
const std::string& source_file_name(int number);
int source_file_count();
// The #include lines that lead to the file, innermost first.
std::vector<diagnostics::SourcePosition> include_chain(int number);

}  // namespace source
