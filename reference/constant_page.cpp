/*
 * Builds the named-constants page as one table in the order `named_constant_rows` gives. Each
 * constant is written upper-cased between underscores, with its decimal value and, for
 * non-negative values only, its hexadecimal.
 */
#include "reference/constant_page.h"

#include "reference/markdown.h"
#include "vocabulary/letter_case.h"
#include "vocabulary/named_constants.h"

namespace reference {
namespace {

constexpr std::string_view introduction =
    "# Named constants\n"
    "\n"
    "The integer constants of the editor's interface, such as the options of its\n"
    "commands. A source writes a name between underscores, in any letter case\n"
    "and with any underscores inside: `_OVERWRITE_`, `_Over_Write_` and\n"
    "`__overwrite__` are the same constant. A name that is not here is error\n"
    "2203 and counts as 0. They are listed in the compiler's order, which keeps\n"
    "related constants together.\n";

}  // namespace

std::string constant_page() {
  std::string page(introduction);
  page += "\n" + table_head({"Constant", "Value", "Hexadecimal"});
  for (const vocabulary::NamedConstant& constant : vocabulary::named_constant_rows()) {
    // A negative value gets an empty hexadecimal cell, since the unsigned cast would show -1 as
    // 0xFFFFFFFF.
    const std::string hex = constant.value < 0 ? "" : hexadecimal(static_cast<std::uint32_t>(constant.value));
    page += table_row({code("_" + vocabulary::upper_case(constant.name) + "_"), std::to_string(constant.value), hex});
  }
  return page;
}

}  // namespace reference
