#pragma once
// A running engine with a screen-sized root canvas, and shorthands to build
// UI trees in code (games build them from templates).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra::Testing {

struct UIFixture : ::testing::Test {
  Engine engine;
  UISystem& ui = UISystem::Get();
  Own<Node> root;
  Canvas* canvas = nullptr;
  std::vector<std::string> errors;
  int logHook = 0;

  UIFixture() {
    Log::SetEcho(false);
    logHook = Log::AddHook([this](LogLevel level, std::string_view m) {
      if (level >= LogLevel::Error) errors.emplace_back(m);
    });
    root = Node::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
  }
  ~UIFixture() override {
    Log::RemoveHook(logHook);
    Log::SetEcho(true);
  }
  void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

  // A node with a rectangle: anchored at the centre, of this size, at this spot.
  static Own<Node> Box(const char* name, Node* parent, Vec2 size = {100, 100}, Vec2 pos = {0, 0}) {
    auto n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return n;
  }
  static Own<Node> Fill(const char* name, Node* parent) {
    auto n = Node::Create(name, parent);
    n->AddComponent<RectTransform>()->Stretch();
    return n;
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
};

inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float eps = 1e-3f) {
  if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

}  // namespace Kivra::Testing
