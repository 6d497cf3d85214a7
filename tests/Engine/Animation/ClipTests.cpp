#include "Engine/Animation/AnimationFixture.h"
#include "Engine/Animation/Clip/ClipPlayer.h"
#include "Engine/Animation/Clip/PropertyPath.h"

using namespace Kivra;
using animtest::Panel;

KIVRA_REGISTER_COMPONENT(Panel)
KIVRA_CLIP_EVENT(Panel, ShowProgress)
KIVRA_CLIP_EVENT(Panel, Say)
KIVRA_CLIP_EVENT(Panel, Count)

namespace {
Own<AnimationClip> Clip(std::string_view json, std::string name = "clip") {
  std::string error;
  auto c = AnimationClip::FromJson(json, &error, std::move(name));
  EXPECT_TRUE(c) << error;
  return c;
}
}  // namespace

TEST_F(AnimationTest, PropertyPathsReachNodesAndComponentFields) {
  auto root = Node::Create("root");
  auto icon = Node::Create("Icon", Node::Create("Content", root.Get()).Get());
  auto* panel = icon->AddComponent<Panel>();
  struct Case {
    const char* path;
    const char* property;
    float value;
    std::function<float()> read;
  };
  const Case cases[] = {
      {"", "localPosition.y", 3, [&] { return root->localPosition().y; }},
      {"Content/Icon", "localScale.x", 2, [&] { return icon->localScale().x; }},
      {"Content/Icon", "localEulerAngles.z", 45, [&] { return icon->localEulerAngles().z; }},
      {"Content/Icon", "Panel.alpha", 0.25f, [&] { return panel->alpha; }},
      {"Content/Icon", "Panel.anchoredPosition.y", -40, [&] { return panel->anchoredPosition.y; }},
      {"Content/Icon", "Panel.color.a", 0.5f, [&] { return panel->color.a; }},
      {"Content/Icon", "Panel.visible", 0, [&] { return panel->visible ? 1.0f : 0.0f; }},
      {"Content/Icon", "Panel.count", 7, [&] { return float(panel->count); }},
      {"Content/Icon", "Panel.enabled", 0, [&] { return panel->enabled() ? 1.0f : 0.0f; }},
      {"Content", "active", 0, [&] { return root->Find("Content")->activeSelf() ? 1.0f : 0.0f; }},
  };
  for (auto& c : cases) {
    PropertyPath p;
    std::string error;
    ASSERT_TRUE(p.Bind(root.Get(), c.path, c.property, &error)) << c.property << ": " << error;
    p.Set(c.value);
    EXPECT_NEAR(c.read(), c.value, 1e-4) << c.property;
    EXPECT_NEAR(p.Get(), c.value, 1e-4) << c.property;
  }
  const char* bad[] = {"Nothing.alpha", "Panel.missing", "Panel.anchoredPosition", "Panel.alpha.x",
                       "Panel.label",   "localScale",    "localPosition.q"};
  for (const char* property : bad) {
    PropertyPath p;
    std::string error;
    EXPECT_FALSE(p.Bind(root.Get(), "Content/Icon", property, &error)) << property;
    EXPECT_FALSE(error.empty()) << property;
  }
  PropertyPath gone;
  ASSERT_TRUE(gone.Bind(root.Get(), "Content/Icon", "Panel.alpha"));
  icon->DestroyImmediate();
  EXPECT_FALSE(gone.IsBound());
  gone.Set(1);  // a dead target takes nothing, and nothing breaks
}

TEST_F(AnimationTest, ClipJsonAndItsErrors) {
  auto clip = Clip(R"({
    "curves": [
      {"path": "Icon", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.5, [2, 3, 1]]]},
      {"property": "Panel.alpha", "keys": [[0, 0], [0.25, 1, 0, 0]]}
    ],
    "events": [{"time": 0.4, "method": "Say", "string": "hi"}, {"time": 0.1, "method": "ShowProgress"}]
  })");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->curves.size(), 4u) << "a vector curve is one per channel";
  EXPECT_EQ(clip->curves[1].property, "localScale.y");
  EXPECT_FLOAT_EQ(clip->length, 0.5f);
  EXPECT_EQ(clip->events.front().method, "ShowProgress") << "kept in time order";

  struct Bad {
    const char* json;
    const char* mentions;
  };
  const Bad bad[] = {
      {R"({"curves": [{"keys": [[0, 1]]}]})", "property"},
      {R"({"curves": [{"property": "a", "keys": []}]})", "no keys"},
      {R"({"curves": [{"property": "p", "keys": [[0, [1, 2]], [1, 3]]}]})", "2 values"},
      {R"({"events": [{"method": "M"}]})", "time"},
      {R"({"events": [{"method": "M", "time": 0, "int": "two"}]})", "event \"M\".int"},
      {R"({"wrap": "Sideways"})", "Sideways"},
      {R"([1, 2])", "object"},
  };
  for (auto& b : bad) {
    std::string error;
    EXPECT_FALSE(AnimationClip::FromJson(b.json, &error, "broken")) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("broken"), std::string::npos) << "names the clip: " << error;
  }
}

TEST_F(AnimationTest, ClipPlayerWrapsAndHolds) {
  struct Case {
    const char* wrap;
    double at;
    float expected;
    bool playing;
  };
  const Case cases[] = {
      {"Once", 0.25, 5, true},     {"Once", 0.75, 10, false},     {"Loop", 1.25, 5, true},
      {"PingPong", 0.75, 5, true}, {"ClampForever", 2, 10, true},
  };
  for (auto& c : cases) {
    auto n = Node::Create("n");
    auto* player = n->AddComponent<ClipPlayer>();
    player->playAutomatically = false;
    player->wrapMode = *EnumParse<WrapMode>(c.wrap);
    player->AddClip(
        Clip(R"({"curves": [{"property": "localPosition.x", "keys": [[0, 0, 20, 20], [0.5, 10, 20, 20]]}]})", "move"));
    ASSERT_TRUE(player->Play("move"));
    Run(c.at);
    EXPECT_NEAR(n->localPosition().x, c.expected, 0.25) << c.wrap << " at " << c.at;
    EXPECT_EQ(player->IsPlaying("move"), c.playing) << c.wrap;
    n->DestroyImmediate();
  }
}

TEST_F(AnimationTest, ClipPlayerSamplesAtAHeldTimeAndPlaysByName) {
  auto n = Node::Create("n");
  auto* player = n->AddComponent<ClipPlayer>();
  player->clip =
      Clip(R"({"curves": [{"property": "localPosition.x", "keys": [[0, 0, 10, 10], [1, 10, 10, 10]]}]})", "glow");
  player->AddClip(Clip(R"({"curves": [{"property": "localPosition.y", "keys": [[0, 5], [1, 5]]}]})", "getTick"));
  EXPECT_FALSE(player->Play("missing"));
  ASSERT_TRUE(player->Play("glow"));
  auto* s = player->state("glow");
  s->SetNormalizedTime(0.3f);
  s->speed = 0;
  Frames(10);
  EXPECT_NEAR(n->localPosition().x, 3, 1e-3) << "held at 30%";
  player->Play("getTick");
  EXPECT_FALSE(player->IsPlaying("glow")) << "one at a time";
  Frames();
  EXPECT_FLOAT_EQ(n->localPosition().y, 5);
}

TEST_F(AnimationTest, ClipEventsCallNamedMethods) {
  auto n = Node::Create("n");
  auto* panel = n->AddComponent<Panel>();
  auto* player = n->AddComponent<ClipPlayer>();
  player->playAutomatically = false;
  player->AddClip(Clip(R"({"length": 0.5, "events": [
      {"time": 0, "method": "Count", "int": 1}, {"time": 0.2, "method": "Say", "string": "hi"},
      {"time": 0.3, "method": "Nobody"}]})",
                       "talk"));
  ClipEvent atEnd;
  atEnd.time = 0.5f;
  atEnd.method = "ShowProgress";
  player->GetClip("talk")->AddEvent(atEnd);  // at the end, added at run time
  player->Play("talk");
  Run(0.6);
  EXPECT_EQ(panel->calls, (std::vector<std::string>{"Count 1", "Say hi", "ShowProgress"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Nobody"), std::string::npos);

  // The receiver destroys its own node from the event: nothing else runs on it.
  panel->calls.clear();
  panel->destroyOnCall = true;
  Ref<Node> weak(n.Get());
  n.Reset();
  player->Play("talk");
  Run(0.6);
  EXPECT_FALSE(weak);
}
