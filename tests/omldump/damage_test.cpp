// omldump on damaged files: every truncation and many random changes of
// valid files, and random bytes, end in faults, never in a crash, a hang or
// a read outside the file (the sanitizer build watches for those).
#include "e2e_support.h"
#include "file_builder.h"
#include "generator/random.h"
#include "omldump/listing.h"

#include <gtest/gtest.h>

namespace {

using namespace omldump_test;

#if defined(__SANITIZE_ADDRESS__)
constexpr int mutations_per_file = 300;
#else
constexpr int mutations_per_file = 3000;
#endif

// Inspects and lists the file, as the program does.
void inspect_and_list(const Bytes& file) {
  const omldump::DecodedFile decoded = omldump::decode_file(file);
  const std::string text = omldump::listing(decoded, "damaged.mac");
  EXPECT_FALSE(text.empty());
}

class OmldumpDamage : public omlc_e2e::ScratchDirectory {
 protected:
  // The example compiled with debugger information, a file with key
  // tables, and one with a menu record: together they have every part.
  std::vector<Bytes> valid_files() {
    std::vector<Bytes> files;
    std::filesystem::copy_file(std::filesystem::path(OMLC_EXAMPLES) / "hello.s", path("hello.s"));
    EXPECT_EQ(run({"-q", "-v", "hello.s"}).exit_code, 0);
    const std::string compiled = read_file("hello.mac");
    files.emplace_back(compiled.begin(), compiled.end());
    FileParts keys;
    keys.key_tables = key_area();
    keys.code = {0x97};
    files.push_back(build_file(keys));
    FileParts menu;
    menu.entry_points = {0, -1, -1, 4};
    menu.first_line = "a menu";
    menu.code = menu_code();
    files.push_back(build_file(menu));
    for (const Bytes& file : files) EXPECT_TRUE(omldump::decode_file(file).faults.empty());
    return files;
  }
};

TEST_F(OmldumpDamage, EveryTruncationIsReadSafely) {
  for (const Bytes& file : valid_files()) {
    const omldump::Layout layout = *omldump::decode_file(file).layout;
    const std::size_t code_end = layout.code_file_position + layout.code.size();
    for (std::size_t size = 0; size < file.size(); ++size) {
      const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      inspect_and_list(cut);
      // A cut before the end of the code leaves a part missing; after it,
      // only debugger records are cut, and a cut between two records
      // leaves whole ones.
      if (size < code_end) {
        EXPECT_FALSE(omldump::decode_file(cut).faults.empty()) << size;
      }
    }
  }
}

TEST_F(OmldumpDamage, RandomChangesAreReadSafely) {
  generator::Random random(20240216);
  for (const Bytes& file : valid_files()) {
    for (int round = 0; round < mutations_per_file; ++round) {
      Bytes changed = file;
      const std::size_t changes = random.between(1, 4);
      for (std::size_t i = 0; i < changes; ++i) {
        const std::size_t at = random.below(changed.size());
        // Mostly the header and the tables near the front, where one byte
        // moves whole sections.
        const std::size_t position = random.chance(50) ? at % 80 : at;
        changed[position] = random.chance(30) ? 0xFF : static_cast<std::uint8_t>(random.next());
      }
      inspect_and_list(changed);
    }
  }
}

TEST(OmldumpRandomBytes, AreReadSafely) {
  generator::Random random(7);
  const Bytes start = file_start(0);
  for (int round = 0; round < mutations_per_file; ++round) {
    Bytes file;
    // Half of them begin like a compiled macro file, so that the random
    // bytes reach the section table, the tables and the code.
    if (random.chance(50)) file = start;
    const std::size_t size = random.below(400);
    for (std::size_t i = 0; i < size; ++i) file.push_back(static_cast<std::uint8_t>(random.next()));
    inspect_and_list(file);
  }
}

}  // namespace
