#pragma once
// Every source file opened during the run, in opening order, numbered from
// 0 (the main source). Diagnostics name files by these numbers.
#include <string>
#include <vector>

namespace source {

struct FileNameListState {
  std::vector<std::string> names;  // each path exactly as it was opened
};

FileNameListState& file_name_list_state();
void reset_file_name_list();

// Appends the name and returns its number.
int add_source_file_name(const std::string& path);
// The name of that number; empty for a number never given out.
const std::string& source_file_name(int number);
int source_file_count();

}  // namespace source
