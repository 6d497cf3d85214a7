#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"

// An engine stepped at 60 frames a second, with the log's errors collected.
struct TweenTest : ::testing::Test {
  Kivra::Engine engine;
  std::vector<std::string> errors;
  int hook = 0;
  TweenTest() {
    Kivra::Log::SetEcho(false);
    hook = Kivra::Log::AddHook([this](Kivra::LogLevel level, std::string_view m) {
      if (level >= Kivra::LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~TweenTest() override {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // Steps until `seconds` of game time have passed since now.
  void Run(double seconds) {
    const double until = engine.clock.timeExact() + seconds - 1e-6;
    while (engine.clock.timeExact() < until) Frames();
  }
};

// A float property with a setter that counts its writes.
struct Prop {
  float value = 0;
  int writes = 0;
  std::function<float()> Get() {
    return [this] { return value; };
  }
  std::function<void(float)> Set() {
    return [this](float v) {
      value = v;
      ++writes;
    };
  }
};
