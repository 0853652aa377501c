#include "vocabulary/key_codes.h"

#include <gtest/gtest.h>

using namespace vocabulary;

TEST(KeyCodes, ParsingKeyTexts) {
  struct Case {
    const char* text;
    KeyCode code;
    unsigned status;
  };
  // Codes: key byte | 0x100 Shift | 0x200 Ctrl | 0x400 Alt | 0x1000 key
  // number | 0x2000 keypad | 0x8000 grey. Status: 0x100 invalid, 0x200 by
  // number, 0x400 report with the key word's offset, 0x800 shift word and
  // key word.
  const Case cases[] = {
      {"a", 0x0061, 0},
      {"Shift a", 0x0041, 0x800},         // Shift folds into the capital
      {"Ctrl A", 0x0261, 0x800},          // lower case under Ctrl
      {"AltShift a", 0x0561, 0x800},
      {"Shift 1", 0x0021, 0x800},         // the shifted partner "!"
      {"Shift F1", 0x1170, 0x800},
      {"F1", 0x1070, 0},
      {"CtrlShift F1", 0x1370, 0x800},
      {"GreyEnter", 0x900D, 0},
      {"Ctrl Spacebar", 0x0220, 0x800},
      {"GreyPgUp", 0x9021, 0},
      {"KeyPad5", 0x2035, 0},
      {"Grey*", 0x802A, 0},
      {"Shift", 0x1110, 0},               // the shift word is the key word too
      {"0x1070", 0x1070, 0x200},
      {"1070", 1070, 0x200},
      {"12x", 12, 0x300},
      {"", 0xFFFF, 0x100},
      {"KeyPadPgUp", 0xFFFF, 0x500},      // PgUp allows only Grey
      {"KeyPad*", 0xFFFF, 0x500},
      {"Break", 0xFFFF, 0x500},
      {"Ctrl F1 x", 0x1270, 0xD05},       // extra word: offset of F1 is 5
      {"Ctrl Shift F1", 0x1210, 0xD05},   // Shift is taken as the key word
  };
  for (const Case& c : cases) {
    ParsedKey key = parse_key_text(c.text);
    EXPECT_EQ(key.code, c.code) << c.text;
    EXPECT_EQ(key.status, c.status) << c.text;
  }
}

TEST(KeyCodes, CodesBackToText) {
  struct Case {
    KeyCode code;
    const char* text;
    bool named;
  };
  const Case cases[] = {
      {0x0261, "Ctrl A", true},  {0x0061, "a", true},          {0x1041, "A", true},
      {0x0220, "Ctrl Spacebar", true}, {0x1110, "Shift", true}, {0x1412, "Alt", true},
      {0x900D, "GreyEnter", true}, {0x2035, "KeyPad5", true},   {0x1370, "CtrlShift F1", true},
      {0x1000, "Break", true},   {0x1019, "0x1019", false},     {0x0005, "0x5", false},
  };
  for (const Case& c : cases) {
    KeyText text = key_code_to_text(c.code);
    EXPECT_EQ(text.text, c.text) << std::hex << c.code;
    EXPECT_EQ(text.named, c.named) << std::hex << c.code;
  }
}

TEST(KeyCodes, Predicates) {
  EXPECT_TRUE(is_ctrl_letter(0x0261));
  EXPECT_FALSE(is_ctrl_letter(0x0661));  // Ctrl Alt
  EXPECT_FALSE(is_ctrl_letter(0x0231));
  EXPECT_TRUE(is_help_line_key(0x100E));
  EXPECT_TRUE(is_help_line_key(0x170E));
  EXPECT_FALSE(is_help_line_key(0x900E));
}
