#pragma once
// Configuration sections: config ... endconfig, each line assigning a
// constant to an editor setting. Nothing is emitted; the values go straight
// into the compiler's image of the configuration area, which the compiled
// macro file or the installation of an interface carries to the editor.
#include "compiler/context.h"
#include "vocabulary/settings_layout.h"

#include <array>
#include <string_view>

namespace compiler {

// MouseBlockType is set by one of four constant names; the editor keeps
// their bit values (1, 2, 4, 8) as the numbers 0 to 3.
inline constexpr std::string_view mouse_block_type = "MouseBlockType";
inline constexpr std::array<std::string_view, 4> mouse_block_names = {"_INCLUSIVE_", "_NON_INCLUSIVE_", "_LINE_",
                                                                      "_COLUMN_"};

struct ConfigurationState {
  // The template's defaults, changed by every assignment of every section.
  vocabulary::ConfigurationArea image = vocabulary::configuration_area_template();
  // A section was compiled (and not unmarked with -c in internal mode):
  // the outputs carry the settings.
  bool present = false;
};

// The current token is "config"; reads the section up to and with its
// "endconfig".
void compile_configuration_section(Context& cx);

}  // namespace compiler
