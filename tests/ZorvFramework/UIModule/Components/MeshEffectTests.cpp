// The mesh effects: what each does to a graphic's triangles, and a fixture of
// them drawn into ui-mesh-effects.png to be looked at.
#include "ComponentFixture.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/BookEffect.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/Gradient.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UIEffectHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UIMeshEffects.h"

namespace UITest {
namespace {

using Kivra::Color;
using Kivra::Vec2;

int Byte(float v) { return int(std::lround(v * 255.0f)); }

TEST_F(ComponentTest, GradientReplacesColoursByHeightAndTruncates) {
  auto n = Kivra::Node::Create("G");
  auto* g = n->AddComponent<ZorvFramework::Gradient>();
  Kivra::VertexHelper vh;
  // Bottom, halfway and top, tinted red: the tint is replaced, not multiplied.
  vh.AddVert({0, -50, 0}, {1, 0, 0, 1}, {});
  vh.AddVert({0, 0, 0}, {1, 0, 0, 1}, {});
  vh.AddVert({0, 50, 0}, {1, 0, 0, 1}, {});
  vh.AddTriangle(0, 1, 2);
  g->ModifyMesh(vh);
  EXPECT_EQ(Byte(vh.vertices[0].color.r), 0);
  EXPECT_EQ(Byte(vh.vertices[0].color.a), 255);
  EXPECT_EQ(Byte(vh.vertices[1].color.r), 127) << "255 x 0.5 truncates";
  EXPECT_EQ(Byte(vh.vertices[1].color.g), 127);
  EXPECT_EQ(Byte(vh.vertices[2].color.b), 255);
  EXPECT_EQ(vh.indices.size(), 3u);

  Kivra::VertexHelper empty;
  g->ModifyMesh(empty);
  EXPECT_TRUE(empty.vertices.empty() && empty.indices.empty());
}

TEST_F(ComponentTest, GradientsDrawOnImagesAndText) {
  auto root = Build("Gradients");
  ASSERT_TRUE(root);
  auto img = Picture("ui-gradients.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  // The white panel runs from white at its top to black at its bottom.
  Kivra::Node* plain = root->Find("Plain");
  const Vec2 c = Centre(plain);
  const Color top = At(*img, c + Vec2(0, 150)), bottom = At(*img, c - Vec2(0, 150));
  EXPECT_GT(top.r, 0.8f);
  EXPECT_LT(bottom.r, 0.3f);
  EXPECT_NEAR(top.r, top.b, 0.05f) << "grey, not tinted";
  // The blue button is drawn green: the colour replaces the sprite's tint.
  const Color button = At(*img, Centre(root->Find("Button")) + Vec2(-200, 0));
  EXPECT_GT(button.g, button.b);
}

TEST_F(ComponentTest, MeshModifyNeedsFourPointsAndKeepsTheCornersTextureCoordinates) {
  auto n = Kivra::Node::Create("M");
  auto* m = n->AddComponent<ZorvFramework::UIMeshModify>();
  m->m_BindPos = {{0, 0, 0}, {10, 90, 0}, {120, 100, 0}};
  Kivra::VertexHelper vh = Quad({-50, -50}, {50, 50});
  m->ModifyMesh(vh);
  EXPECT_EQ(vh.vertices[1].position, Kivra::Vec3(-50, 50, 0)) << "three points leave the mesh alone";

  m->m_BindPos.push_back({100, -10, 0});
  m->ModifyMesh(vh);
  ASSERT_EQ(vh.vertices.size(), 4u);
  EXPECT_EQ(vh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vh.vertices[size_t(i)].position, m->m_BindPos[size_t(i)]);
  EXPECT_EQ(vh.vertices[1].uv, Vec2(0, 1));
  EXPECT_EQ(vh.vertices[3].uv, Vec2(1, 0)) << "the fourth corner is stream entry 4";
}

TEST_F(ComponentTest, MeshGridSplitsTheQuadIntoCellsAndRefusesAnEmptyGrid) {
  auto n = Kivra::Node::Create("T");
  auto* t = n->AddComponent<ZorvFramework::TestMeshEffect>();
  t->m_CountX = 4;
  t->m_CountY = 2;
  Kivra::VertexHelper vh = Quad({0, 0}, {100, 50});
  t->ModifyMesh(vh);
  ASSERT_EQ(vh.vertices.size(), 4u * 2 * 6);
  EXPECT_EQ(vh.indices.size(), vh.vertices.size());
  // The last cell's upper right corner is the quad's, at texture (1, 1).
  const auto& last = vh.vertices[vh.vertices.size() - 4];
  EXPECT_EQ(last.position, Kivra::Vec3(100, 50, 0));
  EXPECT_EQ(last.uv, Vec2(1, 1));
  EXPECT_EQ(vh.vertices[6].position, Kivra::Vec3(25, 0, 0)) << "cells run along x first";

  t->m_CountX = 0;
  Kivra::VertexHelper again = Quad({0, 0}, {100, 50});
  t->ModifyMesh(again);
  EXPECT_TRUE(again.vertices.empty()) << "no division by a count below 1";
}

TEST_F(ComponentTest, SiblingsFadeByTheirOrderAndAPageCornerStaysInReach) {
  auto root = Build("MeshEffects");
  ASSERT_TRUE(root);
  Frames(1);
  const float want[] = {0.2f, 0.2f, 0.4f, 0.6f, 0.8f};
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(root->Find("Row/S" + std::to_string(i))->GetComponent<Kivra::UIImage>()->color.a, want[i], 1e-5f) << i;

  auto* book = root->Find("Book")->GetComponent<ZorvFramework::BookEffect>();
  EXPECT_NEAR(book->sb.y, -280, 0.5f);
  EXPECT_NEAR(book->radius1, 399.5f, 0.5f);
  // A pointer far beyond the binding's bottom: the corner is held on that circle.
  const Kivra::Vec3 c = book->Calc_C_Position({2000, -280, 0});
  EXPECT_NEAR(glm::length(c - book->sb), book->radius1, 0.01f);
  book->UpdateBookRTLToPoint({150, -100, 0});
  EXPECT_EQ(book->Right->node()->parent(), book->ClippingPlane->node());

  // Effects under a UI object sort by its canvas.
  auto fx = Kivra::Node::Create("Fx");
  ZorvFramework::UIEffectHelper::AddUIEffect(root->Find("Row"), fx.Get(), 3);
  EXPECT_EQ(fx->parent(), root->Find("Row"));
  EXPECT_EQ(ZorvFramework::UIEffectHelper::GetLayerOffset(root->Find("Row"), 3),
            Kivra::Canvas::Of(root.Get())->sortingOrder + 3);
  EXPECT_EQ(ZorvFramework::UIEffectHelper::GetLayerOffset(fx.Get(), 3) - 3,
            Kivra::Canvas::Of(root.Get())->sortingOrder);

  auto img = Picture("ui-mesh-effects.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
}

}  // namespace
}  // namespace UITest
