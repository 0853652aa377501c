#include "reference/pages.h"

#include "reference/command_page.h"
#include "reference/constant_page.h"
#include "reference/key_page.h"
#include "reference/variable_page.h"

namespace reference {
namespace {

constexpr std::string_view index_text =
    "# OML reference\n"
    "\n"
    "The editor's vocabulary as the compiler knows it, written by the program\n"
    "`omlc_reference` from the compiler's own tables. Do not edit these pages:\n"
    "after a change of the tables, write them again with\n"
    "\n"
    "    cmake --build build --target reference\n"
    "\n"
    "(a test fails while they differ from what the tables give).\n"
    "\n"
    "- [Built-in commands](commands.md): each command's parameters, the ones\n"
    "  that may be left out, its result, and where it is not available.\n"
    "- [Editor variables](editor-variables.md): each variable's type, the\n"
    "  values a configuration section accepts, and what a macro may do with it.\n"
    "- [Named constants](named-constants.md): each constant's value.\n"
    "- [Key names](keys.md): how keys are written, with their codes.\n"
    "\n"
    "The language itself is described in the [language guide](../language.md).\n";

}  // namespace

std::vector<Page> reference_pages() {
  return {
      {"README.md", std::string(index_text)},
      {"commands.md", command_page()},
      {"editor-variables.md", variable_page()},
      {"named-constants.md", constant_page()},
      {"keys.md", key_page()},
  };
}

}  // namespace reference
