// Text drawn for real: a paper dialog with a paragraph in each language the
// game ships, written to text-dialog.png in the build folder to be looked at.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Platform/Window.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Text/TextLayout.h"

namespace Kivra {
namespace {

// The result of the parse is dereferenced directly, so h has to be a well-formed colour.
Color Hex(const char* h) { return *Color::FromHex(h); }

// A white rounded square with a soft edge, to be drawn nine-sliced.
Own<Texture> RoundedTexture(int size, float radius) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The nearest point of the inner square, which lies radius in from each side. Pixels inside
      // that square are at distance 0, those beside it are measured straight across, and only the
      // corners get a round distance.
      const float cx = std::clamp(float(x) + 0.5f, radius, float(size) - radius);
      const float cy = std::clamp(float(y) + 0.5f, radius, float(size) - radius);
      const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      // Alpha falls from 1 to 0 over one pixel around the radius. With size 96 and radius 40,
      // pixel (11, 11) is 40.3 from its corner centre and gets about 0.19, while (12, 12) is 38.9
      // away and is solid.
      const float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
      uint8_t* p = img.Row(y) + x * 4;
      // Only alpha varies. White stays even in the clear corners, so vertex colours tint the shape
      // and filtering at the edge mixes in no other colour.
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(a * 255);
    }
  return Texture::Create(std::move(img), {.mipmaps = false});
}

// Nine quads: corners keep their size, edges and middle stretch. Colours
// run from `top` to `bottom`.
void Sliced(DrawList& list, Texture* tex, Rect r, float border, Color top, Color bottom) {
  // The rect must be at least twice the border in both directions, or the inner lines would cross.
  // A border of 0 collapses the outer cells and leaves one stretched middle quad.
  const float xs[4] = {r.x, r.x + border, r.xMax() - border, r.xMax()};
  const float ys[4] = {r.y, r.y + border, r.yMax() - border, r.yMax()};
  // Both inner lines sample the texture's centre, so the edges and the middle stretch a single
  // row, column or point of it, while each corner shows a whole quarter. The corner is scaled to
  // border, whatever the texture's size.
  const float us[4] = {0, 0.5f, 0.5f, 1};
  // v runs against y: the bottom of the rect takes v = 1.
  const float vs[4] = {1, 0.5f, 0.5f, 0};
  auto col = [&](float y) {
    // 0 at the bottom and 1 at the top, so the rect needs a height other than zero.
    const float t = (y - r.y) / r.height;
    return Color(bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                 bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t);
  };
  std::vector<Vertex> v;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Corners go bottom left, top left, top right, bottom right. Colour depends on y alone, so
      // neighbouring cells meet without a visible step.
      v.push_back(Vertex::Make({xs[i], ys[j]}, {us[i], vs[j]}, col(ys[j])));
      v.push_back(Vertex::Make({xs[i], ys[j + 1]}, {us[i], vs[j + 1]}, col(ys[j + 1])));
      v.push_back(Vertex::Make({xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}, col(ys[j + 1])));
      v.push_back(Vertex::Make({xs[i + 1], ys[j]}, {us[i + 1], vs[j]}, col(ys[j])));
    }
  list.DrawQuads({tex}, v);
}

void DrawText(DrawList& list, const TextLayout& t) {
  // The parts are drawn in mesh order, which puts colour pictures after the distance-field shapes.
  for (const auto& part : t.mesh) list.DrawQuads({part.texture.Get()}, part.vertices);
}

struct Paragraph {
  const char* language;
  const char* text;
};

// The English entry also carries a colour tag and a picture glyph, so the drawn page covers both
// along with the scripts.
const Paragraph kParagraphs[] = {
    {"en",
     "Tap three matching tiles to clear them from the tray. Clear the whole board to "
     "<color=#43B530>win the level</color>! 🍓"},
    {"de",
     "Tippe auf drei gleiche Steine, um sie aus der Ablage zu entfernen. Räume das ganze Brett ab, um "
     "das Level zu gewinnen!"},
    {"vi", "Chạm vào ba ô giống nhau để xóa chúng khỏi khay. Dọn sạch bàn cờ để chiến thắng màn chơi!"},
    {"ru",
     "Нажмите на три одинаковые плитки, чтобы убрать их с подноса. Очистите всё поле, чтобы пройти "
     "уровень!"},
    {"th", "แตะไพ่สามใบที่เหมือนกันเพื่อนำออกจากถาด เคลียร์กระดานทั้งหมดเพื่อชนะด่านนี้!"},
    {"ja", "同じタイルを3つタップしてトレイから消しましょう。盤面をすべて片付けるとレベルクリアです！"},
    {"ko", "같은 타일 세 개를 눌러 트레이에서 없애세요. 보드를 모두 비우면 레벨을 클리어합니다!"},
    {"zh-Hans", "点击三个相同的方块，将它们从托盘中消除。清空整个棋盘即可过关！"},
};

// The screen is 1080 wide either way; the small window shows glyphs drawn at
// half their size.
class TextPicture : public ::testing::TestWithParam<int> {};

TEST_P(TextPicture, DialogInEveryLanguage) {
  const int drawableWidth = GetParam();
  HeadlessSettings hs;
  hs.width = drawableWidth;
  // Multiplying first matters in integer arithmetic: 540 × 16 / 9 is 960, whereas 16 / 9 on its
  // own would be 1.
  hs.height = drawableWidth * 16 / 9;
  auto window = Window::OpenHeadless(hs);
  // The window is declared first and so outlives the renderer, whose callback refers to it.
  Renderer renderer(window->device(), [&] { return window->ReadbackDevice(); });
  // Checked before a frame is begun, so a machine without an offscreen context skips the test
  // instead of failing it.
  if (!window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3";
  ASSERT_TRUE(Font::Default());

  const ScreenLayout& screen = window->screen();
  // Layout units are the same at both drawable sizes, which is why the coordinates below can be
  // fixed numbers.
  ASSERT_EQ(screen.height, 1920);
  auto& list = renderer.BeginFrame(screen.surface(), {1080, 1920});
  list.BeginPass(nullptr, OrthoCamera::Screen(1080, 1920).ViewProjection(), Hex("#8FD3F4"));
  auto round = RoundedTexture(96, 40);
  // Sky, then a dimming veil as behind a dialog.
  Sliced(list, nullptr, {0, 0, 1080, 1920}, 0, Hex("#5CC8FF"), Hex("#D8F1C8"));
  list.DrawQuads({nullptr}, std::vector<Vertex>{Vertex::Make({0, 0}, {0, 0}, Color(0, 0, 0, 0.35f)),
                                                Vertex::Make({0, 1920}, {0, 0}, Color(0, 0, 0, 0.35f)),
                                                Vertex::Make({1080, 1920}, {0, 0}, Color(0, 0, 0, 0.35f)),
                                                Vertex::Make({1080, 0}, {0, 0}, Color(0, 0, 0, 0.35f))});

  const Rect frame{50, 70, 980, 1760};
  Sliced(list, round.Get(), {frame.x, frame.y - 14, frame.width, frame.height}, 64, Color(0, 0, 0, 0.25f),
         Color(0, 0, 0, 0.25f));                                         // shadow
  Sliced(list, round.Get(), frame, 64, Hex("#E0A15A"), Hex("#B8743A"));  // wooden frame
  // Inset by 24 on each side, with 40 more taken off the top to make room for the ribbon: the
  // paper ends at 1766 and the frame at 1830.
  const Rect paper{frame.x + 24, frame.y + 24, frame.width - 48, frame.height - 48 - 40};
  Sliced(list, round.Get(), paper, 48, Hex("#FFF8E8"), Hex("#FBEBCB"));

  // Title ribbon with an outlined title.
  const Rect ribbon{frame.x + 170, frame.yMax() - 80, frame.width - 340, 130};
  Sliced(list, round.Get(), {ribbon.x, ribbon.y - 10, ribbon.width, ribbon.height}, 50, Hex("#C93A4D"), Hex("#C93A4D"));
  Sliced(list, round.Get(), ribbon, 50, Hex("#FF8A8A"), Hex("#EE4B5F"));
  TextSettings title;
  title.size = 64;
  title.align = TextAlign::Center;
  title.valign = TextVAlign::Middle;
  title.wrap = false;
  title.outline = {Hex("#8E2B3A"), 0.12f};
  title.shadow = {Color(0.3f, 0.05f, 0.1f, 0.5f), {0, -5}, 0.2f};
  DrawText(list, LayoutText("How to play", title, ribbon));

  TextSettings body;
  body.size = 36;
  body.color = Hex("#6B3F1C");
  body.lineSpacing = 1.0f;
  const float left = paper.x + 40, width = paper.width - 80;
  // A gold button at the bottom, auto-sized into its box.
  const Rect button{frame.x + 250, frame.y + 60, frame.width - 500, 120};
  // The top of the next paragraph. It moves down the page as y shrinks.
  float y = paper.yMax() - 90;
  for (const auto& p : kParagraphs) {
    body.language = p.language;
    // Only the height is used: the measured width stays that of the unwrapped text, while the
    // height already counts the wrapped lines.
    const Vec2 pref = MeasureText(p.text, body, width);
    // The box is exactly as high as measured, so the fits check below also proves that measuring
    // and laying out agree. y is a top edge, hence the subtraction to get the rect's origin.
    auto layout = LayoutText(p.text, body, {left, y - pref.y, width, pref.y});
    EXPECT_TRUE(layout.fits) << p.language;
    EXPECT_EQ(layout.missingGlyphs, 0) << p.language;
    DrawText(list, layout);
    y -= pref.y + 34;
  }
  // The button's top is at 250, so longer texts or a larger body size show up here before they
  // overlap it.
  EXPECT_GT(y, button.yMax()) << "paragraphs ran into the button";

  Sliced(list, round.Get(), {button.x, button.y - 12, button.width, button.height}, 48, Hex("#D9822B"), Hex("#D9822B"));
  Sliced(list, round.Get(), button, 48, Hex("#FFD84D"), Hex("#FF9F1C"));
  TextSettings label;
  label.autoSize = true;
  label.minSize = 20;
  label.maxSize = 90;
  label.align = TextAlign::Center;
  label.valign = TextVAlign::Middle;
  label.outline = {Hex("#A8550F"), 0.1f};
  // The padding leaves a box of 400 by 92, and the label's size is searched between 20 and 90
  // within it.
  auto okay = LayoutText("Got it!", label, {button.x + 40, button.y + 14, button.width - 80, button.height - 28});
  EXPECT_GT(okay.fontSize, 40);
  DrawText(list, okay);

  renderer.EndFrame();
  std::string error;
  // Pixels are read only after EndFrame has finished the frame; the null target stands for the
  // screen.
  auto image = renderer.ReadPixels(nullptr, &error);
  ASSERT_TRUE(image) << error;
  // The picture is in drawable pixels, not layout units, so the small run gives 540.
  EXPECT_EQ(image->width, drawableWidth);
  // Separate names keep the second run from overwriting the first one's picture.
  const std::string file = drawableWidth == 1080 ? "text-dialog.png" : "text-dialog-small.png";
  ASSERT_TRUE(image->SavePng(file, &error)) << error;
  RecordProperty("picture", file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextPicture, ::testing::Values(1080, 540));

}  // namespace
}  // namespace Kivra
