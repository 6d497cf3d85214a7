/*
 * Queues input from the static Inject functions and later replays it, in order, as calls on
 * component handlers. UISystem::ProcessInput drains the queue into Process, which sends each event
 * to the press, move, release, wheel or text path. The pointer paths share one PointerEventData:
 * Down records who took the press and who would take a drag, Move may turn the press into a drag,
 * and Up settles click or drop and clears the record. Handlers may change the tree or switch this
 * component off during a call, so objects are held or looked up again around the calls.
 */
#include "Engine/UI/Events/EventSystem.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/Events.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(EventSystem)

void ExecuteEvents::detail::Report(const Component& c) {
  // Called inside the catch block of Execute, while the exception is still the current one.
  Log::CurrentException(fmt::format("{} ({}) event handler:", c.Type().name, c.name()));
}

EventSystem* EventSystem::current() {
  auto* ui = UISystem::TryGet();
  return ui ? ui->eventSystem.Get() : nullptr;
}

void EventSystem::OnEnable() {
  UISystem& ui = UISystem::Get();
  // The first enabled system keeps the place; a later one takes it only when the holder is gone or
  // inactive.
  if (!ui.eventSystem || !ui.eventSystem->isActiveAndEnabled()) ui.eventSystem = Ref<EventSystem>(this);
  pointer_.eventSystem = this;
}

void EventSystem::OnDisable() {
  // A system that never held the place must not clear another's.
  if (auto* ui = UISystem::TryGet(); ui && ui->eventSystem == this) ui->eventSystem.Reset();
  // A press in progress ends without a click.
  pointer_ = PointerEventData{};
  // The reset also wiped the back pointer that handlers read.
  pointer_.eventSystem = this;
}

namespace {
void Queue(InputEvent e) { UISystem::Get().input().pending.push_back(std::move(e)); }
}  // namespace

void EventSystem::InjectPointer(PointerPhase phase, Vec2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pointer;
  e.phase = phase;
  e.position = position;
  Queue(std::move(e));
}

void EventSystem::InjectWheel(Vec2 position, Vec2 delta) {
  InputEvent e;
  e.kind = InputEvent::Kind::Wheel;
  e.position = position;
  e.wheel = delta;
  Queue(std::move(e));
}

void EventSystem::InjectText(std::string utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::move(utf8);
  Queue(std::move(e));
}

void EventSystem::InjectKey(EditKey key) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  Queue(std::move(e));
}

void EventSystem::Inject(const PlatformEvent& event) {
  switch (event.type) {
    case PlatformEventType::PointerDown:
      // Other fingers are dropped here, so a second touch can't disturb the tracked press.
      if (event.pointer == 0) InjectPointer(PointerPhase::Down, event.position);
      break;
    case PlatformEventType::PointerMove:
      if (event.pointer == 0) InjectPointer(PointerPhase::Move, event.position);
      break;
    case PlatformEventType::PointerUp:
      if (event.pointer == 0) InjectPointer(PointerPhase::Up, event.position);
      break;
    case PlatformEventType::Wheel:
      InjectWheel(event.position, event.wheel);
      break;
    case PlatformEventType::TextInput:
      InjectText(event.text);
      break;
    case PlatformEventType::Edit:
      InjectKey(event.key);
      break;
    default:
      break;
  }
}

void UISystem::ProcessInput() {
  if (input_->pending.empty()) return;
  // Taken out before dispatch: input that a handler injects lands in the emptied queue and waits
  // for the next call instead of growing the list being walked.
  auto pending = std::move(input_->pending);
  input_->pending.clear();
  for (const InputEvent& e : pending) {
    // A handler may switch the event system off.
    Own<EventSystem> es(eventSystem.Get());
    // Looked up afresh for each event. Once a handler has switched the system off, the rest of
    // this batch is dropped rather than kept for later.
    if (!es || !es->isActiveAndEnabled()) continue;
    es->Process(e);
  }
}

void EventSystem::RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) { UISystem::Get().Raycast(screen, out); }

RaycastResult EventSystem::Hit(Vec2 pos) {
  std::vector<RaycastResult> hits;
  RaycastAll(pos, hits);
  // Nothing hit gives a result without a node, which callers treat as empty space.
  return hits.empty() ? RaycastResult{} : hits.front();
}

bool EventSystem::IsPointerOverGameObject() const {
  return pointer_.pressed && pointer_.pointerCurrentRaycast.IsValid();
}

void EventSystem::Process(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Pointer:
      if (e.phase == PointerPhase::Down) {
        // A down without an up before it: finish the first press.
        if (pointer_.pressed) Up(pointer_.position);
        Down(e.position);
      } else if (e.phase == PointerPhase::Move) {
        // Moves without a press are ignored, so a mouse that merely hovers causes no enter or exit
        // calls.
        if (pointer_.pressed) Move(e.position);
      } else if (pointer_.pressed) {
        Up(e.position);
      }
      break;
    case InputEvent::Kind::Wheel:
      Wheel(e.position, e.wheel);
      break;
    case InputEvent::Kind::Text:
    case InputEvent::Kind::Key:
      // Text and keys go to the selected object alone and don't bubble up; with no selection they
      // are dropped.
      if (Node* s = selected_.Get()) {
        // A copy: a handler may add or remove components.
        const auto components = s->components();
        for (const auto& c : components)
          if (auto* h = dynamic_cast<ITextInputHandler*>(c.Get()); h && c->isActiveAndEnabled()) {
            if (e.kind == InputEvent::Kind::Text)
              h->OnTextInput(e.text);
            else
              h->OnEditKey(e.key);
          }
      }
      break;
  }
}

void EventSystem::SetSelectedGameObject(Node* node) {
  if (selected_.Get() == node) return;
  // Held so that the old object outlives its own deselect handlers. The selection changes first,
  // so those handlers already see the new one.
  Own<Node> old(selected_.Get());
  selected_ = Ref<Node>(node);
  if (old) {
    const auto components = old->components();
    for (const auto& c : components)
      if (auto* h = dynamic_cast<IDeselectHandler*>(c.Get()); h && c->isActiveAndEnabled()) h->OnDeselect();
  }
  // Read again rather than taken from the argument, because a deselect handler may have moved the
  // selection.
  if (Node* n = selected_.Get()) {
    const auto components = n->components();
    for (const auto& c : components)
      if (auto* h = dynamic_cast<ISelectHandler*>(c.Get()); h && c->isActiveAndEnabled()) h->OnSelect();
  }
}

void EventSystem::EnterExit(Node* hit) {
  PointerEventData& d = pointer_;
  // With nothing now or nothing before there is no shared parent to look for: everything still
  // hovered is left, and a null hit ends here.
  if (!hit || !d.pointerEnter) {
    // Walked as a copy, since handlers get the same data and could change the list.
    auto hovered = d.hovered;
    for (auto it = hovered.rbegin(); it != hovered.rend(); ++it)
      ExecuteEvents::Execute<IPointerExitHandler>(it->Get(), &IPointerExitHandler::OnPointerExit, d);
    d.hovered.clear();
    d.pointerEnter.Reset();
    if (!hit) return;
  }
  Node* old = d.pointerEnter.Get();
  if (old == hit) return;
  // Leave up to the nearest object both are under; enter from there down.
  Node* common = nullptr;
  // Going from an icon in one button to a second button of the same panel, the shared object is
  // the panel: icon and first button are left, the second button is entered, and the panel hears
  // nothing.
  for (Node* t = old; t && !common; t = t->parent())
    if (hit->IsChildOf(t)) common = t;
  for (Node* t = old; t && t != common; t = t->parent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(t, &IPointerExitHandler::OnPointerExit, d);
    std::erase_if(d.hovered, [t](const Ref<Node>& r) { return r.Raw() == t; });
  }
  d.pointerEnter = Ref<Node>(hit);
  std::vector<Node*> entering;
  for (Node* t = hit; t && t != common; t = t->parent()) entering.push_back(t);
  for (Node* t : entering) {
    ExecuteEvents::Execute<IPointerEnterHandler>(t, &IPointerEnterHandler::OnPointerEnter, d);
    d.hovered.emplace_back(t);
  }
}

void EventSystem::Down(Vec2 pos) {
  // A handler may destroy this system, and the pointer data used to the end of the call lives
  // inside it.
  Own<EventSystem> keep(this);
  PointerEventData& d = pointer_;
  d.pressed = true;
  d.delta = pos - d.position;
  d.position = pos;
  d.pressPosition = pos;
  d.scrollDelta = {0, 0};
  d.used = false;
  d.eligibleForClick = true;
  d.dragging = false;
  d.useDragThreshold = true;
  d.pointerCurrentRaycast = Hit(pos);
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  Own<Node> hit(d.pointerCurrentRaycast.node.Get());
  EnterExit(hit.Get());
  // Pressing elsewhere ends a selection; the pressed widget may select itself.
  if (selected_ && (!hit || !hit->IsChildOf(selected_.Get()))) SetSelectedGameObject(nullptr);
  Node* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit.Get(), &IPointerDownHandler::OnPointerDown, d);
  // A widget that handles only clicks still becomes the pressed object, which Up requires before
  // it clicks.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
  const float now = Clock::Current().unscaledTime();
  // Counted from press to press on the same object: presses at 1.0 s and 1.2 s make 2, and another
  // at 1.6 s starts again at 1.
  if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < 0.3f)
    ++d.clickCount;
  else
    d.clickCount = 1;
  d.clickTime = now;
  d.pointerPress = Ref<Node>(pressed);
  d.rawPointerPress = Ref<Node>(hit.Get());
  // Searched apart from the press, so a button inside a scrolling list takes the press while the
  // list stands ready for the drag.
  d.pointerDrag = Ref<Node>(ExecuteEvents::GetEventHandler<IDragHandler>(hit.Get()));
  // The handler may clear useDragThreshold here, and then the next move starts the drag at once.
  if (Node* drag = d.pointerDrag.Get())
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, &IInitializePotentialDragHandler::OnInitializePotentialDrag, d);
}

void EventSystem::Move(Vec2 pos) {
  Own<EventSystem> keep(this);
  PointerEventData& d = pointer_;
  d.delta = pos - d.position;
  d.position = pos;
  d.pointerCurrentRaycast = Hit(pos);
  EnterExit(d.pointerCurrentRaycast.node.Get());
  Node* drag = d.pointerDrag.Get();
  if (!drag) return;
  const Vec2 moved = pos - d.pressPosition;
  const float threshold = float(pixelDragThreshold);
  // Compared as squares to avoid a root. With the default of 10, a move of (6, 8) gives 36 + 64 =
  // 100 and just starts the drag.
  if (!d.dragging && (!d.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold)) {
    ExecuteEvents::Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, d);
    // Set after the call, so OnBeginDrag still sees dragging as false; OnDrag follows within this
    // same move.
    d.dragging = true;
  }
  if (!d.dragging) return;
  // Dragging something other than the pressed object ends that press unclicked.
  if (Node* press = d.pointerPress.Get(); press && press != d.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, d);
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
  }
  // Fetched again, as the handlers above may have destroyed or replaced the drag object.
  if (Node* still = d.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(still, &IDragHandler::OnDrag, d);
}

void EventSystem::Up(Vec2 pos) {
  Own<EventSystem> keep(this);
  PointerEventData& d = pointer_;
  d.delta = pos - d.position;
  d.position = pos;
  d.pointerCurrentRaycast = Hit(pos);
  Own<Node> hit(d.pointerCurrentRaycast.node.Get());
  Own<Node> press(d.pointerPress.Get());
  ExecuteEvents::Execute<IPointerUpHandler>(press.Get(), &IPointerUpHandler::OnPointerUp, d);
  // Both ends resolve to a click handler: pressing a button's icon and releasing on its label
  // still clicks the button.
  Node* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit.Get());
  // A click rules out a drop, so a release gives one or the other. Up may have destroyed the
  // object, hence the check that it is alive.
  if (press && press.Get() == clickHandler && d.eligibleForClick && press->IsAlive())
    ExecuteEvents::Execute<IPointerClickHandler>(press.Get(), &IPointerClickHandler::OnPointerClick, d);
  else if (d.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit.Get(), &IDropHandler::OnDrop, d);
  // Comes after the drop, with dragging and pointerDrag still set for the handlers of both.
  if (Node* drag = d.pointerDrag.Get(); drag && d.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, d);
  // Copied before the press is cleared, for the next Down to count clicks by. A press that a drag
  // took over leaves this empty, so the count restarts.
  d.lastPress = d.pointerPress;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.rawPointerPress.Reset();
  d.pointerDrag.Reset();
  d.dragging = false;
  d.pressed = false;
  // A lifted finger is over nothing.
  EnterExit(nullptr);
}

void EventSystem::Wheel(Vec2 pos, Vec2 delta) {
  Own<EventSystem> keep(this);
  // Uses data of its own, so scrolling during a press leaves the tracked pointer's position and
  // hit alone.
  PointerEventData d;
  d.eventSystem = this;
  d.position = pos;
  // A notch of the wheel moves a list by about a row.
  d.scrollDelta = delta * 60.0f;
  d.pointerCurrentRaycast = Hit(pos);
  ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.node.Get(), &IScrollHandler::OnScroll, d);
}

}  // namespace Kivra
