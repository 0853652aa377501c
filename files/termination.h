#pragma once
// The end of every run: closes all files (deleting those still marked as
// incomplete), removes a stale compiled macro file after a failed
// compilation, ends the pending console line and gives the exit level, which
// main ends the process with.
#include "files/run_files.h"

namespace files {

struct TerminationState {
  bool done = false;
  bool main_source_opened = false;
};

// Runs once and returns the exit level; a second call returns it at once.
// Diagnostics reported while it runs no longer stop the run.
int terminate_run(const RunFiles& files);

}  // namespace files
