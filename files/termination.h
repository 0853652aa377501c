#pragma once
// The end of every run: closes all files (deleting those still marked as
// incomplete), removes a stale compiled macro file after a failed
// compilation, ends the pending console line and exits with the exit level.
#include <functional>

namespace files {

struct TerminationState {
  bool done = false;
  bool main_source_opened = false;
  // How the process ends; tests replace it with one that throws, so that a
  // fatal diagnostic can be observed without ending the test program.
  std::function<void(int exit_code)> exit;
};

TerminationState& termination_state();
void reset_termination();

// Runs once; a second call (from a diagnostic reported while terminating)
// returns at once.
void terminate_run();

}  // namespace files
