#include <cmath>

#include "Engine/Render/DrawList.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/LineRenderer.h"
#include "UIFixture.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {

using LineTest = UIFixture;

Rect Bounds(const std::vector<Vertex>& vs) {
  Vec2 lo(1e9f), hi(-1e9f);
  for (auto& v : vs) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

TEST_F(LineTest, AStripKeepsItsWidthThroughACornerAndBlendsToTheEnd) {
  auto n = Box("line", root.Get());
  auto* line = n->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->positions = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
  line->startWidth = line->endWidth = 10;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  std::vector<Vertex> vs;
  std::vector<uint32_t> is;
  line->Build(vs, is);
  ASSERT_EQ(vs.size(), 6u) << "two vertices a point";
  EXPECT_EQ(is.size(), 12u) << "two quads";
  // The corner's outer vertex lies out on the diagonal, so both legs stay 10 wide.
  EXPECT_NEAR(vs[2].position.x, 95, 1e-3);
  EXPECT_NEAR(vs[2].position.y, 5, 1e-3);
  EXPECT_NEAR(vs[3].position.x, 105, 1e-3);
  EXPECT_NEAR(vs[3].position.y, -5, 1e-3);
  EXPECT_EQ(vs.front().color, (Color{1, 0, 0, 1}).ToRgba8());
  EXPECT_EQ(vs.back().color, (Color{0, 0, 1, 1}).ToRgba8());

  // Round caps reach half the width beyond each end.
  line->numCapVertices = 5;
  line->Build(vs, is);
  const Rect b = Bounds(vs);
  EXPECT_NEAR(b.x, -5, 1e-3);
  EXPECT_NEAR(b.yMax(), 105, 1e-3);

  // One point, or the same point twice, draws nothing.
  line->positions = {{3, 3, 0}, {3, 3, 0}};
  line->Build(vs, is);
  EXPECT_TRUE(is.empty());
}

TEST_F(LineTest, DrawsAtItsNodeBetweenCanvasesBySortingOrder) {
  // Wide enough to lie under and over the line.
  auto below = Box("below", root.Get(), {300, 50});
  below->AddComponent<UIImage>();
  auto n = Box("line", root.Get(), {10, 10}, {100, 0});
  auto* line = n->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->positions = {{0, 0, 0}, {0, 40, 0}};
  line->startWidth = line->endWidth = 4;
  line->sortingOrderValue = 5;
  line->material = Material::Grey();  // not to batch with the boxes
  auto top = Box("top", root.Get(), {300, 50});
  auto* topCanvas = top->AddComponent<Canvas>();
  topCanvas->overrideSorting = true;
  topCanvas->sortingOrder = 10;
  top->AddComponent<UIImage>();
  Frames(1);

  const UIDrawList& list = ui.BuildDrawList();
  // The strip joins the graphics' run, in its place by sorting order.
  std::vector<Material::Kind> materials;
  for (auto& c : list.commands) materials.push_back(c.material.kind);
  using M = Material::Kind;
  EXPECT_EQ(materials, (std::vector<M>{M::Default, M::Grey, M::Default})) << "under the top canvas, over the root's";

  DrawList recorded;
  recorded.Reset(RenderSurface{}, {1080, 1920});
  line->Draw(recorded);
  const Rect b = Bounds(recorded.vertices());
  EXPECT_NEAR(b.x + b.width / 2, 640, 0.01) << "at the node, 100 right of the middle";
  EXPECT_NEAR(b.y, 960, 0.01);
  EXPECT_NEAR(b.height, 40, 0.01);
  EXPECT_NEAR(b.width, 4, 0.01);
}
