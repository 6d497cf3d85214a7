/*
 * Formats values through numbered placeholders and compares each result with the exact text
 * wanted.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Format.h"

using namespace Kivra;

TEST(Format, CompositeTexts) {
  struct Case {
    std::string got, want;
  };
  // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A positive width pads on the
  // left, a negative one on the right, and a placeholder without an argument stays as written.
  const Case cases[] = {
      {Format("Level {0}", 24), "Level 24"},
      {Format("{0}_{1}_{2}", 2025, 3, 9), "2025_3_9"},
      {Format("{0:D2}:{1:D2}", 5, 7), "05:07"},
      {Format("{0:0}", 2.5), "3"},
      {Format("{0:0}", -2.5), "-3"},
      {Format("{0:F1}", 0.25), "0.3"},
      {Format("{0:F2}", 1.005), "1.00"},  // 1.005 is 1.00499999... in binary
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:0.##}", 3.10), "3.1"},
      {Format("{0:#,##0}", 1234.5), "1,235"},
      {Format("{0:P0}", 0.5), "50 %"},
      {Format("{0:X4}", 255), "00FF"},
      {Format("{0}", 1.1f), "1.1"},
      {Format("{0}", true), "True"},
      {Format("{0,5}|{1,-3}|", "ab", "c"), "   ab|c  |"},
      {Format("{{0}} {0}", "x"), "{0} x"},
      {Format("{0} {1}", "only"), "only {1}"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}
