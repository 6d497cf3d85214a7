#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"

namespace animtest {

// Stands for the UI's components in clips: a fade, a rectangle, a tint.
class Panel : public Kivra::Component {
  KIVRA_COMPONENT(Panel, Kivra::Component, alpha, anchoredPosition, color, visible, count)
 public:
  float alpha = 1;
  Kivra::Vec2 anchoredPosition{0, 0};
  Kivra::Color color;
  bool visible = true;
  int32_t count = 0;
  std::string label;
  std::vector<std::string> calls;
  bool destroyOnCall = false;

  void ShowProgress() {
    calls.push_back("ShowProgress");
    if (destroyOnCall) node()->DestroyImmediate();
  }
  void Say(std::string text) { calls.push_back("Say " + text); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
};

}  // namespace animtest

struct AnimationTest : ::testing::Test {
  Kivra::Engine engine;
  std::vector<std::string> errors;
  int hook = 0;
  AnimationTest() {
    Kivra::Log::SetEcho(false);
    hook = Kivra::Log::AddHook([this](Kivra::LogLevel level, std::string_view m) {
      if (level >= Kivra::LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~AnimationTest() override {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  void Run(double seconds) {
    const double until = engine.clock.timeExact() + seconds - 1e-6;
    while (engine.clock.timeExact() < until) Frames();
  }
};
