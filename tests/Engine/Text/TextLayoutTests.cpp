/*
 * Checks the path from tagged source text to positioned glyph quads: parsing colour tags, breaking
 * lines, aligning, sizing to a box and building mesh layers. Most tests lay out a string with
 * Plain settings and compare the lines, glyphs or mesh with numbers worked out from the font's own
 * metrics. Offsets in a layout refer to the source with its tags still in, which lets the tests
 * cut lines back out of the original string. The cache test relies on the font library's shared
 * counters to tell reused work from repeated work.
 */
#include <gtest/gtest.h>

#include "Engine/Text/RichText.h"
#include "Engine/Text/TextLayout.h"

namespace Kivra {
namespace {

// Wide enough that the short strings laid out in it stay on one line unless they contain a
// newline.
constexpr Rect kWide{0, 0, 2000, 400};

// At the default size one em is 40 units, which is where the factor 40 in the expected values
// comes from.
TextSettings Plain(float size = 40) {
  TextSettings s;
  s.size = size;
  return s;
}

// The source text of each laid-out line.
std::vector<std::string> Lines(std::string_view text, const TextLayout& t) {
  std::vector<std::string> out;
  // The offsets are bytes into the string that was laid out, so text must be that same string,
  // tags included.
  for (auto& l : t.lines) out.emplace_back(text.substr(l.sourceBegin, l.sourceEnd - l.sourceBegin));
  return out;
}

TEST(RichText, ColourTagsAndWhatStaysText) {
  struct Case {
    const char* source;
    const char* plain;
    size_t spans;
  };
  const Case cases[] = {
      {"a<color=#ff0000>b</color>c", "abc", 1},
      {"<color=red>x<color=#00ff0080>y</color>z</color>", "xyz", 2},
      {"<b>bold</b>", "<b>bold</b>", 0},                      // not ours: shown as written
      {"<color=nope>x</color>", "<color=nope>x</color>", 0},  // bad colour, unmatched close
      {"</color>x", "</color>x", 0},
      {"<color=#fff>open to the end", "open to the end", 1},
      {"a < b > c", "a < b > c", 0},
  };
  for (const auto& c : cases) {
    auto r = RichText::Parse(c.source);
    EXPECT_EQ(r.plain, c.plain) << c.source;
    EXPECT_EQ(r.colors.size(), c.spans) << c.source;
    // One entry for each plain byte and one more for the end, so that a range's end can be mapped
    // back as well.
    ASSERT_EQ(r.sourceByte.size(), r.plain.size() + 1) << c.source;
  }
  auto nested = RichText::Parse("<color=red>x<color=#00ff00>y</color>z</color>");
  EXPECT_EQ(nested.ColorAt(0), Color(1, 0, 0, 1));
  EXPECT_EQ(nested.ColorAt(1), Color(0, 1, 0, 1));  // the inner tag wins
  EXPECT_EQ(nested.ColorAt(2), Color(1, 0, 0, 1));
  // The opening tag takes 11 bytes, x one and the inner tag 15, so y sits at byte 27 of the source
  // though it is byte 1 of the plain text.
  EXPECT_EQ(nested.sourceByte[1], 27u);  // "y", after the inner tag
  // With the second argument false, tags are not interpreted and stay in the plain text.
  EXPECT_EQ(RichText::Parse("<color=red>x</color>", false).plain, "<color=red>x</color>");
}

TEST(TextLayout, QuadsKnowTheirSourceAndColour) {
  const std::string text = "Hé <color=#ff0000>ỗk</color>🍓";
  auto t = LayoutText(text, Plain(), kWide);
  ASSERT_EQ(t.glyphs.size(), 5u);  // H é ỗ k 🍓; the space draws nothing
  // Accented letters and the picture take several bytes but count as one character, so the two
  // tables drift apart. The opening tag adds 15 to both: the letter after it is byte 4 + 15 = 19
  // and character 3 + 15 = 18.
  const uint32_t bytes[] = {0, 1, 19, 22, 31};
  const uint32_t chars[] = {0, 1, 18, 19, 28};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.glyphs[i].sourceByte, bytes[i]) << i;
    EXPECT_EQ(t.glyphs[i].sourceChar, chars[i]) << i;
  }
  EXPECT_EQ(t.glyphs[0].color, Color::White());
  EXPECT_EQ(t.glyphs[2].color, Color(1, 0, 0, 1));
  EXPECT_TRUE(t.glyphs[4].colored);
  EXPECT_EQ(t.missingGlyphs, 0);
  // Pictures draw after shapes, in their own texture.
  ASSERT_EQ(t.mesh.size(), 2u);
  EXPECT_EQ(t.mesh[0].texture->format(), TextureFormat::Distance8);
  EXPECT_EQ(t.mesh[1].texture->format(), TextureFormat::Rgba8);
  // Four shape glyphs with four corners each; the strawberry's quad is in the second part.
  EXPECT_EQ(t.mesh[0].vertices.size(), 4u * 4);
}

TEST(TextLayout, WrapsAtTheRightPlacesInEachScript) {
  struct Case {
    const char* language;
    std::string text;
    float width;  // in ems of a size-40 font
  };
  const Case cases[] = {
      {"en", "Tap three matching tiles to clear them", 8},
      {"th", "แตะไพ่สามใบที่เหมือนกันเพื่อนำออกจากถาด", 6},
      {"ja", "同じタイルを3つタップしてトレイから消しましょう。", 7},
      {"zh-Hans", "点击三个相同的方块，将它们从托盘中消除。", 6},
      {"ko", "같은 타일 세 개를 눌러 트레이에서 없애세요", 6},
  };
  for (const auto& c : cases) {
    TextSettings s = Plain();
    s.language = c.language;
    // Widths are given in ems, so 8 becomes 320 units. The height is generous, which leaves width
    // as the only thing that forces a break.
    auto t = LayoutText(c.text, s, {0, 0, c.width * 40, 2000});
    EXPECT_GT(t.lines.size(), 1u) << c.language;
    EXPECT_TRUE(t.fits) << c.language;
    EXPECT_EQ(t.missingGlyphs, 0) << c.language;
    std::string joined;
    for (auto& l : Lines(c.text, t)) joined += l;
    EXPECT_EQ(joined, c.text) << c.language;  // lines cover the text, in order
    // The small allowance absorbs float rounding in the summed widths.
    for (size_t i = 0; i < t.lines.size(); ++i) EXPECT_LE(t.lines[i].width, c.width * 40 + 0.01f) << c.language;
    const auto lines = Lines(c.text, t);
    for (size_t i = 1; i < lines.size(); ++i) {
      // Never a line that starts with closing punctuation or a Thai mark.
      EXPECT_FALSE(lines[i].starts_with("。") || lines[i].starts_with("，")) << c.language << ": " << lines[i];
      EXPECT_FALSE(lines[i].starts_with("\xE0\xB8\xB1") || lines[i].starts_with("\xE0\xB9\x88")) << lines[i];
    }
    // These two break at spaces here, and the space stays at the end of the line it closes. The
    // last line is left out because the text ends without one.
    if (std::string_view(c.language) == "en" || std::string_view(c.language) == "ko")
      for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(lines[i].ends_with(" ")) << c.language << lines[i];
  }
  // A hard break always breaks; a word longer than the line is cut.
  auto t = LayoutText("one\ntwo", Plain(), kWide);
  // The newline belongs to the line it ends, so joining the lines still gives back the source.
  EXPECT_EQ(Lines("one\ntwo", t), (std::vector<std::string>{"one\n", "two"}));
  auto cut = LayoutText("Supercalifragilistic", Plain(), {0, 0, 200, 1000});
  EXPECT_GT(cut.lines.size(), 1u);
  // The pieces keep within the width, but having to cut a word counts as not fitting.
  EXPECT_FALSE(cut.fits);
  for (auto& l : cut.lines) EXPECT_LE(l.width, 200.01f);
}

TEST(TextLayout, AlignsInTheRect) {
  const Rect r{100, 50, 800, 300};
  // The measured width gives the expected left edges. Were it 200, centring would start at 100 +
  // 600 / 2 = 400 and right alignment at 900 - 200 = 700.
  const float w = MeasureText("Level 24", Plain()).x;
  struct Case {
    TextAlign h;
    TextVAlign v;
    float left;
  };
  const Case cases[] = {{TextAlign::Left, TextVAlign::Top, 100},
                        {TextAlign::Center, TextVAlign::Middle, 100 + (800 - w) / 2},
                        {TextAlign::Right, TextVAlign::Bottom, 900 - w}};
  for (const auto& c : cases) {
    TextSettings s = Plain();
    s.align = c.h;
    s.valign = c.v;
    auto t = LayoutText("Level 24", s, r);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_NEAR(t.lines[0].left, c.left, 0.01f);
    const Font& f = *Font::Default();
    // y grows upwards and descent is negative, so adding it to the baseline gives the lower edge.
    const float top = t.lines[0].baseline + f.ascent() * 40, bottom = t.lines[0].baseline + f.descent() * 40;
    if (c.v == TextVAlign::Top) EXPECT_NEAR(top, r.yMax(), 0.01f);
    if (c.v == TextVAlign::Middle) EXPECT_NEAR((top + bottom) / 2, r.y + r.height / 2, 0.01f);
    if (c.v == TextVAlign::Bottom) EXPECT_NEAR(bottom, r.y, 0.01f);
  }
}

TEST(TextLayout, AutoSizeTakesTheLargestSizeThatFits) {
  TextSettings s = Plain();
  s.autoSize = true;
  s.minSize = 10;
  s.maxSize = 200;
  const Rect box{0, 0, 400, 120};
  auto t = LayoutText("Revive 240", s, box);
  EXPECT_TRUE(t.fits);
  EXPECT_GT(t.fontSize, 30);
  EXPECT_LT(t.fontSize, 200);
  TextSettings bigger = s;
  bigger.autoSize = false;
  // One unit more must fail, which shows that the size found is the largest to within one unit and
  // not merely one that fits.
  bigger.size = t.fontSize + 1;
  EXPECT_FALSE(LayoutText("Revive 240", bigger, box).fits);
  // Short text stops at the largest size; too much text at the smallest.
  EXPECT_EQ(LayoutText("OK", s, {0, 0, 2000, 2000}).fontSize, 200);
  std::string lots(2000, 'x');
  EXPECT_EQ(LayoutText(lots, s, box).fontSize, 10);
}

TEST(TextLayout, PreferredSizeAtOnce) {
  TextSettings s = Plain();
  const std::string text = "Five tiles go back to the board";
  const Vec2 natural = MeasureText(text, s);
  const Vec2 wrapped = MeasureText(text, s, natural.x / 2);
  EXPECT_NEAR(wrapped.x, natural.x, 0.01f);  // the width stays the unwrapped one
  // Ten units is less than one line of this size, so the layout cannot fit, yet it still reports
  // the full size it would like.
  auto t = LayoutText(text, s, {0, 0, natural.x / 2, 10});
  EXPECT_EQ(t.preferredSize, wrapped);
  EXPECT_FALSE(t.fits);
  ASSERT_GE(t.lines.size(), 2u);
  // Each line after the first adds one line height: three lines would be the natural height plus 2
  // × lineHeight × 40.
  EXPECT_NEAR(wrapped.y, natural.y + float(t.lines.size() - 1) * Font::Default()->lineHeight() * 40, 0.01f);
  // Empty text has no width but keeps the height of one line, from ascent to descent.
  EXPECT_EQ(MeasureText("", s), Vec2(0, (Font::Default()->ascent() - Font::Default()->descent()) * 40));
}

TEST(TextLayout, OutlineAndShadowAreLayersUnderTheFace) {
  TextSettings s = Plain();
  s.outline = {Color(0, 0, 0, 1), 0.1f};
  s.shadow = {Color(0, 0, 0, 0.5f), {3, -4}, 0};
  auto t = LayoutText("Tercet", s, kWide);
  ASSERT_EQ(t.mesh.size(), 1u);
  const auto& v = t.mesh[0].vertices;
  // Six letters, four corners, three layers: vertices 0 to 23 are shadows, 24 to 47 outlines and
  // 48 to 71 faces.
  ASSERT_EQ(v.size(), 6u * 4 * 3);
  // Shadows, outlines, faces; the edge sits further out for all but the face.
  EXPECT_EQ(v[0].position, t.glyphs[0].corners[0] + Vec2(3, -4));
  EXPECT_EQ(v[24].position, t.glyphs[0].corners[0]);
  // The low byte of data holds the edge level. The face uses 128 and the outline a lower one, so
  // the outline reaches beyond the letter.
  EXPECT_LT(v[24].data & 0xff, 128u);
  EXPECT_EQ(v[48].data & 0xff, 128u);
  EXPECT_EQ(v[48].color, Color::White().ToRgba8());
}

TEST(TextLayout, UnchangedInputsLayOutAndShapeNothing) {
  auto& counters = FontLibrary::Current().counters();
  TextLayoutCache cache;
  TextSettings s = Plain();
  const std::string text = "Keep going? <color=#ff0000>4</color>";
  cache.Get(text, s, {0, 0, 500, 100});
  // A copy, whereas counters is a reference that keeps counting; without the copy the comparisons
  // below would compare the counters with themselves.
  const TextCounters before = counters;
  for (int frame = 0; frame < 10; ++frame) cache.Get(text, s, {0, 0, 500, 100});
  EXPECT_EQ(counters.layouts, before.layouts);
  EXPECT_EQ(counters.shapes, before.shapes);
  EXPECT_EQ(counters.glyphsRasterized, before.glyphsRasterized);
  // A new rect lays out again without shaping; new text shapes.
  cache.Get(text, s, {0, 0, 300, 100});
  EXPECT_EQ(counters.layouts, before.layouts + 1);
  EXPECT_EQ(counters.shapes, before.shapes);
  cache.Get(text + "!", s, {0, 0, 300, 100});
  EXPECT_GT(counters.shapes, before.shapes);
  // Laying out the text with the added mark replaced what the cache held, so the earlier inputs
  // are no longer current.
  EXPECT_FALSE(cache.IsCurrent(text, s, {0, 0, 300, 100}));
}

TEST(TextLayout, BadInputIsNoCrash) {
  // Broken UTF-8, controls, an empty string.
  const std::string broken = "ok\xff\xfe\xc3 then \xe0\xb8";
  auto t = LayoutText(broken, Plain(), kWide);
  EXPECT_EQ(t.lines.size(), 1u);
  EXPECT_TRUE(LayoutText("", Plain(), kWide).glyphs.empty());
  EXPECT_TRUE(LayoutText("\n\n", Plain(), kWide).glyphs.empty());
  // Each newline ends a line and an empty one follows the last, so two newlines make three lines.
  EXPECT_EQ(LayoutText("\n\n", Plain(), kWide).lines.size(), 3u);

  std::string error;
  auto font = Font::Load({{"/nonexistent/font.otf"}, {FontLibrary::DefaultFiles()[1].path}}, &error);
  ASSERT_TRUE(font);
  // A file that fails to load is left out and named in error, while the rest of the chain still
  // makes a font. Only a chain with nothing usable gives null, as checked below.
  EXPECT_EQ(font->faceCount(), 1u);
  EXPECT_NE(error.find("/nonexistent/font.otf"), std::string::npos);
  EXPECT_FALSE(Font::Load({{"/nonexistent/font.otf"}}, &error));
  // A chain without Thai draws boxes and says so.
  TextSettings s = Plain();
  s.font = font;
  EXPECT_GT(LayoutText("แตะ", s, kWide).missingGlyphs, 0);
}

}  // namespace
}  // namespace Kivra
