#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/Node.h"
#include "support/SteppedEngine.h"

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

using AnimationTest = Kivra::Testing::SteppedEngineTest;
