// The texts of the built-in macro source from hand-made images: how the
// code and the key-table area are split into members and how their bytes
// are laid out in lines.
#include "output/builtin_source.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

using output::CompiledImage;

namespace {

// The part of the source text between its four fixed opening lines and
// its closing line.
std::string members_text(const CompiledImage& image) {
  const std::string opening = "#include \"../local.h\"\r\n#include \"bind.h\"\r\n\r\nBindStuff bind_stuff = {\r\n";
  std::string source = output::builtin_source_texts(image).source;
  EXPECT_EQ(source.substr(0, opening.size()), opening);
  EXPECT_EQ(source.substr(source.size() - 4), "};\r\n");
  return source.substr(opening.size(), source.size() - opening.size() - 4);
}

std::string header_members(const CompiledImage& image) {
  const std::string opening = "typedef struct {\r\n";
  const std::string closing = "} BindStuff;\r\n\r\nextern BindStuff bind_stuff;\r\n";
  std::string header = output::builtin_source_texts(image).header;
  EXPECT_EQ(header.substr(0, opening.size()), opening);
  EXPECT_EQ(header.substr(header.size() - closing.size()), closing);
  return header.substr(opening.size(), header.size() - opening.size() - closing.size());
}

}  // namespace

// A member of exactly 12 bytes is one full line without a comma after its
// last byte; 13 bytes end in a line of one. Every byte has two lower-case
// digits.
TEST(BuiltinSourceTexts, ByteLines) {
  CompiledImage image;
  image.code.resize(25);
  std::iota(image.code.begin(), image.code.end(), 0);  // 0x00 .. 0x18
  image.code_members = {{"Second", 12}};
  EXPECT_EQ(members_text(image),
            "{\r\n"
            "  0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b\r\n"
            "},\r\n"
            "{\r\n"
            "  0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, \r\n"
            "  0x18\r\n"
            "},\r\n"
            "{\r\n"  // no key tables
            "},\r\n");
}

// Key definitions split the key-table area after the code's members; a
// name declared before one placed earlier still gets its own bytes.
TEST(BuiltinSourceTexts, MembersOfCodeAndKeyTables) {
  CompiledImage image;
  image.code = {0x97, 0x97, 0x97};
  image.code_members = {{"Late", 2}, {"Early", 1}};
  image.key_table_area = {2, 0, 0xAA, 0xBB, 0xCC, 0xDD};
  image.key_table_members = {{"Keys", 4}};
  EXPECT_EQ(header_members(image),
            "    unsigned char BuiltInMacroBase[1];\r\n"
            "    unsigned char Early[1];\r\n"
            "    unsigned char Late[1];\r\n"
            "    unsigned char KeyDefBase[4];\r\n"
            "    unsigned char Keys[2];\r\n");
  EXPECT_EQ(members_text(image),
            "{\r\n  0x97\r\n},\r\n{\r\n  0x97\r\n},\r\n{\r\n  0x97\r\n},\r\n"
            "{\r\n  0x02, 0x00, 0xaa, 0xbb\r\n},\r\n{\r\n  0xcc, 0xdd\r\n},\r\n");
}

// The area of the one empty top-level key table (10 bytes) is not written.
TEST(BuiltinSourceTexts, EmptyTopLevelKeyTableIsNoBytes) {
  CompiledImage image;
  image.key_table_area.assign(10, 0);
  EXPECT_EQ(header_members(image),
            "    unsigned char BuiltInMacroBase[0];\r\n"
            "    unsigned char KeyDefBase[0];\r\n");
}
