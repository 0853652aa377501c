#pragma once
// Configuration sections: config ... endconfig, each line assigning a
// constant to an editor setting. Nothing is emitted; the values go straight
// into the compiler's image of the configuration area, which the compiled
// macro file or the installation of an interface carries to the editor.
#include "vocabulary/settings_layout.h"

namespace install {

struct ConfigurationState {
  // The template's defaults, changed by every assignment of every section.
  vocabulary::ConfigurationArea image = vocabulary::configuration_area_template();
  // A section was compiled (and not unmarked with -c in internal mode):
  // the outputs carry the settings.
  bool present = false;
};

ConfigurationState& configuration_state();
void reset_configuration();

// The current token is "config"; reads the section up to and with its
// "endconfig".
void compile_configuration_section();

// Registers "config" among the top-level declaration heads.
void register_install_declaration_heads();

}  // namespace install
