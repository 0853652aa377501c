#pragma once

namespace driver {

// One compilation of the source named in the run settings, ending in
// termination.
void run_compilation();

}  // namespace driver
