#pragma once
// Turns input into calls on handlers. One touch is tracked (touch 0; the
// mouse while pressed): the topmost graphic under it is hit, also when fully
// transparent; down, up and click go to the nearest handler up the tree; up
// goes to the object that took the press, and a click follows only when the
// release lands on that same object. Moving past the drag threshold starts a
// drag, which ends the chance of a click on another object.
//
// The platform and the automation server call the Inject functions; the input
// is handled in the frame's input phase.
#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Events/EventHandlers.h"
#include "Engine/UI/Events/InputQueue.h"

namespace Kivra {

struct PlatformEvent;

class EventSystem final : public Component {
  KIVRA_COMPONENT(EventSystem, Component, pixelDragThreshold)
 public:
  int pixelDragThreshold = 10;

  // The enabled event system, or null: without one the UI takes no input.
  static EventSystem* current();

  // Input entry points; positions are screen pixels of the 1080-wide screen.
  static void InjectPointer(PointerPhase phase, Vec2 position);
  static void InjectWheel(Vec2 position, Vec2 delta);
  static void InjectText(std::string utf8);
  static void InjectKey(EditKey key);
  // A platform event of any of those kinds; others are ignored.
  static void Inject(const PlatformEvent& event);

  Node* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(Node* node);
  // Whether the touch is over a graphic that takes hits.
  bool IsPointerOverGameObject() const;
  const PointerEventData& pointer() const { return pointer_; }

  // Everything under a screen point, topmost first.
  static void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out);

  void OnEnable() override;
  void OnDisable() override;

  // Runs one queued event now (the input phase does this).
  void Process(const InputEvent& e);

 private:
  void Down(Vec2 pos);
  void Move(Vec2 pos);
  void Up(Vec2 pos);
  void Wheel(Vec2 pos, Vec2 delta);
  void EnterExit(Node* hit);
  RaycastResult Hit(Vec2 pos);

  PointerEventData pointer_;
  Ref<Node> selected_;
};

// Calls the handlers of one interface on one object, or on the nearest object
// up the tree that has one. Each call is guarded: a throwing handler is logged
// and the others still run; a handler may destroy anything, its own object too.
namespace ExecuteEvents {
template <class H>
bool Has(const Node* node);
template <class H>
Node* GetEventHandler(Node* start);
template <class H>
bool Execute(Node* target, void (H::*method)(PointerEventData&), PointerEventData& data);
template <class H>
Node* ExecuteHierarchy(Node* start, void (H::*method)(PointerEventData&), PointerEventData& data);
}  // namespace ExecuteEvents

}  // namespace Kivra

#include "Engine/Scene/Node.h"

namespace Kivra::ExecuteEvents {

namespace detail {
void Report(const Component& c);
}

template <class H>
bool Has(const Node* node) {
  if (!node || !node->IsAlive() || !node->activeInHierarchy()) return false;
  for (auto& c : node->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.Get())) return true;
  return false;
}

template <class H>
Node* GetEventHandler(Node* start) {
  for (Node* n = start; n; n = n->parent())
    if (Has<H>(n)) return n;
  return nullptr;
}

template <class H>
bool Execute(Node* target, void (H::*method)(PointerEventData&), PointerEventData& data) {
  if (!target || !target->IsAlive()) return false;
  Own<Node> keep(target);
  auto components = target->components();
  bool any = false;
  for (auto& c : components) {
    if (!c->isActiveAndEnabled()) continue;
    auto* h = dynamic_cast<H*>(c.Get());
    if (!h) continue;
    any = true;
    try {
      (h->*method)(data);
    } catch (...) {
      detail::Report(*c);
    }
  }
  return any;
}

template <class H>
Node* ExecuteHierarchy(Node* start, void (H::*method)(PointerEventData&), PointerEventData& data) {
  Node* handler = GetEventHandler<H>(start);
  if (handler) Execute<H>(handler, method, data);
  return handler;
}

}  // namespace Kivra::ExecuteEvents
