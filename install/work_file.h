#pragma once
// Work files: a file that replaces another (the editor's executable, a
// separate interface file) is written as an output of the file table, to a
// temporary beside it that takes its place in one step when complete. The
// target is at every moment either the old file or the new one, and nothing
// is left behind when the attempt fails or the run ends on the way.
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"

#include <span>
#include <string>

namespace install {

// Errors are counted also while they are downgraded: a step failed when
// the count rose while it ran.
class FailureWatch {
 public:
  FailureWatch() : start_(diagnostics::diagnostics_state().error_count) {}
  bool failed() const { return diagnostics::diagnostics_state().error_count != start_; }

 private:
  int start_;
};

// The work file for the target, with its delete mark; "Cannot create work
// file" (339) and -1 when it cannot be created.
int create_work_file(compiler::Context& cx, const std::string& target);

// The work file is complete: forced onto the disk, then put in the
// target's place, which keeps its permissions. On any failure it is
// removed, the failure reported, the target left as it was, and the result
// is false.
bool put_work_file_in_place(compiler::Context& cx, int record);
// The same for work files that belong together: every one is on the disk
// before the first takes its target's place.
bool put_work_files_in_place(compiler::Context& cx, std::span<const int> records);

}  // namespace install
