#pragma once

namespace driver {

// The one-letter menu offered when the program is started without
// arguments. True when it leads to a compilation, with the source name set.
bool run_menu();

}  // namespace driver
