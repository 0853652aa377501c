#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "files/file_names.h"
#include "files/file_table.h"
#include "file_format/text_compression.h"
#include "output/compiled_macro.h"
#include "compiler_records.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace output;
using omlc_test::CompilerTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

class CompiledMacro : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    diagnostics::console_state().quiet = true;
    directory_ = std::filesystem::temp_directory_path() /
                 ("omlc_compiled_macro_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    omlc_test::file_names().source = (directory_ / "hello.s").string();
    output_path_ = (directory_ / "hello.mac").string();
  }
  void TearDown() override {
    CompilerTest::TearDown();
    std::filesystem::remove_all(directory_);
  }
  // The output takes its name when its record is closed.
  Bytes written() const {
    for (int record = 0; record < files::record_count; ++record) files::close(omlc_test::file_table(), record);
    std::ifstream in(output_path_, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool exists() const { return std::filesystem::exists(output_path_); }

  std::filesystem::path directory_;
  std::string output_path_;
};

// The publics table of a program with only Main at code offset 0: head
// (total 26, one record), then the record: length - 2 = 8 + 12 = 20,
// address 0, kind 1 (main entry), 8 zero bytes, name length 8, the name.
const Bytes main_publics = {26, 0, 1, 0, 20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 8,
                            '+', '+', 'm', 'a', 'i', 'n', '+', '+'};

Bytes header_start() { return {0xFF, 0xFF, 'T', 'a', 'v', 'i', 'x', 0x60, 0x30, 0x00}; }

void append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

TEST_F(CompiledMacro, MainOnly) {
  const Bytes code = {151};  // the empty body of Main: RET
  CompiledImage input;
  input.entry_points = {0, -1, -1, -1};
  input.publics_table = main_publics;
  input.code = code;
  write_compiled_macro_file(cx, input);

  Bytes expected = header_start();
  append(expected, {0, 0, 0, 0});                          // Main at 0
  append(expected, {0xFF, 0xFF, 0xFF, 0xFF});              // WhenLoaded
  append(expected, {0xFF, 0xFF, 0xFF, 0xFF});              // WhenPurged
  append(expected, {0xFF, 0xFF, 0xFF, 0xFF});              // MainMenu
  append(expected, {0, 0, 0, 0, 0, 0});                    // key tables: none
  append(expected, {26, 0, 0, 0, 0, 0});                   // publics: 26 bytes at 0
  append(expected, {1, 0, 26, 0, 0, 0});                   // code: 1 byte at 26
  append(expected, {0, 0, 0, 0, 0, 0});                    // no description
  ASSERT_EQ(expected.size(), 50u);
  append(expected, main_publics);
  append(expected, code);
  EXPECT_EQ(written(), expected);  // 50 + 26 + 1 bytes
  EXPECT_EQ(output(), "Writing output to file '" + output_path_ + "'\n");
  EXPECT_FALSE(omlc_test::file_table().records[1].delete_mark);
}

// First line "abcd" stored as it is; the further line "abc" as the
// compressed block 01 00, a b c and eleven zeros, 30 10 02 (19 bytes), so
// the description area is 4 + 19 = 23 bytes with a first line of 4. The
// 14 key-table bytes come first after it: publics at 14, code at 14 + 26.
TEST_F(CompiledMacro, DescriptionAndKeyTables) {
  const Bytes code = {165, 151};
  Bytes key_tables(14, 0x11);
  Bytes further;
  file_format::append_text_record(further, "abc");
  CompiledImage input;
  input.entry_points = {1, 0, -1, 0x1234};
  input.first_description_line = "abcd";
  input.further_description_records = further;
  input.publics_table = main_publics;
  input.key_table_area = key_tables;
  input.code = code;
  write_compiled_macro_file(cx, input);

  Bytes expected = header_start();
  append(expected, {1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0, 0});
  append(expected, {14, 0, 0, 0, 0, 0});   // key tables: 14 bytes at 0
  append(expected, {26, 0, 14, 0, 0, 0});  // publics at 14
  append(expected, {2, 0, 40, 0, 0, 0});   // code at 40
  append(expected, {23, 0, 4, 0, 0, 0});   // description 23 bytes, first line 4
  append(expected, {'a', 'b', 'c', 'd'});
  append(expected, {1, 0, 'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x10, 0x02});
  append(expected, key_tables);
  append(expected, main_publics);
  append(expected, code);
  EXPECT_EQ(written(), expected);
}

TEST_F(CompiledMacro, NothingIsWrittenAfterAnError) {
  diagnostics::report_at(211, "constant expression expected", {0, 1, 1});
  output();
  const Bytes code = {151};
  CompiledImage input;
  input.publics_table = main_publics;
  input.code = code;
  write_compiled_macro_file(cx, input);
  EXPECT_FALSE(exists());
  EXPECT_EQ(output(), "");
}

// A description area beyond 16 bits cannot be described by the section
// table: the run ends and the half-made file is removed.
TEST_F(CompiledMacro, OversizedDescriptionLeavesNoFile) {
  std::string first(70000, 'd');
  const Bytes code = {151};
  CompiledImage input;
  input.first_description_line = first;
  input.publics_table = main_publics;
  input.code = code;
  EXPECT_EQ(exit_code_of([&] { write_compiled_macro_file(cx, input); }), 2);
  EXPECT_FALSE(exists());
  EXPECT_EQ(output(), "Writing output to file '" + output_path_ + "'\nError   2332  (0,0)      Macro too long\n");
}

}  // namespace
