/*
 * Records quads into draw lists and checks how many draw calls, triangles and vertices come out.
 * Neighbouring draws with equal state merge into one batch, and any change of state starts a new
 * one, since submission order must hold. The counts come from the headless renderer's stats, which
 * are read after EndFrame.
 */
#include <gtest/gtest.h>

#include "Engine/Render/Sprite.h"
#include "Engine/Render/gles/GlesDevice.h"
#include "RenderFixture.h"

namespace Kivra {
namespace {

using testing::Headless;
using testing::Quad;

// A white 64 x 64 image cut into four cells of 32 x 32. All share one texture, which is what lets
// sprites of different cells batch together.
Own<SpriteAtlas> GridAtlas() {
  Image img(64, 64, Color(1, 1, 1, 1));
  std::vector<SpriteFrame> frames;
  for (int i = 0; i < 4; ++i)
    frames.push_back({"cell" + std::to_string(i), Rect{float(i % 2) * 32, float(i / 2) * 32, 32, 32}});
  return SpriteAtlas::Create(Texture::Create(std::move(img)), frames, "grid");
}

void DrawSprites(DrawList& list, const SpriteAtlas& atlas, int count) {
  for (int i = 0; i < count; ++i) {
    Sprite s = atlas.Get("cell" + std::to_string(i % 4));
    // Thirty sprites fill a row, so sprite 449 lands in column 29 of row 14, at (174, 168).
    Rect r{float(i % 30) * 6, float(i / 30) * 12, 6, 10};
    auto q = Quad(r, Color(1, 1, 1, 1), s.uvMin, s.uvMax);
    list.DrawQuads({s.texture.Get(), {}, BlendMode::Alpha}, q);
  }
}

TEST(DrawList, SpritesOfOneAtlasTakeOneDrawCall) {
  Headless h;
  auto atlas = GridAtlas();
  DrawSprites(h.Begin(), *atlas, 450);
  h.renderer.EndFrame();
  EXPECT_EQ(h.renderer.stats().drawCalls, 1);
  // Each of the 450 quads gives 2 triangles and 4 vertices.
  EXPECT_EQ(h.renderer.stats().triangles, 900);
  EXPECT_EQ(h.renderer.stats().vertices, 1800);

  // A real device issues the same single call.
  RenderDevice* gl = h.window->ReadbackDevice();
  // The skip comes after the headless checks, so those count even where no real device is
  // available.
  if (!gl) GTEST_SKIP() << "no offscreen OpenGL ES 3";
  FrameStats stats;
  gl->Execute(h.renderer.list(), stats);
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.triangles, 900);
}

TEST(DrawList, StateChangesSplitBatchesInSubmissionOrder) {
  auto a = Texture::Create(Image(4, 4, Color::White()));
  auto b = Texture::Create(Image(4, 4, Color::White()));
  auto q = Quad({0, 0, 10, 10});
  struct Case {
    const char* name;
    std::function<void(DrawList&)> record;
    int drawCalls;
  };
  const Case cases[] = {
      {"one texture",
       [&](DrawList& l) {
         for (int i = 0; i < 5; ++i) l.DrawQuads({a.Get()}, q);
       },
       1},
      {"alternating textures",
       [&](DrawList& l) {
         for (int i = 0; i < 6; ++i) l.DrawQuads({i % 2 ? a.Get() : b.Get()}, q);
       },
       6},
      {"blend change",
       [&](DrawList& l) {
         l.DrawQuads({a.Get(), {}, BlendMode::Alpha}, q);
         l.DrawQuads({a.Get(), {}, BlendMode::Additive}, q);
         // This cannot join the first batch although their states match: it would then be drawn
         // beneath the additive quad.
         l.DrawQuads({a.Get(), {}, BlendMode::Alpha}, q);
       },
       3},
      {"material params",
       [&](DrawList& l) {
         l.DrawQuads({a.Get(), Material::Grey(1)}, q);
         // Materials are compared by their parameters, so two made separately with the same grey
         // share a batch and only 0.5 splits off.
         l.DrawQuads({a.Get(), Material::Grey(1)}, q);
         l.DrawQuads({a.Get(), Material::Grey(0.5f)}, q);
       },
       2},
      {"clip",
       [&](DrawList& l) {
         l.DrawQuads({a.Get()}, q);
         l.PushClip({0, 0, 5, 5});
         l.DrawQuads({a.Get()}, q);
         l.DrawQuads({a.Get()}, q);
         l.PopClip();
         l.DrawQuads({a.Get()}, q);
       },
       3},
      {"empty clip draws nothing",
       [&](DrawList& l) {
         l.PushClip({0, 0, 5, 5});
         // Nested clips intersect, and 0..5 has nothing in common with 50..55, so the quad is
         // dropped before it costs a draw call.
         l.PushClip({50, 50, 5, 5});
         l.DrawQuads({a.Get()}, q);
         l.PopClip();
         l.PopClip();
       },
       0},
      {"stencil mask: push, content, pop",
       [&](DrawList& l) {
         // Pushing and popping the mask each cost a draw of their own, and the two quads between
         // them merge, making 3.
         l.PushStencilMaskQuads(nullptr, q);
         l.DrawQuads({a.Get()}, q);
         l.DrawQuads({a.Get()}, q);
         l.PopStencilMask();
       },
       3},
      {"soft mask",
       [&](DrawList& l) {
         l.DrawQuads({a.Get()}, q);
         l.PushSoftMask(b.Get(), {0, 0}, {10, 0}, {0, 10});
         l.DrawQuads({a.Get()}, q);
         l.PopSoftMask();
         l.DrawQuads({a.Get()}, q);
       },
       3},
  };
  for (const auto& c : cases) {
    // A fresh renderer for each case keeps one case's counts out of the next.
    Headless h;
    c.record(h.Begin());
    h.renderer.EndFrame();
    EXPECT_EQ(h.renderer.stats().drawCalls, c.drawCalls) << c.name;
  }
}

TEST(DrawList, StrayIndicesDropTheirTriangle) {
  Headless h;
  auto& list = h.Begin();
  auto q = Quad({0, 0, 10, 10});
  // The quad has vertices 0 to 3, so index 9 drops the second triangle and the first is kept.
  const uint32_t idx[] = {0, 1, 2, 2, 3, 9};
  list.Draw({}, q, idx);
  // Indices that count from a first vertex: one below it is stray too.
  const uint32_t counted[] = {10, 11, 12, 12, 13, 10, 9, 10, 11};
  list.Draw({}, q, counted, 10);
  // The second quad's vertices start at 4 in the list, so an index has 10 taken off and 4 added:
  // 12, 13, 10 becomes 6, 7, 4. The triangle with 9 is gone, which leaves 1 + 2 triangles.
  EXPECT_EQ(list.indices(), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6, 6, 7, 4}));
  h.renderer.EndFrame();
  EXPECT_EQ(h.renderer.stats().triangles, 3);
}

}  // namespace
}  // namespace Kivra
