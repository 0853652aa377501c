#include "diagnostics/formatter.h"

#include <gtest/gtest.h>

#include <string>

using diagnostics::format_message;
using diagnostics::visible_text;

TEST(Formatter, TextAndDecimalDirectives) {
  EXPECT_EQ(format_message("'%fs' declared but never used", {"Foo"}), "'Foo' declared but never used");
  EXPECT_EQ(format_message("Error renaming '%s' to '%s'", {"a", "b"}), "Error renaming 'a' to 'b'");
  // %d takes the low 16 bits as a signed number: 0x18000 -> 0x8000 -> -32768.
  EXPECT_EQ(format_message("%d,%d,%d", {7, 0x18000, -1}), "7,-32768,-1");
  EXPECT_EQ(format_message("100%% sure"), "100% sure");
}

TEST(Formatter, HexWidensTheLow16BitsWithTheirSign) {
  EXPECT_EQ(format_message("%x", {0x7FFF}), "7fff");
  EXPECT_EQ(format_message("%x", {0x8000}), "ffff8000");
  EXPECT_EQ(format_message("(0x%x)", {0x12345}), "(0x2345)");
  EXPECT_EQ(format_message("%x", {0}), "0");
  // %lx keeps all 32 bits.
  EXPECT_EQ(format_message("%8lx", {0x12345678}), "12345678");
  EXPECT_EQ(format_message("%4lx", {0x1F}), "  1f");
}

TEST(Formatter, WidthPadsOnTheLeftOrOverflowsIntoStars) {
  EXPECT_EQ(format_message("%4x", {0x2345}), "2345");
  EXPECT_EQ(format_message("%4x", {0x8000}), "****");  // ffff8000 is eight digits
  EXPECT_EQ(format_message("[%5d]", {42}), "[   42]");
  EXPECT_EQ(format_message("[%2s]", {"abc"}), "[**]");
  EXPECT_EQ(format_message("[%3s]", {"ab"}), "[ ab]");
}

// Caret notation: "^" and the byte 0x40 higher (0x00 "@", 0x1B "[", 0x1F
// "_"), DEL (0x7F) as "^?". Tab and line feed, blank, "^" itself and the
// bytes from 0x80 up are not control bytes of the console and stay.
TEST(Formatter, VisibleTextShowsControlBytesInCaretNotation) {
  struct Case {
    std::string text;
    std::string shown;
  };
  for (const Case& c : {Case{std::string("\x00", 1), "^@"}, Case{"\x01", "^A"}, Case{"\x1b]0;t\x07", "^[]0;t^G"},
                        Case{"\r", "^M"}, Case{"\x1f", "^_"}, Case{"\x7f", "^?"}, Case{"a\tb\n", "a\tb\n"},
                        Case{" ^~", " ^~"}, Case{"\x80\x9b\xe4\xff", "\x80\x9b\xe4\xff"}}) {
    EXPECT_EQ(visible_text(c.text), c.shown) << c.shown;
  }
}
