#include <gtest/gtest.h>

#include "Engine/Text/RichText.h"
#include "Engine/Text/TextLayout.h"

namespace Kivra {
namespace {

TEST(TextLayout, Smoke) {
  TextSettings s;
  auto t = LayoutText("Hello world", s, {0, 0, 1000, 100});
  EXPECT_EQ(t.lines.size(), 1u);
  EXPECT_EQ(t.glyphs.size(), 10u);
}

}  // namespace
}  // namespace Kivra
