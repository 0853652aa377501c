#include "file_builder.h"
#include "omldump/listing.h"

#include <gtest/gtest.h>

namespace {

using namespace omldump_test;

// Main as a lone RET at code offset 0, with its main entry public record.
const Bytes minimal_file = {
    0xFF, 0xFF, 'T', 'a', 'v', 'i', 'x',  // mark and signature
    0x60, 0x30,                           // format version 12384
    0x00,                                 // kind 0, a compiled macro file
    0x00, 0x00, 0x00, 0x00,               // Main at 0
    0xFF, 0xFF, 0xFF, 0xFF,               // WhenLoaded: none
    0xFF, 0xFF, 0xFF, 0xFF,               // WhenPurged: none
    0xFF, 0xFF, 0xFF, 0xFF,               // MainMenu: none
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // section 0, key tables: size 0, offset 0
    0x1A, 0x00, 0x00, 0x00, 0x00, 0x00,   // section 1, publics: size 26, offset 0
    0x01, 0x00, 0x1A, 0x00, 0x00, 0x00,   // section 2, code: size 1, offset 26
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // section 3, description: size 0, first line 0
    0x1A, 0x00, 0x01, 0x00,               // publics: 26 bytes, 1 record
    0x14, 0x00, 0x00, 0x00, 0x01,         // length 8 + 12, address 0, kind 1 (main entry)
    0, 0, 0, 0, 0, 0, 0, 0,               // reserved
    0x08, '+', '+', 'm', 'a', 'i', 'n', '+', '+',
    0x97,                                 // RET
};

TEST(OmldumpLayout, ReadsAMinimalFileWithoutFault) {
  const omldump::DecodedFile decoded = omldump::decode_file(minimal_file);
  EXPECT_EQ(fault_lines(decoded), Lines{});
  ASSERT_TRUE(decoded.layout.has_value());
  EXPECT_EQ(decoded.layout->code.size(), 1u);
  EXPECT_EQ(decoded.layout->code_file_position, 76u);  // 50 + 26
  ASSERT_EQ(decoded.publics.records.size(), 1u);
  EXPECT_EQ(decoded.publics.records[0].name, "++main++");
  ASSERT_EQ(decoded.code_map.bodies.size(), 1u);
  EXPECT_EQ(decoded.code_map.bodies.begin()->second.names, std::vector<std::string>{"Main"});

  const std::string text = omldump::listing(decoded, "m.mac");
  EXPECT_NE(text.find("  entry points    Main 0x0000, WhenLoaded none, WhenPurged none, MainMenu none\n"), std::string::npos);
  EXPECT_NE(text.find("  0x0000  main entry  ++main++\n"), std::string::npos);
  EXPECT_NE(text.find("0x0000  body Main: 1 bytes, parameters 0, frame 0\n  0000  97                RET"), std::string::npos);
}

// The builder lays out the same file.
TEST(OmldumpLayout, BuilderMatchesTheHandWrittenFile) {
  FileParts parts;
  parts.entry_points[0] = 0;
  parts.publics = publics_table({{"++main++", 0, 1}});
  parts.code = {0x97};
  EXPECT_EQ(build_file(parts), minimal_file);
}

struct DamageCase {
  const char* what;
  Bytes file;
  Lines faults;
};

Bytes with(Bytes file, std::size_t position, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) file.at(position++) = byte;
  return file;
}

Bytes cut(Bytes file, std::size_t size) {
  file.resize(size);
  return file;
}

// Files that are no compiled macro file, or whose parts cannot be found,
// end in one fault that says why.
TEST(OmldumpLayout, NamesWhatKeepsAFileFromBeingRead) {
  const DamageCase cases[] = {
      {"empty", {}, {"file: empty"}},
      {"text", {'h', 'e', 'l', 'l', 'o'}, {"file: not a compiled macro file: it does not begin with the mark 0xff 0xff and \"Tavix\""}},
      {"header cut", cut(minimal_file, 20), {"header: cut short: 20 of 50 bytes"}},
      {"kind 3", with(minimal_file, 9, {3}), {"header: file kind 3 is not a compiled macro file"}},
      // Kinds 1 and 5 begin with a configuration area, or its head.
      {"kind 1", with(minimal_file, 9, {1}), {"configuration area: cut short: 77 of 3993 bytes"}},
      {"kind 5", with(minimal_file, 9, {5}), {"configuration area: cut short: 77 of 329 bytes"}},
      {"code cut", cut(minimal_file, 76),
       {"section 2 (code): 1 bytes at file position 76 lie beyond the end of the file (76 bytes)"}},
      // Code offset 0xffffffff: the editor would look far beyond the file.
      {"huge offset", with(minimal_file, 40, {0xFF, 0xFF, 0xFF, 0xFF}),
       {"section 2 (code): offset 4294967295, expected 26 after the sections before it",
        "section 2 (code): 1 bytes at file position 4294967345 lie beyond the end of the file (77 bytes)"}},
      // A description area of 0xffff bytes from position 50.
      {"huge description", with(minimal_file, 44, {0xFF, 0xFF}),
       {"section 3 (description): 65535 bytes run past the end of the file (77 bytes)"}},
  };
  for (const DamageCase& c : cases) EXPECT_EQ(faults_of(c.file), c.faults) << c.what;
}

// Faults that leave the parts where the editor finds them: the file is
// still listed, and every fault is named.
TEST(OmldumpLayout, NamesInconsistentHeaderFields) {
  const DamageCase cases[] = {
      {"version", with(minimal_file, 7, {0x61}), {"header: format version 12385, expected 12384"}},
      {"entry point", with(minimal_file, 14, {0x05, 0x00, 0x00, 0x00}),
       {"header: entry point WhenLoaded at 5 lies outside the code (1 bytes)"}},
      // The publics section one byte longer takes the code's byte as the
      // start of a second record.
      {"publics size", with(minimal_file, 32, {0x1B}),
       {"section 2 (code): offset 26, expected 27 after the sections before it",
        "publics: total size 26 differs from the section size 27",
        "publics 0x001a: record cut short by the end of the table"}},
  };
  for (const DamageCase& c : cases) EXPECT_EQ(faults_of(c.file), c.faults) << c.what;
}

}  // namespace
