#include "vocabulary/command_table.h"

#include "vocabulary/name_order.h"

#include <array>
#include <functional>

namespace vocabulary {
namespace {

struct Modifier {
  std::string_view word;
  int code;
};

// In the order the words are tried.
constexpr std::array<Modifier, 8> modifiers = {{
    {"byte", passing::byte},
    {"word", passing::word},
    {"long", passing::long_},
    {"strval", passing::string_value},
    {"strptr", passing::string_pointer},
    {"strptrref", passing::string_pointer_reference},
    {"strref", passing::string_reference},
    {"cstrval", passing::zero_terminated_copy},
}};

}  // namespace

const CommandRow* find_command(std::string_view name, bool internal_mode) {
  return find_visible_row(command_index(), name, internal_mode);
}

const CommandRow& row_for_call_with_arguments(const CommandRow& row) {
  if (row.kind() != call_kind::arguments_in_next_row) return row;
  std::span<const CommandRow> rows = command_rows();
  // Only a row of the table, and not its last, has a row after it.
  std::less<const CommandRow*> before;
  const CommandRow* last = &rows.back();
  if (before(&row, rows.data()) || !before(&row, last)) return row;
  return *(&row + 1);
}

int passing_code_of_modifier(std::string_view word) {
  for (const Modifier& modifier : modifiers)
    if (same_name(modifier.word, word)) return modifier.code;
  return -1;
}

}  // namespace vocabulary
