// The composite format helper on the game's name patterns and on bad patterns.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Format.h"

using ck::Format;

// All the Format calls run while the table is built, before the first comparison, so one that
// throws ends the test with no row compared.
TEST(Format, FormsTheGamesNames) {
  const std::string name = "Key";
  struct Case {
    std::string got, want;
  };
  // The precision applies before the width: "[{0,4:D2}]" with 3 gives "03" first and then two
  // spaces, "[  03]". Rounding shows in 1234567.25 with N1, an exact tie that goes to the even
  // digit, 1,234,567.2, and in -0.04 with F1, which loses its sign along with its digits. The
  // lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal. In
  // "{{{0}}}" the outer pairs are literal and the inner braces are the item.
  const Case cases[] = {
      {Format("{0}{1,2:D2}{2,2:D2}", "Door", 5, 12), "Door0512"},
      {Format("{0}{1,2:D2}", "Fire", 3), "Fire03"},
      {Format("{0}{1,2:D2}{2,2:D2}#{3}", name, 7, 9, "abc"), "Key0709#abc"},
      {Format("{0}{1,2:D2}{2,2:D2}#{3}", name, 7, 9, ""), "Key0709#"},
      {Format("{0}{1,2:D2}{2,2:D2}", "Door", 89, 0), "Door8900"},
      {Format("{0}x{1}", 12, 34), "12x34"},
      {Format("Content/Levels/LEVEL{0}C.txt", 7), "Content/Levels/LEVEL7C.txt"},
      {Format("{0}/{1}/{2}_{3}", "Prefabs", "Tiles1", "floor", 47), "Prefabs/Tiles1/floor_47"},
      {Format("{0}) {1} = {2}", 1, "Merlin", 12345), "1) Merlin = 12345"},
      {Format("Tree{0}", 4u), "Tree4"},
      {Format("no arguments"), "no arguments"},
      {Format(""), ""},
      // Arguments in any order, repeated, or unused.
      {Format("{1}{0}{1}", "a", "b", "unused"), "bab"},
      // Digits: at least n, more when needed; negatives keep the sign in front.
      {Format("{0:D2}", 123), "123"},
      {Format("{0:D3}", -5), "-005"},
      {Format("{0:d}", 0), "0"},
      {Format("{0:D0}", 7), "7"},
      {Format("{0:00}", 7), "07"},
      {Format("{0:X}", 255), "FF"},
      {Format("{0:x4}", 255), "00ff"},
      {Format("{0:X}", -1), "FFFFFFFF"},
      {Format("{0}", -2147483647 - 1), "-2147483648"},
      {Format("{0}", 9223372036854775807LL), "9223372036854775807"},
      {Format("{0}", 18446744073709551615ULL), "18446744073709551615"},
      // Field widths: right-aligned when positive, left-aligned when negative, never cut.
      {Format("[{0,5}]", 42), "[   42]"},
      {Format("[{0,-5}]", 42), "[42   ]"},
      {Format("[{0,-5}]", "toolong"), "[toolong]"},
      {Format("[{0,4:D2}]", 3), "[  03]"},
      {Format("[{0, 4 :D2}]", 3), "[  03]"},
      {Format("[{0,0}]", "x"), "[x]"},
      // Floats: shortest text that reads back, or fixed decimals.
      {Format("{0}", 0.1f), "0.1"},
      {Format("{0}", 2.5), "2.5"},
      {Format("{0}", 3.0f), "3"},
      {Format("{0:F2}", 3.14159f), "3.14"},
      {Format("{0:F0}", 2.75), "3"},
      {Format("{0:F1}", -0.04), "0.0"},
      {Format("{0:F}", 1.0), "1.00"},
      {Format("{0:N1}", 1234567.25), "1,234,567.2"},
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:N0}", -999), "-999"},
      {Format("{0:F2}", 5), "5.00"},
      // Texts and the rest.
      {Format("{0:D2}", "text"), "text"},
      {Format("{0}{1}", true, false), "TrueFalse"},
      {Format("{0}", 'c'), "c"},
      {Format("{0}", "Zauberer ÄÖÜ 魔法"), "Zauberer ÄÖÜ 魔法"},
      // Literal braces.
      {Format("{{0}}"), "{0}"},
      {Format("{{{0}}}", 5), "{5}"},
      {Format("a}}b{{c"), "a}b{c"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

// Each pattern must throw std::invalid_argument. An exception of another type is not caught here
// and ends the test as a failure.
TEST(Format, BadPatternsSayWhatIsWrong) {
  struct Case {
    std::string pattern;
    // An empty text is found in every message, so such a row checks only that the call throws and
    // names its pattern.
    std::string mentions;
  };
  // Every pattern gets the same two arguments, 7 and 1.5, so {2} is the first number out of range
  // and {1} is the float.
  const Case cases[] = {
      {"{2}", "argument {2} does not exist (2 arguments given)"},
      {"Door{0", "never closed"},
      {"{", "never closed"},
      {"a}b", "lone '}'"},
      {"{}", "not an argument number"},
      {"{x}", "not an argument number"},
      {"{-1}", "not an argument number"},
      {"{0,}", "not a field width"},
      {"{0,abc}", "not a field width"},
      {"{0:Q2}", "unknown format"},
      {"{0:D2x}", "bad precision"},
      {"{1:D2}", ""},  // 1.5 is a float: D needs an integer
      {"{0{1}}", "inside a format item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    try {
      (void)Format(c.pattern, 7, 1.5);
      // Reached only when Format returned normally. The failure is non-fatal, so the remaining
      // patterns are still tried.
      ADD_FAILURE() << "no error for " << c.pattern;
    } catch (const std::invalid_argument& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
      EXPECT_NE(what.find(c.pattern), std::string::npos) << what;  // names the pattern
    }
  }
}
