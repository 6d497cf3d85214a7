/*
 * Pins the text extensions with literal inputs and expected results: trimming, casing, splitting,
 * number abbreviation, number parsing and printing, and colours. Larger groups of cases sit in
 * local tables that one loop walks, streaming the input so that a failure names its row. Texts
 * outside ASCII show that a character, not a byte, is the unit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ZorvFramework/Scripts/Tools/CustomExtensions.Text.h"

using namespace CustomExtensions;

TEST(ExtensionText, Casing) {
  EXPECT_EQ(TrimHeadChar("xxxabx", "x"), "abx");
  EXPECT_EQ(TrimHeadChar("xxx", "x"), "");
  EXPECT_EQ(TrimHeadChar("xxab", "xx"), "xxab") << "two characters trim nothing";
  EXPECT_EQ(TrimHeadChar("\u00e9\u00e9a", "\u00e9"), "a") << "one character, two bytes";
  EXPECT_EQ(FirstToUpper(""), "");
  EXPECT_EQ(FirstToUpper("\u00e9lan vital"), "\u00c9lan vital");
  EXPECT_EQ(OnlyFirstToUpper("hELLO"), "Hello");
  EXPECT_EQ(AllWordFirstToUpper("hELLo  wORLD"), "Hello  World");
  EXPECT_EQ(AllWordFirstToUpper("a b"), "A B");
  EXPECT_EQ(CapitalFirstAny(""), "");
  // A space or a hyphen starts a new word but an underscore does not, and later letters keep their
  // case: wORLD-x gives WORLD-X, y_z gives Y_z.
  EXPECT_EQ(CapitalFirstAny("hello wORLD-x \u00e9t\u00e9 y_z 2nd"), "Hello WORLD-X \u00c9t\u00e9 Y_z 2nd");
  EXPECT_EQ(ToSplitList("a\u4e2db"), (std::vector<std::string>{"a", "\u4e2d", "b"}));
  std::string s = "ab\u4e2d";
  Reverse(s);
  EXPECT_EQ(s, "\u4e2dba");
  struct {
    const char* text;
    bool dup;
  } dups[] = {{"abca", true}, {"abc", false}, {"aA", false}, {"", false}, {"\u4e2d\u4e2d", true}};
  for (auto& d : dups) EXPECT_EQ(HasDuplicateLetters(d.text), d.dup) << d.text;
}

TEST(ExtensionText, NumbersAndColours) {
  EXPECT_EQ(AppendUrlStr({{"a", "1"}, {"b", "2"}}), "a=1&b=2");
  EXPECT_EQ(AppendUrlStr({}), "");
  // Suffixes start at seven digits and the kept part is rounded: 1234567 is 1234.567 thousand, so
  // 1,235K.
  struct {
    const char* in;
    const char* out;
  } nums[] = {{"999", "999"},           {"1000", "1,000"},           {"123456", "123,456"},
              {"1234567", "1,235K"},    {"12345678", "12,346K"},     {"123456789", "123M"},
              {"99999999", "100,000K"}, {"1000000000000", "1,000B"}, {"12345678901234567890123456789", "12,346ad"}};
  for (auto& n : nums) EXPECT_EQ(NumToString(n.in), n.out) << n.in;
  EXPECT_THROW(NumToString("1234x67"), std::invalid_argument);
  EXPECT_THROW(NumToString(std::string(30, '1')), std::out_of_range);

  // Commas before the decimal point are dropped wherever they stand, so 1,2,3 is 123; one after
  // the point makes the whole text 0.
  struct {
    const char* in;
    double out;
  } parsed[] = {{"  1,234.5  ", 1234.5}, {"letters", 0}, {"-2.5e3", -2500}, {"(7)", -7}, {"7-", -7},
                {"\u00a43.25", 3.25},    {"1,2,3", 123}, {"1.5,0", 0},      {"", 0},     {"+.5", 0.5}};
  for (auto& p : parsed) EXPECT_EQ(StrToDouble(p.in), p.out) << p.in;
  // Fifteen significant digits are kept; exponents appear from 1E+15 up and from 1E-05 down.
  struct {
    double in;
    const char* out;
  } printed[] = {{0.1, "0.1"},     {1.0 / 3, "0.333333333333333"},
                 {1e16, "1E+16"},  {1e15, "1E+15"},
                 {1e-5, "1E-05"},  {0.0001, "0.0001"},
                 {-12.5, "-12.5"}, {123456789012345678.0, "1.23456789012346E+17"},
                 {0, "0"}};
  for (auto& p : printed) EXPECT_EQ(DoubleToStr(p.in), p.out) << p.in;

  Kivra::Color c = HexToColor("#FF8000", false);
  EXPECT_EQ(c, Kivra::Color(1, 128 / 255.0f, 0, 1));
  // With true the fourth pair is alpha: hexadecimal 80 is 128 of 255.
  EXPECT_EQ(HexToColor("00000080", true).a, 128 / 255.0f);
  EXPECT_THROW(HexToColor("#FF80", false), std::out_of_range);
  EXPECT_THROW(HexToColor("#GG8000", false), std::invalid_argument);
  EXPECT_EQ(Remap(5, 0, 10, 100, 200), 150);
}
