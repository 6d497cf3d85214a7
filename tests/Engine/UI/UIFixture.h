#pragma once
// A running engine with a screen-sized root canvas, and shorthands to build
// UI trees in code (games build them from templates).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"
#include "support/SteppedEngine.h"

namespace Kivra::Testing {

struct UIFixture : SteppedEngineTest {
  UISystem& ui = UISystem::Get();
  Own<Node> root;
  Canvas* canvas = nullptr;

  UIFixture() {
    root = Node::Create("Canvas");
    canvas = root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    root->AddComponent<GraphicRaycaster>();
  }
  void TearDown() override { EXPECT_TRUE(errors.empty()) << errors.front(); }

  // A node with a rectangle: anchored at the centre, of this size, at this spot.
  static Own<Node> Box(const char* name, Node* parent, Vec2 size = {100, 100}, Vec2 pos = {0, 0}) {
    auto n = Node::Create(name, parent);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return n;
  }
  static Own<Node> Fill(const char* name, Node* parent) {
    auto n = Node::Create(name, parent);
    n->AddComponent<RectTransform>()->Stretch();
    return n;
  }
};

// The same with an event system, and a finger that taps and drags at points
// given from the canvas's centre.
struct PointerFixture : UIFixture {
  Own<Node> events;
  PointerFixture() {
    events = Node::Create("EventSystem");
    events->AddComponent<EventSystem>();
  }
  Own<Node> Quad(const char* name, Node* parent, Vec2 size = {200, 100}, Vec2 pos = {0, 0}) {
    auto n = Box(name, parent, size, pos);
    n->AddComponent<UIImage>();
    return n;
  }
  // Screen point of a canvas-centre offset.
  static Vec2 At(Vec2 offset) { return Vec2(540, 960) + offset; }
  void Tap(Vec2 p) {
    EventSystem::InjectPointer(PointerPhase::Down, p);
    EventSystem::InjectPointer(PointerPhase::Up, p);
    Frames(1);
  }
  void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
    EventSystem::InjectPointer(PointerPhase::Down, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      EventSystem::InjectPointer(PointerPhase::Move, from + (to - from) * (float(i) / float(steps)));
      Frames(1);
    }
    if (release) {
      EventSystem::InjectPointer(PointerPhase::Up, to);
      Frames(1);
    }
  }
};

inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float eps = 1e-3f) {
  if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

}  // namespace Kivra::Testing
