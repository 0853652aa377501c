#pragma once
// A fresh process state for each test, console output captured, and fatal
// diagnostics turned into an exception the test can catch.
#include "driver/run.h"
#include "files/termination.h"

#include <gtest/gtest.h>

#include <string>

namespace omlc_test {

struct Terminated {
  int exit_code;
};

class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver::reset_all();
    files::termination_state().exit = [](int code) { throw Terminated{code}; };
    ::testing::internal::CaptureStdout();
    capturing_ = true;
  }
  void TearDown() override {
    if (capturing_) ::testing::internal::GetCapturedStdout();
    driver::reset_all();
  }
  // Everything printed since the test began (or since the last call).
  std::string output() {
    std::string text = ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    return text;
  }
  // Runs the action and returns the exit code it terminated with, or -1.
  template <typename Action>
  int exit_code_of(Action action) {
    try {
      action();
    } catch (const Terminated& end) {
      return end.exit_code;
    }
    return -1;
  }

 private:
  bool capturing_ = false;
};

}  // namespace omlc_test
