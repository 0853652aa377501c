#include "e2e_support.h"

#include <filesystem>

using omlc_e2e::ScratchDirectory;

namespace {

class Example : public ScratchDirectory {};

}  // namespace

// The example of the README compiles cleanly: two procedures, so two dots.
TEST_F(Example, CompilesWithoutDiagnostics) {
  std::filesystem::copy_file(std::filesystem::path(OMLC_EXAMPLES) / "hello.s", path("hello.s"));
  auto result = run({"-q", "hello"});
  EXPECT_EQ(result.output,
            "\nFile: " + path("hello.s") + "\nCompiling.....\nWriting output to file '" + path("hello.mac") + "'\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(exists("hello.mac"));
}
