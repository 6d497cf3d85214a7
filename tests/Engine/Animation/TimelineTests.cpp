/*
 * Plays a timeline of activation, animation and event tracks on a small node tree and reads the
 * results from the nodes and from a panel that records its calls. Activating the node starts the
 * player, and frames move it through the spans to a single stop. Malformed timelines must fail to
 * parse with an error naming the timeline.
 */
#include "Engine/Animation/AnimationFixture.h"
#include "Engine/Animation/Timeline/Timeline.h"

using namespace Kivra;
using animtest::Panel;

// Lets an event track call Say on a Panel by its name.
KIVRA_CLIP_EVENT(Panel, Say)

namespace {
// The first lid clip rises at a steady 100 per second, as its slopes match 50 in 0.5 s. A gap from
// 0.5 to 0.75 follows before the second clip.
constexpr const char* kBox = R"({
  "tracks": [
    {"type": "activation", "target": "Glow", "clips": [{"start": 0.25, "duration": 0.5}]},
    {"type": "animation", "target": "Lid", "clips": [
      {"start": 0, "clip": {"curves": [{"property": "localPosition.y", "keys": [[0, 0, 100, 100], [0.5, 50, 100, 100]]}]}},
      {"start": 0.75, "clip": {"curves": [{"property": "localPosition.y", "keys": [[0, 200], [0.25, 200]]}]}}]},
    {"type": "event", "events": [{"time": 0.5, "method": "Say", "string": "open"}]}
  ]
})";
}  // namespace

TEST_F(AnimationTest, TimelinePlaysOnActivationAndStops) {
  std::string error;
  auto asset = TimelineAsset::FromJson(kBox, &error, "box");
  ASSERT_TRUE(asset) << error;
  // The last clip starts at 0.75 and its last key is at 0.25, which makes 1.
  EXPECT_DOUBLE_EQ(asset->duration, 1);
  auto box = Node::Create("box");
  // Inactive while it is put together, so that the player has its timeline and listener by the
  // time it is first enabled.
  box->SetActive(false);
  auto glow = Node::Create("Glow", box.Get());
  auto lid = Node::Create("Lid", box.Get());
  auto* panel = box->AddComponent<Panel>();
  auto* player = box->AddComponent<TimelinePlayer>();
  player->timeline = asset;
  int stops = 0;
  player->stopped.Add(player, [&] { ++stops; });

  box->SetActive(true);
  EXPECT_TRUE(player->isPlaying());
  Frames();
  EXPECT_FALSE(glow->activeSelf()) << "before its span";
  Run(0.3);
  EXPECT_TRUE(glow->activeSelf());
  EXPECT_NEAR(lid->localPosition().y, 31, 2);
  Run(0.3);
  EXPECT_EQ(panel->calls, std::vector<std::string>{"Say open"});
  EXPECT_FLOAT_EQ(lid->localPosition().y, 50) << "the clip holds its end until the next";
  Run(0.5);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_FLOAT_EQ(lid->localPosition().y, 200);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(stops, 1);

  box->SetActive(false);
  box->SetActive(true);
  Frames();
  EXPECT_TRUE(player->isPlaying()) << "plays again on each activation";
  // One frame at 100 per second from the start of the timeline, not the 200 the lid was left at.
  EXPECT_NEAR(lid->localPosition().y, 100.0f / 60, 1);
}

TEST_F(AnimationTest, TimelineErrors) {
  const char* bad[] = {
      R"({"tracks": [{"type": "sound"}]})",
      R"({"tracks": [{"type": "animation", "clips": [{"start": 0}]}]})",
      R"({"tracks": [{"type": "activation", "clips": [{"start": 0}]}]})",
      R"({"wrap": "Forever"})",
  };
  for (const char* json : bad) {
    std::string error;
    EXPECT_FALSE(TimelineAsset::FromJson(json, &error, "tl")) << json;
    EXPECT_NE(error.find("timeline \"tl\""), std::string::npos) << error;
  }
}
