#pragma once
// The omldump command line: a file to list, or --check and a file to check.
#include "omldump/faults.h"

#include <string>
#include <vector>

namespace omldump {

namespace exit_code {
inline constexpr int no_fault = 0;
inline constexpr int faults_found = 1;
inline constexpr int not_read = 2;  // a wrong command line or an unreadable file
}  // namespace exit_code

// The arguments after the program name; writes to the console and returns
// the exit code.
int run_program(const std::vector<std::string>& arguments);

// The fault lines of a decoded file, "FILE: WHERE: WHAT" each.
std::string fault_lines(const Faults& faults, const std::string& file_name);

}  // namespace omldump
