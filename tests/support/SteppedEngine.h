#pragma once
// An engine stepped at 60 frames a second, with the log's error lines
// collected rather than printed, for fixtures to check or show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace Kivra::Testing {

struct SteppedEngineTest : ::testing::Test {
  Engine engine;
  std::vector<std::string> errors;

  SteppedEngineTest() {
    Log::SetEcho(false);
    logHook_ = Log::AddHook([this](LogLevel level, std::string_view m) {
      if (level >= LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~SteppedEngineTest() override {
    Log::RemoveHook(logHook_);
    Log::SetEcho(true);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // Steps until `seconds` of game time have passed since now.
  void Run(double seconds) {
    const double until = engine.clock.timeExact() + seconds - 1e-6;
    while (engine.clock.timeExact() < until) Frames();
  }

 private:
  int logHook_ = 0;
};

}  // namespace Kivra::Testing
