#include "Engine/Animation/AnimationFixture.h"
#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Assets/TextAsset.h"

using namespace Kivra;
using animtest::Panel;

namespace {
// A tile: idles at scale 1, flies up on the trigger and comes back by itself.
constexpr const char* kTile = R"({
  "parameters": {"Fly": "trigger", "Big": "bool", "Speed": {"type": "float", "default": 0}},
  "default": "Idle",
  "states": [
    {"name": "Idle", "clip": "idle", "loop": true},
    {"name": "Fly", "clip": {"curves": [{"path": "Face", "property": "localPosition.y", "keys": [[0, 0, 100, 100], [1, 100, 100, 100]]},
                                        {"property": "Panel.alpha", "keys": [[0, 0.5], [1, 0.5]]}],
                             "events": [{"time": 0.5, "method": "ShowProgress"}]}},
    {"name": "Grow", "clip": {"curves": [{"path": "Face", "property": "localScale.x", "keys": [[0, 2], [1, 2]]}]}, "tag": "big"}
  ],
  "transitions": [
    {"from": "Any", "to": "Fly", "when": [["Fly"]]},
    {"from": "Fly", "to": "Idle", "exitTime": 1, "duration": 0.2},
    {"from": "Idle", "to": "Grow", "when": [["Big", true], ["Speed", ">", 0.5]]}
  ]
})";

struct AnimatorTest : AnimationTest {
  Own<AnimationClip> idle;
  Own<Node> tile;
  Node* face = nullptr;
  Animator* animator = nullptr;
  Panel* panel = nullptr;
  AnimatorTest() {
    std::string error;
    idle = AnimationClip::FromJson(
        R"({"curves": [{"path": "Face", "property": "localScale.x", "keys": [[0, 1], [1, 1]]}], "loop": true})", &error,
        "idle");
    AnimationAssets().clip = [this](std::string_view name) { return name == "idle" ? idle : Own<AnimationClip>(); };
    auto controller = AnimatorController::FromJson(kTile, &error, "tile");
    EXPECT_TRUE(controller) << error;
    tile = Node::Create("tile");
    face = Node::Create("Face", tile.Get()).Get();
    panel = tile->AddComponent<Panel>();
    animator = tile->AddComponent<Animator>();
    animator->controller = controller;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
  }
  ~AnimatorTest() override { AnimationAssets().clip = nullptr; }
};
}  // namespace

KIVRA_CLIP_EVENT(Panel, ShowProgress)

TEST_F(AnimatorTest, TriggerPlaysAStateThatReturnsByExitTime) {
  Frames(5);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
  animator->SetTrigger("Fly");
  Frames();
  auto info = animator->GetCurrentStateInfo();
  EXPECT_TRUE(info.IsName("Fly"));
  EXPECT_FLOAT_EQ(info.length, 1);
  EXPECT_FLOAT_EQ(panel->alpha, 0.5f);
  Run(0.5);
  EXPECT_NEAR(face->localPosition().y, 50, 2);
  EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, 0.5f, 0.02);
  EXPECT_EQ(panel->calls, std::vector<std::string>{"ShowProgress"});
  Run(0.6);
  EXPECT_TRUE(animator->IsInTransition()) << "cross-fading back to Idle";
  Run(0.2);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
  EXPECT_FALSE(animator->GetBool("Big"));
  animator->SetTrigger("Fly");
  animator->ResetTrigger("Fly");
  Frames(2);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "a reset trigger does nothing";
}

TEST_F(AnimatorTest, ConditionsOnBoolsAndFloats) {
  animator->SetBool("Big", true);
  Frames(3);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "Speed is not above 0.5 yet";
  animator->SetFloat("Speed", 1);
  Frames();
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsTag("big"));
  EXPECT_FLOAT_EQ(face->localScale().x, 2);
  animator->SetFloat("Missing", 1);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AnimatorTest, CrossFadeBlendsBothStates) {
  animator->Play("Grow");
  Frames();
  animator->CrossFade("Idle", 0.5f);
  Run(0.25);
  EXPECT_NEAR(face->localScale().x, 1.5f, 0.05) << "halfway between 2 and 1";
  Run(0.3);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(face->localScale().x, 1);
}

TEST_F(AnimatorTest, DisablingFreezesAndEnablingStartsOver) {
  animator->Play("Fly", 0.25f);
  Frames();
  const float y = face->localPosition().y;
  EXPECT_NEAR(y, 25, 2);
  animator->SetEnabled(false);
  Run(0.5);
  EXPECT_FLOAT_EQ(face->localPosition().y, y) << "frozen where it was";
  face->SetLocalPosition({0, 7, 0});
  Frames();
  EXPECT_FLOAT_EQ(face->localPosition().y, 7) << "and no longer written";
  animator->SetEnabled(true);
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "back to the default state";
  animator->SetTrigger("Fly");
  animator->Play("Fly");
  Frames();
  EXPECT_NEAR(face->localPosition().y, 100.0f / 60, 0.5) << "from its start";
}

TEST_F(AnimationTest, ControllerErrorsNameTheProblem) {
  struct Bad {
    const char* json;
    const char* mentions;
  };
  const Bad bad[] = {
      {R"({"states": []})", "states"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
      {R"({"states": [{"name": "A", "clip": "nowhere"}]})", "nowhere"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})", "\"B\""},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})", "condition"},
      {R"({"parameters": {"p": "colour"}, "states": [{"name": "A"}]})", "colour"},
      {R"({"parameters": {"f": "float"}, "states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A", "when": [["f"]]}]})",
       "comparison"},
      {R"({"states": [{"name": "A"}], "default": "Z"})", "Z"},
  };
  for (auto& b : bad) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(b.json, &error, "ctl")) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
  }
}

TEST_F(AnimatorTest, TemplatesNameControllersByAsset) {
  FieldContext ctx;
  ctx.findAsset = [](const std::string& name, const std::type_info&) -> Own<Object> {
    if (name == "tile") return DataAsset::Create("tile", *Json::Parse(kTile));
    if (name == "unbaked") return DataAsset::Create("unbaked", Value::Object());  // the packer's stand-in
    return {};
  };
  Own<AnimatorController> c;
  ASSERT_TRUE(Codec<Own<AnimatorController>>::Read(c, Value("tile"), ctx));
  EXPECT_EQ(c->name, "tile");
  EXPECT_EQ(c->FindState("Grow"), 2);
  ASSERT_TRUE(Codec<Own<AnimatorController>>::Read(c, Value("unbaked"), ctx)) << "a stand-in reads as empty";
  EXPECT_TRUE(c->states.empty());
  EXPECT_FALSE(Codec<Own<AnimatorController>>::Read(c, Value("nowhere"), ctx));
  EXPECT_NE(ctx.errors.back().find("nowhere"), std::string::npos);
  animator->controller = c;  // an empty controller animates nothing, and nothing breaks
  Frames(2);
}
