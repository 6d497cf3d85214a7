/*
 * Checks drawing by building small node trees on a shared fixture, changing them, and comparing
 * what comes out at three depths: painted pixels, the draw list's commands and vertices, and the
 * running counters in the system's stats. Pixel tests build and rasterise a new list at each
 * probe, while counter tests first let the scene settle, take a baseline and then look at
 * differences. The last two walk tests apply seeded random changes and compare the result that
 * carries state between frames with a walk made from nothing. Many steps build on the scene left
 * by the step before, so their order within a test matters.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "DrawListRaster.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/CanvasWalk.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Graphics/Text.h"
#include "UIFixture.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {
// Adds the helpers for coloured quads, software painting and mesh area to the shared fixture, so a
// test can state its scene in a few lines and probe it by canvas position.
struct GraphicsTest : UIFixture {
  // Positions are offsets from the parent's centre in these scenes: a child of the root at {0, 0}
  // covers canvas point (540, 960). A caller may drop the returned handle, as the walk test does
  // with its dots, because the parent keeps the node in the tree.
  Own<Node> Quad(const char* name, Node* parent, Color c, Vec2 size = {100, 100}, Vec2 pos = {0, 0}) {
    auto n = Box(name, parent, size, pos);
    n->AddComponent<UIImage>()->color = c;
    return n;
  }
  // Builds a new list on each call, so a field changed just before shows up without running a
  // frame. The raster is a tenth of the 1080 by 1920 canvas, one pixel to ten units, while probes
  // are still given in canvas units.
  DrawListRaster Paint() {
    DrawListRaster r(108, 192, 0.1f);
    r.Paint(ui.BuildDrawList());
    return r;
  }
  static uint32_t Rgba(Color c) { return c.ToRgba8(); }
  // Area covered by a mesh's triangles.
  static float Area(const VertexHelper& vh) {
    // Sums half the absolute cross product of each triangle, so winding does not matter but
    // overlapping triangles count twice. A 200 by 100 quad gives 10000 + 10000 = 20000; an empty
    // mesh gives 0.
    float a = 0;
    for (size_t i = 0; i + 2 < vh.indices.size(); i += 3) {
      Vec3 p = vh.vertices[vh.indices[i]].position, q = vh.vertices[vh.indices[i + 1]].position,
           s = vh.vertices[vh.indices[i + 2]].position;
      a += std::abs((q.x - p.x) * (s.y - p.y) - (s.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
  }
};
const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kWhite{1, 1, 1};

// Stands in for a particle system drawn among the canvases.
class Sparks final : public Component, public SortedDrawable {
  KIVRA_COMPONENT(Sparks, Component, layer, order)
 public:
  std::string layer = "Default";
  int order = 0;
  int draws = 0;
  const std::string& sortingLayerName() const override { return layer; }
  int sortingOrder() const override { return order; }
  // Counts calls instead of drawing, which lets a test tell the moment of recording from the
  // moment the list is built.
  void Draw(DrawList&) override { ++draws; }
};
KIVRA_REGISTER_COMPONENT(Sparks)
}  // namespace

// Probes the one point (540, 960) throughout and moves canvases above or below each other there,
// so the colour names the topmost canvas after each change.
TEST_F(GraphicsTest, NestedCanvasesDrawBySortingLayerThenOrderThenTree) {
  // Two overlapping panels in tree order; the first holds a nested canvas that
  // overrides sorting, and a dialog-layer canvas comes first in the tree.
  auto dialog = Node::Create("dialog");
  auto* dc = dialog->AddComponent<Canvas>();
  dc->sortingLayerName = "Dialog";
  // Starts 200 left of the centre and is 100 wide, so it covers -250 to -150 and stays clear of
  // the probe until it is moved.
  auto dq = Quad("dq", dialog.Get(), kWhite, {100, 100}, {-200, 0});
  // Panel a spans -300 to 100 and b spans -100 to 300, so both cover the centre. The nested quad
  // sits 100 right of a's centre, which is again the canvas centre.
  auto a = Quad("a", root.Get(), kRed, {400, 400}, {-100, 0});
  auto b = Quad("b", root.Get(), kGreen, {400, 400}, {100, 0});
  auto nested = Quad("nested", a.Get(), kBlue, {100, 100}, {100, 0});
  auto* nc = nested->AddComponent<Canvas>();

  // Not overriding: drawn in its parent's slot, under b.
  EXPECT_EQ(Paint().At(540, 960), Rgba(kGreen));
  nc->overrideSorting = true;  // same order 0, later in tree: above b
  EXPECT_EQ(Paint().At(540, 960), Rgba(kBlue));
  // Order -1 is below the root canvas's 0, so the nested quad goes under both panels, its own
  // parent included, and b shows.
  nc->sortingOrder = -1;
  EXPECT_EQ(Paint().At(540, 960), Rgba(kGreen));
  // The dialog layer wins over any order of the default layer.
  nc->sortingOrder = 1000;
  // Brings the dialog quad over the probe; until now its layer could not have affected the result.
  dq->rectTransform()->SetAnchoredPosition({0, 0});
  EXPECT_EQ(Paint().At(540, 960), Rgba(kWhite));
  // A canvas added at run time takes its slot at once.
  auto late = Quad("late", root.Get(), kRed, {50, 50});
  auto* lc = late->AddComponent<Canvas>();
  lc->overrideSorting = true;
  lc->sortingLayerName = "Toast";
  EXPECT_EQ(Paint().At(540, 960), Rgba(kRed));
  // Hidden layer: not drawn.
  late->SetLayer(kLayerHiddenUI);
  // White rather than green shows that only the late canvas dropped out and the dialog below it is
  // on top again.
  EXPECT_EQ(Paint().At(540, 960), Rgba(kWhite));
}

// Writes the draw order as a string of commands, so both the place of an external drawable and the
// merging of meshes around it can be read from it.
TEST_F(GraphicsTest, SortedDrawablesInterleaveByTheSameKey) {
  auto panel = Quad("panel", root.Get(), kRed);
  auto dialog = Quad("dialog", root.Get(), kGreen);
  auto* dc = dialog->AddComponent<Canvas>();
  dc->overrideSorting = true;
  dc->sortingLayerName = "Dialog";
  dc->sortingOrder = 10;
  auto fx = Node::Create("fx", panel.Get());
  auto* sparks = fx->AddComponent<Sparks>();
  // Gives one letter per command, not per graphic: neighbouring meshes that batch together yield a
  // single 'm', which is why "mx" can stand for two panels and the sparks.
  auto kinds = [&] {
    std::string out;
    for (auto& c : ui.BuildDrawList().commands) out += c.kind == UIDrawCommand::Kind::External ? 'x' : 'm';
    return out;
  };
  EXPECT_EQ(kinds(), "mxm") << "default layer, order 0, after the panel in tree order";
  sparks->layer = "Dialog";
  sparks->order = 11;
  EXPECT_EQ(kinds(), "mx") << "above the dialog; panel and dialog batch together";
  // Order 9 in the dialog layer lies between the panel's default layer and the dialog's order 10,
  // so the sparks part the two meshes again.
  sparks->order = 9;
  EXPECT_EQ(kinds(), "mxm");
  DrawList recorded;
  recorded.Reset(RenderSurface{}, {1080, 1920});
  // Three lists have been built by now, yet the count ends at 1: building only places the
  // drawable, and recording is what calls its Draw.
  ui.lastDrawList().RecordInto(recorded);
  EXPECT_EQ(sparks->draws, 1) << "draws itself when the renderer's list reaches it";
}

// Runs the same cross-shaped scene through a stencil mask, a rectangle mask and a soft mask, with
// just one of them enabled at a time so that each result belongs to one kind.
TEST_F(GraphicsTest, MasksClipChildrenUnlessTheyOverrideSorting) {
  auto view = Quad("view", root.Get(), kWhite, {200, 200});
  // The view covers 440 to 640 by 860 to 1060. This child sticks out to the sides and the next one
  // above and below, so each tests clipping along one axis.
  auto inside = Quad("inside", view.Get(), kRed, {400, 100});
  auto escapee = Quad("escapee", view.Get(), kGreen, {100, 400});
  auto check = [&](const char* what) {
    auto r = Paint();
    EXPECT_EQ(r.At(540, 960), Rgba(kGreen)) << what;
    // Point 690 lies within the wide child, which reaches 740, but beyond the view's edge at 640;
    // without clipping it would be red.
    EXPECT_EQ(r.At(540 + 150, 960), 0u) << what << ": clipped right of the view";
    EXPECT_EQ(r.At(540, 960 + 150), 0u) << what << ": clipped above the view";
  };
  auto* mask = view->AddComponent<Mask>();
  mask->showMaskGraphic = false;
  check("stencil mask");
  // At (450, 870) only the view itself has a picture, as both children pass it by, so an empty
  // pixel can only come from hiding the mask's graphic.
  EXPECT_EQ(Paint().At(540 - 90, 960 - 90), 0u) << "the mask's own picture is hidden";
  mask->SetEnabled(false);
  view->AddComponent<RectMask2D>();
  check("rectangle mask");
  // A nested canvas with its own sorting is no longer masked.
  escapee->AddComponent<Canvas>()->overrideSorting = true;
  EXPECT_EQ(Paint().At(540, 960 + 150), Rgba(kGreen));
  // Goes back to the stencil mask with the escaped canvas still in place, to show that leaving the
  // mask works for both kinds while the red child stays clipped.
  mask->SetEnabled(true);
  view->GetComponent<RectMask2D>()->SetEnabled(false);
  EXPECT_EQ(Paint().At(540, 960 + 150), Rgba(kGreen));
  EXPECT_EQ(Paint().At(540 + 150, 960), 0u);

  // A soft mask hands its picture and its quad to what it covers.
  mask->SetEnabled(false);
  view->AddComponent<SoftMask>();
  const UIDrawList& list = ui.BuildDrawList();
  int softened = 0;
  for (auto& c : list.commands)
    if (c.softMasked) {
      ++softened;
      // Corner 0 is the lower left and corner 2 the upper right, in canvas units: 540 - 100 = 440
      // and 960 + 100 = 1060.
      EXPECT_TRUE(Near(c.softMask.corners[0], {440, 860}));
      EXPECT_TRUE(Near(c.softMask.corners[2], {640, 1060}));
    }
  EXPECT_EQ(softened, 1) << "the row inside; the escaped canvas is not softened";
}

// Shows that batching goes by texture and not by sprite: neighbouring tiles use different sprites,
// but all three are cut from one atlas.
TEST_F(GraphicsTest, SpritesOfOneAtlasShareOneDrawCall) {
  auto atlas = SpriteAtlas::Create(Texture::Blank(1024, 1024, TextureFormat::Rgba8),
                                   {{"a", {0, 0, 136, 128}}, {"b", {136, 0, 136, 128}}, {"c", {272, 0, 136, 128}}});
  std::vector<Sprite> sprites{atlas->Get("a"), atlas->Get("b"), atlas->Get("c")};
  std::vector<Own<Node>> tiles;
  for (int i = 0; i < 450; ++i) {
    // Lays out 15 columns by 30 rows at a pitch equal to the tile size, so tiles touch without
    // overlapping. Tile 200 is column 5, row 13, which puts it at (-120, -120).
    auto n = Box("tile", root.Get(), {60, 60}, {float(i % 15) * 60 - 420, float(i / 15) * 60 - 900});
    n->AddComponent<UIImage>()->sprite = sprites[size_t(i % 3)];
    tiles.push_back(n);
  }
  ui.BuildDrawList();
  EXPECT_EQ(ui.stats.lastBatches, 1u);
  EXPECT_EQ(ui.stats.lastGraphics, 450u);
  // And so they stay in the renderer's list.
  DrawList recorded;
  recorded.Reset(RenderSurface{}, {1080, 1920});
  // Recording must not split the batch either, so the renderer's own list is counted as well as
  // the system's statistics.
  ui.lastDrawList().RecordInto(recorded);
  EXPECT_EQ(recorded.commandCount(), 1u);
  // Another texture in the middle of the tree splits the run in three.
  Sprite other = Sprite::Of(Texture::Blank(8, 8, TextureFormat::Rgba8));
  auto odd = Box("odd", tiles[200].Get());
  odd->AddComponent<UIImage>()->sprite = other;
  ui.BuildDrawList();
  EXPECT_EQ(ui.stats.lastBatches, 3u);
}

// Guards the caches behind a frame: a still scene may draw but not rebuild, and each kind of
// change may cost only its own kind of work.
TEST_F(GraphicsTest, AFrameWithNoChangeRebuildsNothing) {
  auto panel = Quad("panel", root.Get(), kWhite, {600, 400});
  auto label = Box("label", panel.Get(), {500, 100});
  auto* text = label->AddComponent<Text>();
  text->text = "Keep going?";
  // Lets the first meshes, text shaping and layout happen before the baseline is taken; otherwise
  // that initial work would be counted as rebuilding.
  Frames(2);
  // Has to be a copy, since the counters keep running and a reference would always equal the
  // present values.
  const UIStats before = ui.stats;
  Frames(3);
  EXPECT_EQ(ui.stats.meshRebuilds, before.meshRebuilds);
  EXPECT_EQ(ui.stats.textShapes, before.textShapes);
  EXPECT_EQ(ui.stats.layoutRebuilds, before.layoutRebuilds);
  EXPECT_EQ(ui.stats.draws, before.draws + 3);
  // Moving is not rebuilding; recolouring rebuilds one mesh, retyping shapes.
  // Either way the triangles kept on the screen follow.
  const Vec2 at = ui.lastDrawList().vertices[0].position;
  panel->rectTransform()->SetAnchoredPosition({10, 10});
  Frames(1);
  EXPECT_EQ(ui.stats.meshRebuilds, before.meshRebuilds);
  EXPECT_NE(ui.lastDrawList().vertices[0].position, at) << "moved, so placed again";
  panel->GetComponent<UIImage>()->color = kRed;
  Frames(1);
  // Exactly one more: the label on the panel keeps its mesh when only the panel's colour changes.
  EXPECT_EQ(ui.stats.meshRebuilds, before.meshRebuilds + 1);
  EXPECT_EQ(ui.lastDrawList().vertices[0].color, Rgba(kRed));
  text->text = "Five tiles go back";
  Frames(1);
  // Counted from the same baseline, so the 2 is the recoloured panel plus the retyped label.
  EXPECT_EQ(ui.stats.meshRebuilds, before.meshRebuilds + 2);
  EXPECT_GT(ui.stats.textShapes, before.textShapes);
}

// Reads meshes straight from the component without a frame in between, so each field written here
// must take effect at the next mesh() call.
TEST_F(GraphicsTest, ImageKinds) {
  auto n = Box("img", root.Get(), {200, 100});
  auto* img = n->AddComponent<UIImage>();
  img->sprite = SpriteAtlas::Create(Texture::Blank(256, 256, TextureFormat::Rgba8),
                                    {{"frame", {0, 0, 64, 32}, {0.5f, 0.5f}, {8, 8, 8, 8}}})
                    ->Get("frame");
  img->SetNativeSize();
  EXPECT_TRUE(Near(n->rectTransform()->size(), {64, 32}));
  // Stretches the rectangle well beyond the sprite's 64 by 32, so that fixed borders can be told
  // from scaled ones and the area comes to 20000.
  n->rectTransform()->SetSizeDelta({200, 100});

  img->type = UIImage::ImageType::Sliced;
  // Nine patches with four vertices each make 36; dropping the centre patch below leaves 8 * 4 =
  // 32.
  EXPECT_EQ(img->mesh().vertices.size(), 36u);
  // Corners keep their pixel size however large the rectangle.
  EXPECT_FLOAT_EQ(img->mesh().vertices[2].position.x - img->mesh().vertices[0].position.x, 8);
  img->fillCenter = false;
  EXPECT_EQ(img->mesh().vertices.size(), 32u);

  img->type = UIImage::ImageType::Filled;
  // Pairs a fill setting with the part of the rectangle its triangles should cover, whatever their
  // shape or number.
  struct Case {
    UIImage::FillMethod method;
    int origin;
    float amount;
    float share;  // of the rectangle's area
  };
  const Case cases[] = {
      {UIImage::FillMethod::Horizontal, 0, 0.3f, 0.3f},  {UIImage::FillMethod::Vertical, 1, 0.5f, 0.5f},
      {UIImage::FillMethod::Radial360, 0, 0.25f, 0.25f}, {UIImage::FillMethod::Radial360, 2, 0.5f, 0.5f},
      {UIImage::FillMethod::Radial360, 0, 1, 1},         {UIImage::FillMethod::Radial180, 0, 0.5f, 0.5f},
      {UIImage::FillMethod::Radial90, 0, 1, 1},          {UIImage::FillMethod::Radial360, 0, 0, 0},
  };
  for (const Case& k : cases) {
    img->fillMethod = k.method;
    img->fillOrigin = k.origin;
    img->fillAmount = k.amount;
    // Dividing by 200 * 100 turns the area into a share: a horizontal fill of 0.3 covers 6000 of
    // 20000. The full and empty rows test the ends of the range.
    EXPECT_NEAR(Area(img->mesh()) / 20000, k.share, 1e-3) << int(k.method) << " " << k.amount;
  }
  // Radial from the bottom, clockwise: the first quarter is the lower left.
  img->fillMethod = UIImage::FillMethod::Radial360;
  img->fillOrigin = 0;
  img->fillAmount = 0.25f;
  // The rectangle is centred on its pivot, so x = 0 is the middle line; the clockwise quarter
  // stays left of it and the reversed one right. The small tolerance allows for rounding on the
  // line itself.
  for (auto& v : img->mesh().vertices) EXPECT_LE(v.position.x, 1e-3f);
  img->fillClockwise = false;
  for (auto& v : img->mesh().vertices) EXPECT_GE(v.position.x, -1e-3f);
}

// Uses bounds instead of exact sizes for measured text, so the checks don't depend on the precise
// metrics of the font.
TEST_F(GraphicsTest, TextKnowsItsSizeAndShrinksToFit) {
  auto n = Box("label", root.Get(), {400, 100});
  auto* t = n->AddComponent<Text>();
  t->fontSize = 40;
  t->text = "Level 24";
  const float width = t->preferredWidth(), oneLine = t->preferredHeight();
  EXPECT_GT(width, 80);
  // Staying under the box's 400 makes the height measured with it a true single line, the
  // yardstick for the wrapping check.
  EXPECT_LT(width, 400);
  t->text = "Five tiles go back to the board";
  EXPECT_GT(t->preferredHeight(), oneLine * 1.5f) << "wraps at 400 wide";
  // Height 50 cannot take the text wrapped at size 40, so auto sizing has to go below 40 although
  // its maximum is 60.
  n->rectTransform()->SetSizeDelta({400, 50});
  t->enableAutoSizing = true;
  t->fontSizeMin = 10;
  t->fontSizeMax = 60;
  EXPECT_LT(t->fontSizeUsed(), 40);
  EXPECT_GE(t->fontSizeUsed(), 10);
  EXPECT_TRUE(t->layout().fits);
  // Glyph quads know where they came from; colour tags colour and are not drawn.
  t->enableAutoSizing = false;
  t->text = "a<color=#FF0000>b</color>c";
  const TextLayout& tagged = t->layout();
  ASSERT_EQ(tagged.glyphs.size(), 3u);
  EXPECT_EQ(tagged.glyphs[0].sourceByte, 0u);
  EXPECT_EQ(tagged.glyphs[1].color, (Color{1, 0, 0, 1}));
  // Offsets count bytes of the source with its tags: 'a' is 0, the 15-byte opening tag puts 'b' at
  // 16, and the 8-byte closing tag fills 17 to 24, so 'c' is 25.
  EXPECT_EQ(tagged.glyphs[2].sourceByte, 25u);
  EXPECT_FALSE(t->mesh().parts.empty());
  EXPECT_NE(t->mesh().parts[0].texture, nullptr) << "drawn from the glyph atlas";
}

// Keeps one panel through several fades and compares the rebuild count only at the end, so a
// rebuild caused by any of the steps would show.
TEST_F(GraphicsTest, GroupAlphaAndTintApplyAtDrawTimeOnly) {
  auto panel = Quad("panel", root.Get(), kWhite, {200, 200});
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  ui.BuildDrawList();
  const uint64_t rebuilt = ui.stats.meshRebuilds;
  // The top byte of the packed colour is alpha: 0.5 * 255 = 127.5, rounded to 128.
  EXPECT_EQ(ui.lastDrawList().vertices[0].color >> 24, 128u);
  group->alpha = 0;
  ui.BuildDrawList();
  EXPECT_EQ(ui.stats.lastGraphics, 0u) << "invisible: not sent";
  // The group must be opaque again first, or the panel would still be left out and there would be
  // no vertex to look at.
  group->alpha = 1;
  // With a duration of 0 the tint is in force at the next build. It multiplies the image's own
  // white, which gives plain red.
  panel->GetComponent<UIImage>()->CrossFadeColor({1, 0, 0, 1}, 0);
  ui.BuildDrawList();
  EXPECT_EQ(ui.lastDrawList().vertices[0].color, Rgba(kRed));
  EXPECT_EQ(ui.stats.meshRebuilds, rebuilt);
}

// Feeds JSON through the field table of a component's type, the route by which names in text
// become values, and checks both the good values and the error for a missing asset.
TEST_F(GraphicsTest, TemplatesSetFieldsByTheirNames) {
  auto n = Box("ring", root.Get());
  auto* img = n->AddComponent<UIImage>();
  Own<SpriteAsset> ring = SpriteAsset::Create(Sprite::Of(Texture::Blank(4, 4, TextureFormat::Rgba8), "ui/ring"));
  // What a template's reader hands the fields: its asset lookup.
  FieldContext ctx;
  ctx.findAsset = [&](const std::string& name, const std::type_info&) {
    // An empty handle is how the lookup says it found nothing; the reader then turns it into an
    // error that carries the name.
    return name == "ui/ring" ? Own<Object>(ring) : Own<Object>();
  };
  auto read = [&](Component& c, const char* json) {
    // Errors gather in the shared context, so they are cleared first; otherwise one failed read
    // would make the following ones fail too.
    ctx.errors.clear();
    return c.Type().fields->Read(&c, *Json::Parse(json), ctx) && ctx.ok();
  };
  ASSERT_TRUE(read(*img, R"({"sprite": "ui/ring", "imageType": "Filled", "fillMethod": "Radial360",
                            "fillOrigin": 2, "fillAmount": 0.75, "color": "#FF9F1C", "raycastTarget": false,
                            "material": "Grey"})"))
      << ctx.errors.front();
  EXPECT_EQ(img->sprite.texture, ring->sprite().texture);
  EXPECT_EQ(img->type, UIImage::ImageType::Filled);
  EXPECT_FLOAT_EQ(img->fillAmount, 0.75f);
  EXPECT_FALSE(img->raycastTarget);
  EXPECT_EQ(img->material.kind, Material::Kind::Grey);
  EXPECT_FALSE(read(*img, R"({"sprite": "ui/missing"})"));
  EXPECT_NE(ctx.errors.front().find("ui/missing"), std::string::npos) << "names what it could not find";
  // The registered name is what templates use, and it differs from the C++ class name UIImage.
  EXPECT_STREQ(FindComponentType("Image")->name.data(), "Image");

  auto* rt = n->rectTransform();
  ASSERT_TRUE(read(*rt, R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                           "anchoredPosition": [0, -20], "sizeDelta": [-40, 120]})"));
  // Anchors 0 to 1 span the parent's 1080, and the delta of -40 leaves 1040. Vertically both
  // anchors are 1, so the height is the delta itself, 120.
  EXPECT_TRUE(Near(rt->size(), {1040, 120})) << "valid at once";
}

TEST_F(GraphicsTest, ALargeRunDrawsAsAFreshWalkWouldAfterEveryKindOfChange) {
  // Tiles of two atlases over each other, as on a board, and a few large
  // pieces over them; each frame some move, grow, change atlas, come to the
  // front, hide, go or come. The run keeps what it found last frame, so its
  // list must be what a walk with nothing kept makes, and a quiet frame must
  // find nothing afresh.
  auto atlas = [](int w) {
    // The two widths only serve to make two distinct textures; the sprites have the same
    // rectangles in both, but their uvs differ.
    return SpriteAtlas::Create(Texture::Blank(w, 256, TextureFormat::Rgba8),
                               {{"a", {0, 0, 64, 64}}, {"b", {64, 0, 64, 64}}});
  };
  auto frames = atlas(256), faces = atlas(512);
  const Sprite kinds[] = {frames->Get("a"), frames->Get("b"), faces->Get("a"), faces->Get("b")};
  // A fixed seed repeats the same numbers on every run, so a failing frame number can be
  // reproduced.
  std::mt19937 rng(7);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  std::vector<Own<Node>> tiles;
  auto add = [&] {
    // About one tile in ten is 400 wide and the rest are 60 to 119, so a single large piece can
    // lie over many small ones.
    const float size = pick(10) == 0 ? 400 : 60 + float(pick(60));
    auto n = Box("tile", root.Get(), {size, size}, {float(pick(900) - 450), float(pick(1400) - 700)});
    n->AddComponent<UIImage>()->sprite = kinds[pick(4)];
    tiles.push_back(n);
  };
  for (int i = 0; i < 300; ++i) add();
  auto same = [&] {
    // The new walker has no earlier frame to draw on, which makes its list the reference. Both
    // lists are made from the same unchanged scene.
    CanvasWalker fresh(ui);
    fresh.Walk();
    UIDrawList want;
    fresh.Emit(want);
    const UIDrawList& got = ui.BuildDrawList();
    // Comparing sizes first also keeps the loops below within bounds, since they index both lists
    // by the length of one.
    if (got.commands.size() != want.commands.size() || got.indices != want.indices ||
        got.vertices.size() != want.vertices.size())
      return false;
    for (size_t i = 0; i < got.commands.size(); ++i)
      if (got.commands[i].texture != want.commands[i].texture ||
          got.commands[i].firstIndex != want.commands[i].firstIndex ||
          got.commands[i].indexCount != want.commands[i].indexCount)
        return false;
    for (size_t i = 0; i < got.vertices.size(); ++i)
      if (got.vertices[i].position != want.vertices[i].position || got.vertices[i].uv != want.vertices[i].uv)
        return false;
    return true;
  };
  ui.BuildDrawList();
  for (int frame = 0; frame < 60; ++frame) {
    // Makes 1 to 12 changes before each comparison, so several kinds can meet in one frame, even
    // on the same tile.
    for (int k = 0; k < 1 + frame % 12; ++k) {
      Node* t = tiles[size_t(pick(int(tiles.size())))].Get();
      auto* rt = t->rectTransform();
      switch (pick(7)) {
        case 0:
          rt->SetAnchoredPosition(rt->anchoredPosition() + Vec2(float(pick(41) - 20), float(pick(41) - 20)));
          break;
        case 1:
          rt->SetSizeDelta(rt->sizeDelta() + Vec2(float(pick(21) - 10)));
          break;
        case 2:
          t->GetComponent<UIImage>()->sprite = kinds[pick(4)];
          break;
        case 3:
          t->SetAsLastSibling();
          break;
        case 4:
          t->SetSiblingIndex(pick(int(tiles.size())));
          break;
        case 5:
          t->SetActive(!t->activeSelf());
          break;
        default:
          t->DestroyImmediate();
          // Adds one tile for the one destroyed, so the list never runs empty and pick always has
          // a range of at least 1.
          add();
      }
      // The handle outlives the destroyed node, so dead entries must go before the next pick could
      // choose one.
      std::erase_if(tiles, [](const Own<Node>& n) { return !n->IsAlive(); });
    }
    ASSERT_TRUE(same()) << "frame " << frame;
  }
  ui.BuildDrawList();
  const uint64_t found = ui.stats.piecesOrdered;
  // Nothing changed since the build before, so a rise in this counter would mean that depths are
  // being worked out again without cause.
  ui.BuildDrawList();
  EXPECT_EQ(ui.stats.piecesOrdered, found) << "a quiet frame keeps every depth";
}

TEST_F(GraphicsTest, AWalkKeepsUnchangedSubtreesAsAFreshWalkWouldFindThem) {
  // Tiles of a few nodes and a group each on a board that fades and resizes (tiles are
  // anchored to its corner, so they move with it); each frame some tiles
  // move, turn, grow, hide parts, change layer, change parent or order, gain
  // a group or a mask, go or come. A walker that keeps unchanged subtrees
  // must find what one that keeps nothing finds, and a quiet frame must keep
  // every tile.
  auto board = Box("board", root.Get(), {800, 1200});
  auto* fade = board->AddComponent<CanvasGroup>();
  std::mt19937 rng(11);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  std::vector<Own<Node>> tiles;
  auto add = [&] {
    // Each tile is a group holding a frame, the frame holds an icon and sparks, and the icon holds
    // a dot. That gives changes at one level something below them to affect.
    auto t = Box("tile", board.Get(), {80, 80}, {float(pick(700)), float(pick(1100))});
    t->rectTransform()->SetAnchors({0, 0}, {0, 0});
    t->AddComponent<CanvasGroup>();
    auto frame = Quad("frame", t.Get(), kWhite, {80, 80});
    auto icon = Quad("icon", frame.Get(), kRed, {40, 40});
    icon->rectTransform()->SetAnchors({0, 0}, {1, 1});  // follows the frame's size
    Quad("dot", icon.Get(), kBlue, {10, 10});
    Node::Create("sparks", frame.Get())->AddComponent<Sparks>();
    tiles.push_back(t);
  };
  for (int i = 0; i < 40; ++i) add();
  // Lives through all the frames and is told to keep subtrees, whereas the walker it is compared
  // with is made anew each time.
  CanvasWalker kept(ui, true);
  auto same = [&] {
    CanvasWalker fresh(ui);
    kept.Walk();
    fresh.Walk();
    if (kept.ordered.size() != fresh.ordered.size() || kept.clips.size() != fresh.clips.size()) return false;
    for (size_t i = 0; i < kept.ordered.size(); ++i)
      if (!CanvasWalker::Same(*kept.ordered[i], *fresh.ordered[i])) return false;
    return true;
  };
  ASSERT_TRUE(same());
  for (int frame = 0; frame < 80; ++frame) {
    for (int k = 0; k < 1 + frame % 5; ++k) {
      Node* t = tiles[size_t(pick(int(tiles.size())))].Get();
      // Changes aimed at a part hit the tile's first child or, half the time, that child's own
      // first child, so both shallow and deeper edits occur.
      Node* part = t->child(0);
      if (pick(2)) part = part->child(0);
      switch (pick(15)) {
        case 0:
          t->rectTransform()->SetAnchoredPosition(t->rectTransform()->anchoredPosition() + Vec2(5, -3));
          break;
        case 1:
          t->SetLocalEulerAngles({0, 0, float(pick(90))});
          break;
        case 2:
          part->SetLocalScale(Vec3(0.5f + float(pick(4)) * 0.25f));
          break;
        case 3:
          board->rectTransform()->SetSizeDelta(board->rectTransform()->sizeDelta() + Vec2(float(pick(21) - 10)));
          break;
        case 4:
          if (pick(2)) {
            // Steps of a quarter include exactly 0 and 1, so groups also vanish and return. Fading
            // the board reaches tiles that did not change themselves.
            fade->alpha = float(pick(5)) / 4;
          } else {
            auto* own = t->GetComponent<CanvasGroup>();
            own->alpha = float(pick(5)) / 4;
            own->blocksRaycasts = pick(2) == 0;
          }
          break;
        case 5:
          part->SetActive(!part->activeSelf());
          break;
        case 6: {
          auto* img = part->GetComponent<UIImage>();
          img->SetEnabled(!img->enabled());
          break;
        }
        case 7:
          part->SetLayer(part->layer() == kLayerHiddenUI ? kLayerUI : kLayerHiddenUI);
          break;
        case 8:
          // The tile itself stays as it is here, but the icon is anchored to the frame's edges and
          // has to follow.
          t->child(0)->rectTransform()->SetSizeDelta(Vec2(60 + float(pick(40))));
          break;
        case 9:
          // Tiles can end up inside one another's frames, so a kept subtree may gain or lose a
          // whole tile.
          t->SetParent(pick(2) ? board.Get() : tiles[size_t(pick(int(tiles.size())))]->child(0));
          break;
        case 10:
          t->SetSiblingIndex(pick(int(tiles.size())));
          break;
        case 11:
          if (pick(2))
            part->AddComponent<CanvasGroup>()->alpha = 0.5f;
          else
            part->AddComponent<RectMask2D>();
          break;
        case 12:
          part->SetLocalPosition(part->localPosition() + Vec3(2, 0, 0));  // placed, not anchored
          break;
        case 13:
          // Passing true finds the sparks even below a part that an earlier step switched off.
          t->GetComponentInChildren<Sparks>(true)->order = pick(3);
          break;
        default:
          t->DestroyImmediate();
          add();
      }
      // Looks through the whole list, because a destroyed tile may take others nested in it along;
      // the replacement just added keeps the list from being empty.
      std::erase_if(tiles, [](const Own<Node>& n) { return !n->IsAlive(); });
    }
    ASSERT_TRUE(same()) << "frame " << frame;
  }
  const uint64_t before = ui.stats.subtreesKept;
  ASSERT_TRUE(same());
  // Only the difference counts, as the counter has been running all along. The bound is a half and
  // not the full number: 40 tiles need 20 kept.
  EXPECT_GE(ui.stats.subtreesKept - before, tiles.size() / 2) << "a quiet frame keeps the tiles";
  // A group's fields are plain: the walk compares what it read of them.
  tiles[0]->GetComponent<CanvasGroup>()->alpha = 0.3f;
  EXPECT_TRUE(same()) << "a tile's own group faded";
  tiles[1]->GetComponentInChildren<Sparks>(true)->order = 5;
  EXPECT_TRUE(same()) << "a tile's sparks sorted elsewhere";
}
