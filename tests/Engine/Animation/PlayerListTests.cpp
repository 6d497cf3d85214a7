#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "Engine/Animation/AnimationSystem.h"

using namespace Kivra;

namespace {
std::vector<std::string> g_calls;

// A player that joins while enabled and may take another out as it runs.
class Recorder : public Component, public Animated {
  KIVRA_COMPONENT(Recorder, Component)
 public:
  Recorder* removeOnRun = nullptr;
  void OnEnable() override { AnimationSystem::Get().Add(this, this); }
  void OnDisable() override { AnimationSystem::Get().Remove(this); }
  void AnimationUpdate(float, float) override {
    g_calls.push_back(name());
    if (removeOnRun) removeOnRun->SetEnabled(false);
  }
};
KIVRA_REGISTER_COMPONENT(Recorder)
}  // namespace

TEST_F(AnimationTest, PlayersRunInOrderOfJoiningAcrossManyLeaves) {
  g_calls.clear();
  auto root = Node::Create("root");
  std::vector<Recorder*> players;
  for (int i = 0; i < 8; ++i)
    players.push_back(Node::Create("p" + std::to_string(i), root.Get())->AddComponent<Recorder>());
  // More than half leave between frames, one comes back: it runs last.
  for (int i : {1, 2, 4, 5, 6}) players[i]->SetEnabled(false);
  players[2]->SetEnabled(true);
  EXPECT_EQ(AnimationSystem::Get().Count(), 4u);
  // A player taken out during the pass is not called in it.
  players[0]->removeOnRun = players[3];
  Frames();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p0", "p7", "p2"}));
  g_calls.clear();
  players[0]->removeOnRun = nullptr;
  for (Recorder* p : players) p->SetEnabled(true);
  EXPECT_EQ(AnimationSystem::Get().Count(), 8u);
  Frames();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p0", "p7", "p2", "p1", "p3", "p4", "p5", "p6"}));
  root->DestroyImmediate();
  EXPECT_EQ(AnimationSystem::Get().Count(), 0u);
}
