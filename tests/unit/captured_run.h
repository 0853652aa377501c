#pragma once
// A test with a compilation (or the records of some modules) of its own,
// console output captured, and a run stopped by a fatal diagnostic
// terminated and its exit code returned.
#include "bound_module_records.h"
#include "compiler/context.h"
#include "diagnostics/diagnostics.h"
#include "files/termination.h"

#include <gtest/gtest.h>

#include <string>

namespace omlc_test {

template <typename Compilation>
class CapturedRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::testing::internal::CaptureStdout();
    capturing_ = true;
  }
  void TearDown() override {
    if (capturing_) ::testing::internal::GetCapturedStdout();
  }
  // Everything printed since the test began (or since the last call).
  std::string output() {
    std::string text = ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    return text;
  }
  // Runs the action and, when it stopped the run, terminates the run and
  // returns its exit code; -1 when the action returned.
  template <typename Action>
  int exit_code_of(Action action) {
    try {
      action();
    } catch (const diagnostics::RunStopped&) {
      return files::terminate_run(omlc_test::run_files());
    }
    return -1;
  }

  Compilation compilation;

 private:
  bool capturing_ = false;
};

}  // namespace omlc_test
