// The unit tests capture standard output, and with it the lines in which the
// test framework reports a failed expectation. This listener repeats each
// failure on standard error, so that it is seen.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

class FailuresToStderr : public ::testing::EmptyTestEventListener {
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed()) return;
    std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "(unknown file)",
                 result.line_number(), result.message());
  }
};

const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FailuresToStderr);
  return true;
}();

}  // namespace
