#pragma once
// What the editor offers while typing: the words that may stand at the
// cursor, and the parameters of the call the cursor is in.
#include "driver/check.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace omlls {

struct CompletionPlace {
  std::string_view text;        // the whole text of the file
  int line = 0;                 // from 0
  std::size_t byte = 0;         // of the cursor in the line
  std::string folder;           // the file's folder, for "#include" names
  bool internal_mode = false;
  const driver::CheckResult* checked = nullptr;  // its last check, if any
  int file_number = 0;          // the file's number in that check
};

// The completion items at the place: file names inside an "#include"
// string, key names after "<", and otherwise the keywords, built-in
// commands, editor variables, named constants and the names in scope, each
// beginning with the word typed so far (in any letter case).
nlohmann::json completion_items(const CompletionPlace& place);

// The call around the cursor: the name before its open "(" and the number
// of its argument (from 0) that the cursor is in.
struct OpenCall {
  std::string name;
  int active_parameter = 0;
};
std::optional<OpenCall> open_call(std::string_view line_before_cursor);

// A declaration head's parameters, as written between its "(" and ")".
std::vector<std::string> declared_parameters(std::string_view head_line);

}  // namespace omlls
