// What the OpenGL ES device draws, read back from an offscreen context.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Render/HiddenQuads.h"
#include "Engine/Render/ScreenDamage.h"
#include "Engine/Render/gles/GlesDevice.h"
#include "RenderFixture.h"

namespace Kivra {
namespace {

using testing::Headless;
using testing::Quad;

constexpr int kSize = 200;

// Screen point (y up) to the picture's colour there.
Color At(const Image& img, int x, int y) { return img.ColorAt(x, img.height - 1 - y); }

MATCHER_P2(Near, want, tol, "") {
  return std::abs(arg.r - want.r) <= tol && std::abs(arg.g - want.g) <= tol && std::abs(arg.b - want.b) <= tol &&
         std::abs(arg.a - want.a) <= tol;
}

class Pixels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!h.window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3";
  }
  DrawList& Begin() {
    auto& l = h.Begin();
    l.BeginPass(nullptr, OrthoCamera::Screen(kSize, kSize).ViewProjection(), Color(0, 0, 0, 1));
    return l;
  }
  Image Frame() {
    h.renderer.EndFrame();
    std::string error;
    auto img = h.renderer.ReadPixels(nullptr, &error);
    EXPECT_TRUE(img) << error;
    return img ? *img : Image();
  }
  Headless h{kSize, kSize};
  const Color red{1, 0, 0, 1}, black{0, 0, 0, 1}, white = Color::White();
  const Rect all{0, 0, float(kSize), float(kSize)};
};

TEST_F(Pixels, QuadsClipsAndBlending) {
  auto& l = Begin();
  l.DrawQuads({}, Quad({0, 0, 100, 100}, red));
  l.PushClip({100, 0, 50, 200});
  l.DrawQuads({}, Quad(all, Color(0, 1, 0, 1)));
  l.PopClip();
  l.DrawQuads({}, Quad({0, 150, 50, 50}, Color(1, 1, 1, 0.5f)));
  l.DrawQuads({nullptr, {}, BlendMode::Additive}, Quad({150, 150, 50, 50}, Color(1, 0, 0, 0.5f)));
  l.DrawQuads({nullptr, {}, BlendMode::Additive}, Quad({150, 150, 50, 50}, Color(1, 0, 0, 0.5f)));
  l.DrawQuads({nullptr, Material::Grey(1)}, Quad({50, 150, 50, 50}, red));
  Image img = Frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_THAT(At(img, 50, 50), Near(red, 0.01f));
  EXPECT_THAT(At(img, 120, 50), Near(Color(0, 1, 0, 1), 0.01f));           // inside the clip
  EXPECT_THAT(At(img, 170, 50), Near(black, 0.01f));                       // outside it
  EXPECT_THAT(At(img, 20, 170), Near(Color(0.5f, 0.5f, 0.5f, 1), 0.02f));  // half white over black
  EXPECT_THAT(At(img, 170, 170), Near(red, 0.02f));                        // two halves of red add up
  EXPECT_THAT(At(img, 70, 170), Near(Color(0.299f, 0.299f, 0.299f, 1), 0.02f));
}

TEST_F(Pixels, StencilMasksNestAndPop) {
  auto& l = Begin();
  // Lower-left triangle of the screen, then the left half of it.
  const Vertex tri[] = {testing::V(0, 0, 0, 0), testing::V(0, 200, 0, 0), testing::V(200, 0, 0, 0)};
  const uint32_t idx[] = {0, 1, 2};
  l.PushStencilMask(nullptr, tri, idx);
  l.DrawQuads({}, Quad(all, red));
  l.PushStencilMaskQuads(nullptr, Quad({0, 0, 50, 200}));
  l.DrawQuads({}, Quad(all, Color(0, 0, 1, 1)));
  l.PopStencilMask();
  l.PopStencilMask();
  l.DrawQuads({}, Quad({190, 190, 10, 10}, white));  // no mask any more
  Image img = Frame();
  EXPECT_THAT(At(img, 20, 20), Near(Color(0, 0, 1, 1), 0.01f));  // both masks
  EXPECT_THAT(At(img, 100, 20), Near(red, 0.01f));               // outer only
  EXPECT_THAT(At(img, 20, 190), Near(black, 0.01f));             // inner rect, outside the triangle
  EXPECT_THAT(At(img, 150, 150), Near(black, 0.01f));
  EXPECT_THAT(At(img, 195, 195), Near(white, 0.01f));
}

TEST_F(Pixels, SoftMaskFadesByItsAlpha) {
  Image ramp(256, 1);
  for (int x = 0; x < 256; ++x) ramp.Row(0)[x * 4 + 3] = uint8_t(x);
  auto mask = Texture::Create(std::move(ramp), {.mipmaps = false});
  auto& l = Begin();
  l.PushSoftMask(mask.Get(), {0, 0}, {200, 0}, {0, 100});
  l.DrawQuads({}, Quad(all, white));
  l.PopSoftMask();
  Image img = Frame();
  EXPECT_NEAR(At(img, 10, 50).r, 10.0f / 200, 0.03f);
  EXPECT_NEAR(At(img, 100, 50).r, 0.5f, 0.03f);
  EXPECT_NEAR(At(img, 190, 50).r, 190.0f / 200, 0.03f);
  EXPECT_THAT(At(img, 100, 150), Near(black, 0.01f));  // outside the mask's quad
}

TEST_F(Pixels, RenderTargetsReadTopRowFirstAndDrawUpright) {
  auto rt = RenderTarget::Create(64, 64);
  auto& l = h.Begin();
  l.BeginPass(rt.Get(), OrthoCamera::Screen(64, 64).ViewProjection(), Color(0, 0, 1, 1));
  l.DrawQuads({}, Quad({0, 32, 64, 32}, red));  // the upper half
  l.BeginPass(nullptr, OrthoCamera::Screen(kSize, kSize).ViewProjection(), black);
  l.DrawQuads({rt->texture()}, Quad({0, 0, 64, 64}));
  h.renderer.EndFrame();
  auto target = h.renderer.ReadPixels(rt.Get());
  ASSERT_TRUE(target);
  EXPECT_THAT(target->ColorAt(10, 5), Near(red, 0.01f));
  EXPECT_THAT(target->ColorAt(10, 60), Near(Color(0, 0, 1, 1), 0.01f));
  auto screen = h.renderer.ReadPixels();
  ASSERT_TRUE(screen);
  EXPECT_THAT(At(*screen, 10, 60), Near(red, 0.01f));
  EXPECT_THAT(At(*screen, 10, 5), Near(Color(0, 0, 1, 1), 0.01f));
}

TEST_F(Pixels, TextureWritesAfterUploadReachTheScreen) {
  auto tex = Texture::Create(Image(4, 4, red), {.mipmaps = false, .nearest = true});
  Begin().DrawQuads({tex.Get()}, Quad(all));
  EXPECT_THAT(At(Frame(), 100, 100), Near(red, 0.01f));
  const uint8_t green[4 * 4 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  tex->Write(0, 0, 4, 1, green, 16);  // top row
  Begin().DrawQuads({tex.Get()}, Quad(all));
  Image img = Frame();
  EXPECT_THAT(At(img, 100, 190), Near(Color(0, 1, 0, 1), 0.01f));
  EXPECT_THAT(At(img, 100, 10), Near(red, 0.01f));
}

// A picture opaque throughout is drawn without its blend: it must still let
// through what it does not cover, once it is written with clear texels too.
TEST_F(Pixels, AnOpaquePictureWrittenClearLetsThroughWhatIsBelow) {
  const Color blue{0, 0, 1, 1};
  auto tex = Texture::Create(Image(4, 4, blue), {.mipmaps = false, .nearest = true});
  auto draw = [&](Color tint) {
    auto& l = Begin();
    l.DrawQuads({}, Quad(all, red));
    l.DrawQuads({tex.Get()}, Quad(all, tint));
    return Frame();
  };
  EXPECT_THAT(At(draw(white), 100, 100), Near(blue, 0.01f));
  EXPECT_THAT(At(draw(Color(1, 1, 1, 0.5f)), 100, 100), Near(Color(0.5f, 0, 0.5f, 1), 0.01f));
  const uint8_t clear[4 * 4] = {};
  tex->Write(0, 0, 4, 1, clear, 16);  // top row
  Image img = draw(white);
  EXPECT_THAT(At(img, 100, 190), Near(red, 0.01f));
  EXPECT_THAT(At(img, 100, 10), Near(blue, 0.01f));
}

// Smaller levels made ahead draw exactly as the driver's own: a picture whose
// sides halve evenly for a while and then oddly (264x132, ..., 66x33, 33x16,
// 16x8), half transparent but for an opaque corner and a clear one, drawn at each level's
// size and between. So does one prepared as a decoding worker prepares it
// (premultiplied, its opaque and clear blocks found), also after a write. A long odd
// side gets none made ahead.
TEST_F(Pixels, MipLevelsMadeAheadDrawAsTheDriversOwn) {
  Image picture(264, 132);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      uint8_t* p = picture.Row(y) + x * 4;
      p[0] = uint8_t(x * 7 + y * 3);
      p[1] = uint8_t((x ^ y) * 5);
      p[2] = uint8_t(x * y);
      p[3] = x < 100 && y < 50 ? 255 : x >= 200 && y >= 100 ? 0 : uint8_t(((x / 3 + y / 2) % 4) * 85);
    }
  std::vector<uint8_t> levels = Texture::MakeMipLevels(picture);
  size_t bytes = 0;
  for (int w = 264, h = 132; w > 1 || h > 1;) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    bytes += size_t(w) * size_t(h) * 4;
  }
  ASSERT_EQ(levels.size(), bytes);
  auto ahead = Texture::Create(picture, {}, "ahead", levels);
  auto own = Texture::Create(picture, {}, "own");
  auto draw = [&](Texture* texture) {
    DrawList& l = Begin();
    float y = 0;
    for (float scale : {0.5f, 0.25f, 0.3f, 0.125f, 0.0625f, 0.1f}) {
      l.DrawQuads({texture}, Quad({0, y, 264 * scale, 132 * scale}));
      y += std::ceil(132 * scale);
    }
    return Frame();
  };
  Image ready = picture;
  Texture::Prepared how = Texture::Prepare(ready);
  auto prepared = Texture::Create(std::move(ready), {}, "prepared", std::move(how));
  const Image drawn = draw(ahead.Get());
  EXPECT_TRUE(ahead->mipLevels().empty()) << "let go once uploaded";
  EXPECT_EQ(drawn.pixels, draw(own.Get()).pixels);
  EXPECT_EQ(drawn.pixels, draw(prepared.Get()).pixels);
  int opaque = 0, clear = 0;
  for (int cy = 0; cy < 33; ++cy)
    for (int cx = 0; cx < 66; ++cx) {
      EXPECT_EQ(prepared->opacity()->Opaque(cx, cy), own->opacity()->Opaque(cx, cy)) << cx << "," << cy;
      EXPECT_EQ(prepared->opacity()->Clear(cx, cy), own->opacity()->Clear(cx, cy)) << cx << "," << cy;
      opaque += own->opacity()->Opaque(cx, cy);
      clear += own->opacity()->Clear(cx, cy);
    }
  EXPECT_EQ(opaque, 25 * 12);
  EXPECT_EQ(clear, 16 * 8);
  const uint8_t rose[4 * 4] = {255, 80, 80, 128, 255, 80, 80, 128, 255, 80, 80, 128, 255, 80, 80, 128};
  for (Texture* t : {own.Get(), prepared.Get()}) t->Write(10, 10, 4, 1, rose, 16);
  EXPECT_EQ(draw(own.Get()).pixels, draw(prepared.Get()).pixels) << "a write after upload";

  EXPECT_TRUE(Texture::MakeMipLevels(Image(558, 4)).empty()) << "279 is odd";
  EXPECT_FALSE(Texture::MakeMipLevels(Image(554, 4)).empty()) << "277 is odd but matches";
}

// Drawn small, each picture samples the level its size calls for, also when
// one draw holds pictures of several sizes and some are turned.
TEST_F(Pixels, PicturesDrawnSmallSampleTheirNearestLevel) {
  const Color levels[] = {red, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}};
  std::vector<uint8_t> below;
  for (int level = 1, size = 32; size >= 1; ++level, size /= 2) {
    const Image solid(size, size, levels[level]);
    below.insert(below.end(), solid.pixels.begin(), solid.pixels.end());
  }
  auto picture = Texture::Create(Image(64, 64, levels[0]), {}, "levels", below);
  struct Case {
    Vec2 centre;  // world units, a fifth of a pixel each
    float size, angle;
    int level;
  };
  const Case cases[] = {
      {{180, 180}, 355, 0, 0},                             // 0.9 texels a pixel
      {{470, 70}, 145, 0, 1},                              // 2.2
      {{640, 40}, 80, 0, 2},                               // 4
      {{750, 600}, 145, 0.5f, 1}, {{615, 215}, 30, 0, 3},  // 10.7
  };
  auto& l = h.Begin();
  l.BeginPass(nullptr, OrthoCamera::Screen(1000, 1000).ViewProjection(), black);
  std::vector<Vertex> quads;
  for (const auto& c : cases)
    for (Vertex v : Quad({-c.size / 2, -c.size / 2, c.size, c.size})) {
      const Vec2 p = v.position;
      v.position = c.centre + Vec2(p.x * std::cos(c.angle) - p.y * std::sin(c.angle),
                                   p.x * std::sin(c.angle) + p.y * std::cos(c.angle));
      quads.push_back(v);
    }
  l.DrawQuads({picture.Get()}, quads);
  Image img = Frame();
  for (const auto& c : cases)
    EXPECT_THAT(At(img, int(c.centre.x / 5), int(c.centre.y / 5)), Near(levels[c.level], 0.01f)) << c.size;
}

// A window's device frees the pixels of a texture that lets it once they are
// up; the texture still draws, and a later write still reaches the screen.
// The pictures are taller than one upload band, half transparent below.
TEST_F(Pixels, AWindowsDeviceFreesUploadedPixelsAndStillDrawsThem) {
  std::string error;
  auto device = CreateGlesDevice({.offscreen = true, .dropPixelsAfterUpload = true}, &error);
  ASSERT_TRUE(device) << error;
  Renderer renderer(*device);
  constexpr int kSide = 512;  // four bands
  Image picture(kSide, kSide, red);
  for (int y = kSide / 2; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) picture.Row(y)[x * 4 + 3] = 128;
  auto kept = Texture::Create(picture, {.mipmaps = false, .nearest = true});
  auto freed = Texture::Create(picture, {.mipmaps = false, .nearest = true, .keepPixels = false});
  auto draw = [&](Texture* texture) {
    auto& s = h.window->screen();
    auto& l = renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
    l.BeginPass(nullptr, OrthoCamera::Screen(kSize, kSize).ViewProjection(), Color(0, 0, 0, 1));
    l.DrawQuads({texture}, Quad(all));
    renderer.EndFrame();
    auto img = renderer.ReadPixels(nullptr, &error);
    EXPECT_TRUE(img) << error;
    return img ? *img : Image();
  };
  for (Texture* texture : {kept.Get(), freed.Get()}) {
    Image img = draw(texture);
    EXPECT_THAT(At(img, 100, 190), Near(red, 0.01f)) << texture->options().keepPixels;
    EXPECT_THAT(At(img, 100, 10), Near(Color(0.5f, 0, 0, 1), 0.01f)) << "blended by its alpha, premultiplied";
  }
  EXPECT_EQ(kept->pixels().size(), size_t(kSide) * kSide * 4);
  EXPECT_TRUE(freed->pixels().empty());

  const uint8_t green[4 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  for (int y = 0; y < 8; ++y) freed->Write(kSide / 2 - 2, y, 4, 1, green, 16);  // the top rows, in the middle
  freed->Write(0, kSide - 8, 4, 8, green, 0);                                   // and a bottom corner
  Image img = draw(freed.Get());
  EXPECT_THAT(At(img, 100, 198), Near(Color(0, 1, 0, 1), 0.01f));
  EXPECT_THAT(At(img, 0, 1), Near(Color(0, 1, 0, 1), 0.01f));
  EXPECT_THAT(At(img, 50, 198), Near(red, 0.01f)) << "the rest of the row is as it was";
  EXPECT_THAT(At(img, 100, 10), Near(Color(0.5f, 0, 0, 1), 0.01f));
  EXPECT_TRUE(freed->pixels().empty()) << "the writes went up on their own";
  EXPECT_TRUE(freed->patches().empty());
}

// A device that keeps its screen and redraws what changed shows, frame after
// frame, what one drawing every frame whole shows: quads that move, change
// colour, swap places in the order without moving, leave, come under a clip
// or a stencil mask that moves, and a picture written between frames.
TEST_F(Pixels, ARedrawOfWhatChangedShowsTheWholeFrame) {
  std::string error;
  auto whole = CreateGlesDevice({.offscreen = true}, &error);
  auto kept = CreateGlesDevice({.offscreen = true, .redrawChanges = true}, &error);
  ASSERT_TRUE(whole && kept) << error;
  Renderer wholeRenderer(*whole), keptRenderer(*kept);
  Image board(8, 8, Color(0.2f, 0.6f, 0.3f, 1));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; x += 2) board.Row(y)[x * 4] = 250;
  auto background = Texture::Create(board, {.mipmaps = false, .nearest = true});
  auto tile = Texture::Create(Image(4, 4, red), {.mipmaps = false, .nearest = true});
  const uint8_t blue[4 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  const Color half{1, 1, 0, 0.5f}, cyan{0, 1, 1, 0.6f};
  auto frame = [&](Renderer& renderer, int n) {
    auto& s = h.window->screen();
    auto& l = renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
    l.BeginPass(nullptr, OrthoCamera::Screen(kSize, kSize).ViewProjection(), Color(0, 0, 0, 1));
    l.DrawQuads({background.Get()}, Quad(all));
    l.DrawQuads({tile.Get()}, Quad({20 + 7.5f * float(n), 30, 40, 40}));  // moves
    if (n < 3) l.DrawQuads({}, Quad({150, 20, 30, 30}, white));           // leaves
    l.DrawQuads({}, Quad({100, 100, 40, 40}, n % 2 ? half : cyan));       // changes colour
    // Two overlapping translucent quads that swap order every other frame.
    const auto a = Quad({20, 120, 50, 50}, half), b = Quad({45, 140, 50, 50}, cyan);
    l.DrawQuads({}, n / 2 % 2 ? b : a);
    l.DrawQuads({}, n / 2 % 2 ? a : b);
    l.PushClip({0, 0, 100 + 10 * float(n), 200});
    l.DrawQuads({nullptr, {}, BlendMode::Additive}, Quad({90, 60, 60, 20}, Color(0, 0, 1, 0.5f)));
    l.PopClip();
    l.PushStencilMaskQuads(nullptr, Quad({150 - 5 * float(n), 150, 30, 30}));
    l.DrawQuads({}, Quad({120, 140, 60, 50}, Color(1, 0, 1, 1)));
    l.PopStencilMask();
    renderer.EndFrame();
    auto img = renderer.ReadPixels(nullptr, &error);
    EXPECT_TRUE(img) << error;
    return img ? *img : Image();
  };
  for (int n = 0; n < 6; ++n) {
    if (n == 4) tile->Write(0, 0, 4, 1, blue, 16);
    const Image want = frame(wholeRenderer, n), got = frame(keptRenderer, n);
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    EXPECT_TRUE(got.pixels == want.pixels) << "frame " << n;
  }
}

// What is compared: an unchanged frame redraws nothing, one quad moved
// redraws the rows where it was and is (the background below it is cut
// anew along them), a new camera all of it.
TEST(ScreenDamage, NarrowsToWhatChanged) {
  const RenderSurface surface{kSize, kSize, {0, 0, kSize, kSize}};
  const Rect all{0, 0, float(kSize), float(kSize)};
  ScreenDamage damage;
  HiddenQuads cut;
  DrawList list;
  auto compare = [&](float x, float zoom) {
    list.Reset(surface, {float(kSize), float(kSize)});
    list.BeginPass(nullptr, OrthoCamera::Screen(kSize * zoom, kSize * zoom).ViewProjection(), Color(0, 0, 0, 1));
    list.DrawQuads({}, Quad(all, Color(0, 0, 1, 1)));
    list.DrawQuads({}, Quad({x, 100, 20, 20}, Color(1, 0, 0, 1)));
    HiddenQuads::Pass how{list.passes()[0].viewProjection, surface.viewport};
    cut.Cut(list, std::span(&how, 1));
    damage.Compare(list, cut, std::span(&how, 1));
  };
  compare(10, 1);
  EXPECT_TRUE(damage.whole()) << "the first frame";
  compare(10, 1);
  EXPECT_FALSE(damage.whole());
  EXPECT_TRUE(damage.rects().empty());
  compare(30, 1);
  ASSERT_FALSE(damage.whole());
  int area = 0, y0 = kSize, y1 = 0;
  for (const IntRect& r : damage.rects()) {
    area += r.width * r.height;
    y0 = std::min(y0, r.y), y1 = std::max(y1, r.y + r.height);
  }
  EXPECT_LE(y0, 100);
  EXPECT_GE(y1, 120);
  EXPECT_GE(y0, 80);
  EXPECT_LE(y1, 144);
  EXPECT_GE(area, 40 * 20);
  compare(30, 2);
  EXPECT_TRUE(damage.whole());
}

TEST_F(Pixels, TransitionAndBlurMaterials) {
  Image ramp(256, 1, white);
  for (int x = 0; x < 256; ++x) ramp.Row(0)[x * 4] = uint8_t(x);
  auto map = Texture::Create(std::move(ramp), {.mipmaps = false});
  Image stripe(8, 1, black);
  stripe.Row(0)[4 * 4 + 0] = stripe.Row(0)[4 * 4 + 1] = stripe.Row(0)[4 * 4 + 2] = 255;
  auto line = Texture::Create(std::move(stripe), {.mipmaps = false, .nearest = true});
  auto& l = Begin();
  l.DrawQuads({nullptr, Material::Iris(0.3f, 1.0f)}, Quad({0, 100, 100, 100}, white));
  l.DrawQuads({nullptr, Material::Dissolve(0.5f, map, 0.01f)}, Quad({100, 100, 100, 100}, white));
  l.DrawQuads({line.Get()}, Quad({0, 0, 80, 50}));
  l.DrawQuads({line.Get(), Material::MotionBlur({0.5f, 0})}, Quad({100, 0, 80, 50}));
  Image img = Frame();
  EXPECT_THAT(At(img, 50, 150), Near(black, 0.01f));   // the iris is open in the middle
  EXPECT_THAT(At(img, 3, 197), Near(white, 0.01f));    // and covers the corners
  EXPECT_THAT(At(img, 120, 150), Near(black, 0.01f));  // dissolved where the map is below the progress
  EXPECT_THAT(At(img, 180, 150), Near(white, 0.01f));
  EXPECT_THAT(At(img, 20, 25), Near(black, 0.01f));  // sharp stripe: nothing beside it
  EXPECT_GT(At(img, 120, 25).r, 0.05f);              // smeared sideways
  EXPECT_LT(At(img, 140, 25).r, 0.5f);
}

TEST_F(Pixels, ABlurStaysInsideItsSpritesFrame) {
  // Two frames side by side, black and white, as an atlas packs them.
  Image pair(16, 1, black);
  for (int x = 8; x < 16; ++x) pair.Row(0)[x * 4] = pair.Row(0)[x * 4 + 1] = pair.Row(0)[x * 4 + 2] = 255;
  auto atlas = Texture::Create(std::move(pair), {.mipmaps = false, .nearest = true});
  auto& l = Begin();
  const Vec4 frame{0, 0, 0.5f - 0.5f / 16, 1};
  l.DrawQuads({atlas.Get(), Material::MotionBlur({0.25f, 0})}, Quad({0, 0, 80, 50}, white, {0, 0}, {0.5f, 1}));
  l.DrawQuads({atlas.Get(), Material::MotionBlur({0.25f, 0}, frame)}, Quad({100, 0, 80, 50}, white, {0, 0}, {0.5f, 1}));
  Image img = Frame();
  EXPECT_GT(At(img, 78, 25).r, 0.1f) << "unclipped, the white neighbour bleeds in";
  EXPECT_THAT(At(img, 178, 25), Near(black, 0.01f)) << "clipped to the frame, none does";
}

TEST_F(Pixels, ASeparableBlurSoftensAnEdgeAcrossItsDirectionOnly) {
  // White on the left half of a target, black on the right.
  auto sharp = RenderTarget::Create(64, 64), across = RenderTarget::Create(64, 64),
       along = RenderTarget::Create(64, 64);
  auto wide = RenderTarget::Create(64, 64);
  auto& l = h.Begin();
  l.BeginPass(sharp.Get(), OrthoCamera::Screen(64, 64).ViewProjection(), black);
  l.DrawQuads({}, Quad({0, 0, 32, 64}, white));
  auto material = Material::FromShader("Hidden/SeparableGaussianBlur");
  ASSERT_TRUE(material);
  ASSERT_TRUE(material->SetFloat("_BlurSize", 1));
  ASSERT_TRUE(material->SetVector("_Direction", {1, 0, 0, 0}));
  EXPECT_FALSE(material->SetFloat("_Missing", 1));
  l.Blit(*sharp, across.Get(), *material);
  material->SetVector("_Direction", {0, 1, 0, 0});
  l.Blit(*sharp, along.Get(), *material);
  material->SetVector("_Direction", {1, 0, 0, 0});
  material->SetFloat("_BlurSize", 3);
  l.Blit(*sharp, wide.Get(), *material);
  l.BeginPass(nullptr, OrthoCamera::Screen(kSize, kSize).ViewProjection(), black);
  l.DrawQuads({sharp->texture()}, Quad({0, 100, 100, 100}));
  l.DrawQuads({across->texture()}, Quad({100, 100, 100, 100}));
  l.DrawQuads({along->texture()}, Quad({0, 0, 100, 100}));
  l.DrawQuads({wide->texture()}, Quad({100, 0, 100, 100}));
  h.renderer.EndFrame();
  auto row = [&](RenderTarget* t) {
    auto img = h.renderer.ReadPixels(t);
    EXPECT_TRUE(img);
    std::vector<float> r;
    for (int x = 0; img && x < 64; ++x) r.push_back(img->ColorAt(x, 32).r);
    return r;
  };
  const auto s = row(sharp.Get()), a = row(across.Get()), v = row(along.Get()), w = row(wide.Get());
  EXPECT_FLOAT_EQ(s[31], 1);
  EXPECT_FLOAT_EQ(s[32], 0);
  // Nine taps one texel apart: the last white column keeps the weights of
  // the centre and the four to its left, about 0.61; the first black one the rest.
  EXPECT_NEAR(a[31], 0.61f, 0.02f);
  EXPECT_NEAR(a[32], 0.39f, 0.02f);
  EXPECT_NEAR(a[20], 1, 0.01f) << "far from the edge nothing changes";
  EXPECT_NEAR(a[44], 0, 0.01f);
  EXPECT_NEAR(v[31], 1, 0.01f) << "a vertical pass leaves a vertical edge sharp";
  EXPECT_NEAR(v[32], 0, 0.01f);
  // Taps three texels apart reach nine columns past the edge.
  EXPECT_GT(w[40], 0.02f);
  EXPECT_LT(w[28], 0.98f);
  auto screen = h.renderer.ReadPixels();
  ASSERT_TRUE(screen);
  screen->SavePng("separable-blur.png");
}

TEST(Image, PngRoundTripAndBadBytes) {
  Image img(3, 2, Color(0.2f, 0.4f, 0.6f, 0.8f));
  img.Row(1)[0] = 255;
  auto png = img.EncodePng();
  ASSERT_FALSE(png.empty());
  auto back = Image::Decode(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->pixels, img.pixels);

  std::string error;
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(Image::Decode(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Texture::Load("/nonexistent/picture.png", &error));
  EXPECT_NE(error.find("/nonexistent/picture.png"), std::string::npos);
}

}  // namespace
}  // namespace Kivra
