// UI pinned to the scene: placed where the main camera shows a point, not
// moved again while it stands still, frozen beyond the view's margin.
#include "ComponentFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/WorldUI/WorldUI.h"

namespace UITest {
namespace {

using namespace ZorvFramework;
using Kivra::Vec3;

struct WorldUITest : ComponentTest {
  Kivra::Own<Kivra::Node> camera, target, label;
  WorldUIBindTransform* bind = nullptr;
  void SetUp() override {
    ComponentTest::SetUp();
    camera = Kivra::Node::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0, 0, 10});
    camera->AddComponent<Kivra::Camera>();  // 10 units high, 5.625 wide
    target = Kivra::Node::Create("Chest");
    label = Kivra::Node::Create("Label", mgr->uiRoot()->panelRoot());
    label->AddComponent<Kivra::RectTransform>();
    bind = label->AddComponent<WorldUIBindTransform>();
  }
};

TEST_F(WorldUITest, AStillObjectsLabelIsPlacedOnceAndFollowsItsOffsets) {
  Frames(1);
  EXPECT_EQ(bind->binding(), nullptr) << "nothing until a target is written";
  bind->SetTargetUI(label.Get());
  bind->SetFollowTransform(target.Get());
  Frames(1);
  EXPECT_EQ(label->position(), Vec3(540, 960, 0)) << "the middle of the view";

  label->SetPosition({10, 10, 0});  // moved by someone else
  Frames(2);
  EXPECT_EQ(label->position(), Vec3(10, 10, 0)) << "a still point moves nothing";

  bind->SetUIOffset({0, 50, 0});
  Frames(1);
  EXPECT_EQ(label->position(), Vec3(540, 1010, 0)) << "a new offset places it again";

  target->SetPosition({2.8125f / 2, 0, 0});  // a quarter of the view to the right
  Frames(1);
  EXPECT_NEAR(label->position().x, 810, 1e-3f);
}

TEST_F(WorldUITest, BeyondTheMarginTheLabelStaysWhereItWas) {
  bind->SetTargetUI(label.Get());
  bind->SetFollowTransform(target.Get());
  Frames(1);
  target->SetPosition({5.625f * 0.6f, 0, 0});  // viewport x 1.1: inside the margin
  Frames(1);
  const float inMargin = label->position().x;
  EXPECT_NEAR(inMargin, 1080 * 1.1f, 0.5f);
  target->SetPosition({5.625f * 0.8f, 0, 0});  // viewport x 1.3
  Frames(1);
  EXPECT_EQ(label->position().x, inMargin);
  target->SetPosition({0, 0, 0});
  Frames(1);
  EXPECT_EQ(label->position().x, 540);

  // A fixed point follows the same rules.
  auto* pos = label->AddComponent<WorldUIBindPos>();
  pos->SetTargetUI(label.Get());
  pos->SetFollowPosition({0, -2.5f, 0});
  bind->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(label->position(), Vec3(540, 480, 0));

  camera->Destroy();
  Frames(1);
  pos->SetDirty();
  Frames(1);
  EXPECT_EQ(TakeErrors("no main camera"), 1) << "logged, not thrown";
}

}  // namespace
}  // namespace UITest
