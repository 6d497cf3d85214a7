#pragma once
// One pointer's state as the event system tracks it from press to release,
// handed to every handler it calls.
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "Engine/UI/Events/RaycastResult.h"

namespace Kivra {

class EventSystem;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0, 0};  // screen pixels, origin bottom-left
  Vec2 delta{0, 0};     // since the last event
  Vec2 pressPosition{0, 0};
  Vec2 scrollDelta{0, 0};  // wheel, in pixels (60 a notch): y > 0 is away from the player
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<Node> pointerEnter;     // the object the pointer is over
  Ref<Node> pointerPress;     // the object that handled the press (or will take the click)
  Ref<Node> rawPointerPress;  // the object hit at the press, handler or not
  Ref<Node> pointerDrag;      // the object that handles the drag
  Ref<Node> lastPress;
  std::vector<Ref<Node>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool pressed = false;
  int clickCount = 0;
  float clickTime = 0;  // real seconds
  bool used = false;
  EventSystem* eventSystem = nullptr;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta != Vec2(0, 0); }
};

}  // namespace Kivra
