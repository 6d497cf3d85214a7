#pragma once
// The real app, headless, over a tiny game screen that counts what the game
// sees (updates, pauses, resumes, taps), with the packed assets loaded: what
// the host's cards and sheets are tried on.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "Engine/App/TinyScene.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Engine.h"
#include "support/TestApp.h"

namespace HostTest {

class GameProbe final : public Kivra::Component {
  KIVRA_COMPONENT(GameProbe, Kivra::Component)
 public:
  int updates = 0, pauses = 0, resumes = 0;
  void Update() override { ++updates; }
  void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
};

// ctest runs in the build folder, where the packer leaves app/assets.
inline const char* kPackedAssets = "app/assets";
inline bool HavePackedAssets() { return std::filesystem::exists(std::string(kPackedAssets) + "/resources.json"); }

struct Game {
  Kivra::Testing::TinyScene tiny;
  GameProbe* probe = nullptr;

  std::function<void(Kivra::App&)> Start() {
    return [this](Kivra::App&) {
      Kivra::Assets::Get().SetRoot(kPackedAssets);
      tiny.Build();
      probe = Kivra::Node::Create("Probe")->AddComponent<GameProbe>();
    };
  }
};

}  // namespace HostTest
