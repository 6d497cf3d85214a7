// The mesh effects: what each does to a graphic's triangles, and a fixture of
// them drawn into ui-mesh-effects.png to be looked at.
#include "ComponentFixture.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/Gradient.h"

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

}  // namespace
}  // namespace UITest
