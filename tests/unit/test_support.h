#pragma once
// A whole compilation of its own for each test of the driver and of what
// is built on it.
#include "captured_run.h"
#include "driver/compilation_state.h"
#include "files/source_provider.h"

#include <memory>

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

  compiler::Context& context() { return compilation_->context(); }

  files::MemorySources memory;

 private:
  void end() {
    scope_.reset();
    compilation_.reset();
  }
  std::unique_ptr<driver::Compilation> compilation_;
  std::unique_ptr<driver::CompilationScope> scope_;
};

using DriverTest = CapturedRunTest<TestCompilation>;

}  // namespace omlc_test
