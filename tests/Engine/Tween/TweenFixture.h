#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "support/SteppedEngine.h"

using TweenTest = Kivra::Testing::SteppedEngineTest;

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
