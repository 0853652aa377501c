/*
 * Looks up built-in command names by the code that compiled calls carry. On first use it builds a
 * table, once, from the command rows and then from the formatting commands.
 */
#include "omldump/commands.h"

#include "vocabulary/command_table.h"

#include <unordered_map>

namespace omldump {
namespace {

const std::unordered_map<int, std::string_view>& names_by_code() {
  // A static local, initialized once even under concurrent first calls.
  static const std::unordered_map<int, std::string_view> names = [] {
    std::unordered_map<int, std::string_view> by_code;
    // emplace keeps the first entry for a code, so a formatting command fills only a code that no
    // row took.
    for (const vocabulary::CommandRow& row : vocabulary::command_rows())
      if (row.code != 0 && row.code != vocabulary::no_command_emitted) by_code.emplace(row.code, row.name);
    for (const vocabulary::FormattingCommand& command : vocabulary::formatting_command::all)
      by_code.emplace(command.code, command.what);
    return by_code;
  }();
  return names;
}

}  // namespace

std::optional<std::string_view> command_name(int code) {
  const auto found = names_by_code().find(code);
  if (found == names_by_code().end()) return std::nullopt;
  return found->second;
}

}  // namespace omldump
