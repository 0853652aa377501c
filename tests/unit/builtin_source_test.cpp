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

// Byte lines of 12 bytes, 0x00 to 0x23, and a line of the one byte 0x24.
const std::string bytes_00_to_0b = "  0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b";
const std::string bytes_0c_to_17 = "  0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17";
const std::string bytes_18_to_23 = "  0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23";
const std::string byte_24 = "  0x24";
const std::string comma_end = ", \r\n";  // after the last byte of a full line
const std::string plain_end = "\r\n";    // after the last byte of the code, or of a partial line
const std::string empty_member = "{\r\n},\r\n";

struct ByteLinesCase {
  const char* what;
  std::size_t code_bytes;       // 0x00 up, split at 12
  std::size_t key_table_bytes;  // 0x00 up as well, split at 12
  std::string expected;
};

// The members hold 12, 24 or 25 bytes; every full line ends in ", " but
// the one that holds the code's last byte, also at the end of a member or
// of the key tables. A partial line ends without it. Every byte has two
// lower-case digits.
TEST(BuiltinSourceTexts, ByteLines) {
  const ByteLinesCase cases[] = {
      {"code members of 12 and 13", 25, 0,
       "{\r\n" + bytes_00_to_0b + comma_end + "},\r\n{\r\n" + bytes_0c_to_17 + comma_end + "  0x18" + plain_end + "},\r\n" +
           empty_member + empty_member},
      {"code members of 12 and 12", 24, 0,
       "{\r\n" + bytes_00_to_0b + comma_end + "},\r\n{\r\n" + bytes_0c_to_17 + plain_end + "},\r\n" + empty_member +
           empty_member},
      {"code members of 12 and 24", 36, 0,
       "{\r\n" + bytes_00_to_0b + comma_end + "},\r\n{\r\n" + bytes_0c_to_17 + comma_end + bytes_18_to_23 + plain_end +
           "},\r\n" + empty_member + empty_member},
      {"code members of 12 and 25", 37, 0,
       "{\r\n" + bytes_00_to_0b + comma_end + "},\r\n{\r\n" + bytes_0c_to_17 + comma_end + bytes_18_to_23 + comma_end +
           byte_24 + plain_end + "},\r\n" + empty_member + empty_member},
      {"code of 12, then an empty member", 12, 0,
       "{\r\n" + bytes_00_to_0b + plain_end + "},\r\n" + empty_member + empty_member + empty_member},
      {"key-table members of 12 and 24", 0, 36,
       empty_member + empty_member + "{\r\n" + bytes_00_to_0b + comma_end + "},\r\n{\r\n" + bytes_0c_to_17 + comma_end +
           bytes_18_to_23 + comma_end + "},\r\n"},
      {"key-table members of 12 and 25", 0, 37,
       empty_member + empty_member + "{\r\n" + bytes_00_to_0b + comma_end + "},\r\n{\r\n" + bytes_0c_to_17 + comma_end +
           bytes_18_to_23 + comma_end + byte_24 + plain_end + "},\r\n"},
  };
  for (const ByteLinesCase& c : cases) {
    CompiledImage image;
    image.code.resize(c.code_bytes);
    std::iota(image.code.begin(), image.code.end(), 0);
    image.code_members = {{"Second", 12}};
    image.key_table_area.resize(c.key_table_bytes);
    std::iota(image.key_table_area.begin(), image.key_table_area.end(), 0);
    image.key_table_members = {{"Keys", 12}};
    EXPECT_EQ(members_text(image), c.expected) << c.what;
  }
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
