#pragma once
// The built-in commands that read and change editor settings at run time:
// Query, Toggle, Set, and in internal mode QueryInt, QueryStr, SetInt,
// SetStr and ToggleInt. They share the settings' numbers with the
// configuration sections and are compiled with them.
#include "vocabulary/command_table.h"

#include <cstdint>

namespace compiler {

// The current token follows the command's "(". Compiles the arguments and
// the access up to, not including, the ")"; returns the result type.
std::uint32_t compile_setting_call(const vocabulary::CommandRow& row);

}  // namespace compiler
