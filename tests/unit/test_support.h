#pragma once
// A compilation of its own for each test, console output captured, and a
// run stopped by a fatal diagnostic terminated and its exit code returned.
#include "diagnostics/diagnostics.h"
#include "driver/compilation_state.h"
#include "files/source_provider.h"
#include "files/termination.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace omlc_test {

// A compilation bound to the test's thread for as long as it lives; it
// reads the texts of `memory` in place of files.
class TestCompilation {
 public:
  TestCompilation() { restart(); }
  ~TestCompilation() { end(); }
  // Ends the compilation and begins a new one of the options, every module
  // in its initial state; the texts in memory stay.
  void restart(const files::Options& options = {}) {
    end();
    compilation_ = std::make_unique<driver::Compilation>(options, &memory);
    scope_ = std::make_unique<driver::CompilationScope>(*compilation_);
  }

  files::MemorySources memory;

 private:
  void end() {
    scope_.reset();
    compilation_.reset();
  }
  std::unique_ptr<driver::Compilation> compilation_;
  std::unique_ptr<driver::CompilationScope> scope_;
};

class CompilerTest : public ::testing::Test {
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
      return files::terminate_run();
    }
    return -1;
  }

  TestCompilation compilation;

 private:
  bool capturing_ = false;
};

// The options of a run with -i: every source in internal mode.
inline files::Options internal_mode_options() {
  files::Options options;
  options.internal_forced = true;
  return options;
}

}  // namespace omlc_test
