// What is left out of a pass because later opaque pixels cover it.
#include <gtest/gtest.h>

#include "Engine/Render/Camera.h"
#include "Engine/Render/HiddenQuads.h"
#include "RenderFixture.h"

namespace Kivra {
namespace {

using testing::Quad;

constexpr int kSize = 200;

struct Cut {
  DrawList list;
  HiddenQuads hidden;

  Cut() { list.Reset(RenderSurface{kSize, kSize, {0, 0, kSize, kSize}}, {float(kSize), float(kSize)}); }
  void Run() {
    HiddenQuads::Pass pass{list.passes()[0].viewProjection, {0, 0, kSize, kSize}};
    hidden.Cut(list, std::span(&pass, 1));
  }
  // Pixels the command's triangles cover (one unit is one pixel here).
  double Area(size_t command) const {
    const auto r = hidden.ranges()[command];
    double area = 0;
    for (uint32_t i = r.first; i < r.first + r.count; i += 3) {
      const Vec2 a = hidden.vertices()[hidden.indices()[i]].position;
      const Vec2 b = hidden.vertices()[hidden.indices()[i + 1]].position;
      const Vec2 c = hidden.vertices()[hidden.indices()[i + 2]].position;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
  }
};

// Opaque in the middle, clear in a border of `border` texels.
Own<Texture> Framed(int size, int border, TextureOptions options = {}) {
  Image img(size, size, Color(1, 1, 1, 1));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (x < border || y < border || x >= size - border || y >= size - border)
        img.pixels[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = 0;
  auto t = Texture::Create(std::move(img), options);
  // As a device's upload notes it.
  OpacityMap& map = t->EnsureOpacity();
  map.Reset(size, size);
  map.BeginRegion({0, 0, size, size});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) map.See(map.Row(y), x, t->pixels()[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3]);
  t->MarkUploaded(false);
  return t;
}

TEST(OpacityMap, CoreIsTheLargestOpaqueRectangleOfWholeBlocksAndShownAllButClearOnes) {
  auto t = Framed(64, 8);
  EXPECT_EQ(t->opacity()->Core({0, 0, 64, 64}), (IntRect{8, 8, 48, 48}));
  EXPECT_EQ(t->opacity()->Core({10, 10, 20, 20}), (IntRect{12, 12, 16, 16}));  // blocks wholly inside only
  EXPECT_EQ(t->opacity()->Core({0, 0, 8, 64}), (IntRect{}));
  // One clear texel takes its block out; sending a region again starts it afresh.
  OpacityMap& map = t->EnsureOpacity();
  map.BeginRegion({8, 8, 48, 48});
  map.See(map.Row(9), 33, 0);
  EXPECT_EQ(map.Core({0, 0, 64, 64}), (IntRect{8, 12, 48, 44}));
  map.BeginRegion({10, 8, 46, 48});  // cuts the blocks of column 8..12
  EXPECT_FALSE(map.Opaque(2, 5));
  EXPECT_TRUE(map.Opaque(3, 5));

  auto clear = Framed(64, 20);
  EXPECT_EQ(clear->opacity()->Shown({0, 0, 64, 64}), (IntRect{20, 20, 24, 24}));
  EXPECT_EQ(clear->opacity()->Shown({22, 0, 42, 30}), (IntRect{22, 20, 22, 10}));  // within the rectangle asked
  EXPECT_EQ(clear->opacity()->Shown({0, 0, 16, 64}), (IntRect{}));
  // A block that holds a texel of any alpha, or that was cut by a region sent, is not clear.
  OpacityMap& m = clear->EnsureOpacity();
  m.BeginRegion({56, 0, 8, 8});
  m.See(m.Row(3), 60, 1);
  EXPECT_EQ(m.Shown({0, 0, 64, 64}), (IntRect{20, 0, 44, 44}));
  m.BeginRegion({0, 0, 62, 64});
  EXPECT_EQ(m.Shown({48, 48, 16, 16}), (IntRect{60, 48, 4, 16}));
}

TEST(HiddenQuads, WhatHidesTheQuadBelow) {
  const Rect below{0, 0, 100, 100};
  struct Case {
    const char* name;
    Rect top;
    Color colour;
    DrawState state;
    double visible;  // of the quad below
  };
  const Case cases[] = {
      {"opaque over all of it", {0, 0, 100, 100}, Color::White(), {}, 0},
      {"opaque over part, on the grid's blocks", {48, 0, 52, 100}, Color::White(), {}, 48 * 100},
      {"opaque off the blocks: whole blocks only", {50, 0, 50, 100}, Color::White(), {}, 52 * 100},
      {"translucent", {0, 0, 100, 100}, Color(1, 1, 1, 0.5f), {}, 100 * 100},
      {"added on", {0, 0, 100, 100}, Color::White(), {nullptr, {}, BlendMode::Additive}, 100 * 100},
      {"greyed", {0, 0, 100, 100}, Color::White(), {nullptr, Material::Grey(1)}, 100 * 100},
      {"replacing", {0, 0, 100, 100}, Color(1, 1, 1, 0.5f), {nullptr, {}, BlendMode::Opaque}, 0},
  };
  auto white = Texture::Create(Image(4, 4, Color::White()));
  for (const auto& c : cases) {
    Cut cut;
    cut.list.DrawQuads({white.Get()}, Quad(below, Color(1, 0, 0, 1)));
    cut.list.DrawQuads(c.state, Quad(c.top, c.colour));
    cut.Run();
    EXPECT_NEAR(cut.Area(0), c.visible, 0.01) << c.name;
    EXPECT_NEAR(cut.Area(cut.hidden.ranges().size() - 1), double(c.top.width * c.top.height), 0.01) << c.name;
  }
}

TEST(HiddenQuads, CutPiecesKeepTheirTextureAndTheirOrder) {
  Cut cut;
  auto t = Texture::Create(Image(4, 4, Color::White()));
  cut.list.DrawQuads({t.Get()}, Quad({0, 0, 100, 100}, Color::White(), {0, 0}, {1, 1}));
  cut.list.DrawQuads({t.Get()}, Quad({100, 0, 100, 100}, Color::White(), {0, 0}, {1, 1}));
  cut.list.DrawQuads({}, Quad({40, 40, 120, 20}));  // across both
  cut.Run();
  ASSERT_EQ(cut.hidden.ranges().size(), 2u);
  EXPECT_NEAR(cut.Area(0), 2 * 100 * 100 - 120 * 20, 0.01);
  const auto r = cut.hidden.ranges()[0];
  float lastLeft = 0;
  for (uint32_t i = r.first; i < r.first + r.count; i += 3) {
    const Vertex* v[3];
    for (int k = 0; k < 3; ++k) v[k] = &cut.hidden.vertices()[cut.hidden.indices()[i + uint32_t(k)]];
    const float left = (v[0]->position.x + v[1]->position.x + v[2]->position.x) / 3 < 100 ? 0.0f : 100.0f;
    EXPECT_GE(left, lastLeft) << "the first quad's pieces come first";
    lastLeft = left;
    for (const Vertex* p : v) {
      EXPECT_NEAR(p->uv.x, (p->position.x - left) / 100, 1e-6f);
      EXPECT_NEAR(p->uv.y, 1 - p->position.y / 100, 1e-6f);
    }
  }
}

TEST(HiddenQuads, UnevenQuadsAreKeptWholeOrLeftOut) {
  // Corner colours that differ blend along the quad's diagonal: a piece would
  // blend differently, so such a quad is drawn whole unless wholly hidden.
  for (Rect top : {Rect{0, 0, 60, 100}, Rect{0, 0, 100, 100}}) {
    Cut cut;
    auto below = Quad({0, 0, 100, 100});
    below[2].color = Color(1, 0, 0, 1).ToRgba8();
    cut.list.DrawQuads({}, below);
    cut.list.DrawQuads({nullptr, {}, BlendMode::Additive}, Quad({150, 150, 10, 10}));  // a batch between
    cut.list.DrawQuads({}, Quad(top));
    cut.Run();
    EXPECT_NEAR(cut.Area(0), top.width < 100 ? 100 * 100 : 0, 0.01);
    EXPECT_NEAR(cut.Area(1), 100, 0.01);
  }
}

TEST(HiddenQuads, OpaquePixelsOfAPictureHideWithAMarginForFiltering) {
  struct Case {
    const char* name;
    TextureOptions options;
    Rect drawn;
    double visible;
  };
  // 64 texels, opaque from 8 to 56.
  const Case cases[] = {
      // Two texels of margin for bilinear filtering: 10..54, whole blocks 12..52.
      {"at its size", {.mipmaps = false}, {0, 0, 64, 64}, 100 * 100 - 40 * 40},
      // Half size: trilinear reaches the second level down, so 3 << 2 texels
      // of margin: 20..44 texels, 10..22 pixels, whole blocks 12..20.
      {"at half its size", {}, {0, 0, 32, 32}, 100 * 100 - 8 * 8},
      {"masked by a stencil", {}, {0, 0, 64, 64}, 100 * 100},
  };
  for (const auto& c : cases) {
    Cut cut;
    auto t = Framed(64, 8, c.options);
    cut.list.DrawQuads({}, Quad({0, 0, 100, 100}, Color(1, 0, 0, 1)));
    const bool masked = std::string_view(c.name).starts_with("masked");
    if (masked) cut.list.PushStencilMaskQuads(nullptr, Quad({0, 0, 200, 200}));
    cut.list.DrawQuads({t.Get()}, Quad(c.drawn, Color::White(), {0, 0}, {1, 1}));
    if (masked) cut.list.PopStencilMask();
    cut.Run();
    EXPECT_NEAR(cut.Area(0), c.visible, 0.01) << c.name;
  }
}

TEST(HiddenQuads, WhatIsWhollyClearInAPictureIsNotDrawn) {
  // 64 texels, clear but for 8..56; drawn at its size, bilinear reaching two
  // texels: 6..58.
  struct Case {
    const char* name;
    int border;
    TextureOptions options;
    DrawState state;
    double drawn;
  };
  const Case cases[] = {
      {"blended", 8, {.mipmaps = false}, {}, 52 * 52},
      {"added on, greyed", 8, {.mipmaps = false}, {nullptr, Material::Grey(1), BlendMode::Additive}, 52 * 52},
      {"half covered by a later opaque quad", 8, {.mipmaps = false}, {}, 26 * 52},
      {"all clear", 32, {.mipmaps = false}, {}, 0},
      {"replacing what is below", 8, {.mipmaps = false}, {nullptr, {}, BlendMode::Opaque}, 64 * 64},
      {"repeating round", 8, {.mipmaps = false, .repeat = true}, {}, 64 * 64},
      {"another material", 8, {.mipmaps = false}, {nullptr, Material::MotionBlur({1, 0})}, 64 * 64},
  };
  for (const auto& c : cases) {
    Cut cut;
    auto t = Framed(64, c.border, c.options);
    DrawState state = c.state;
    state.texture = t.Get();
    cut.list.DrawQuads(state, Quad({0, 0, 64, 64}, Color(1, 1, 1, 0.5f)));
    if (std::string_view(c.name).starts_with("half")) cut.list.DrawQuads({}, Quad({0, 0, 32, 64}));
    cut.Run();
    EXPECT_NEAR(cut.Area(0), c.drawn, 0.01) << c.name;
    const auto r = cut.hidden.ranges()[0];
    for (uint32_t i = r.first; i < r.first + r.count; ++i) {
      const Vertex& v = cut.hidden.vertices()[cut.hidden.indices()[i]];
      EXPECT_NEAR(v.uv.x, v.position.x / 64, 1e-6f) << c.name;
      EXPECT_NEAR(v.uv.y, 1 - v.position.y / 64, 1e-6f) << c.name;
    }
  }
}

}  // namespace
}  // namespace Kivra
