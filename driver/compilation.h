#pragma once

namespace driver {

// One compilation of the source named in the run settings; the caller
// terminates the run after it.
void run_compilation();

}  // namespace driver
