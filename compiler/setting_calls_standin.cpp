// Stand-in until the configuration sections, which own the settings'
// numbers, are compiled: every setting command is refused as a token that
// fits nowhere.
#include "compiler/setting_calls.h"

#include "source/expect.h"

namespace compiler {

std::uint32_t compile_setting_call(const vocabulary::CommandRow&) {
  source::report_unexpected_token();
  return vocabulary::result_type::none;
}

}  // namespace compiler
