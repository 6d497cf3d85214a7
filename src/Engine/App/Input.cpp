#include "Engine/App/Input.h"

#include "Engine/Engine.h"

namespace Kivra::Input {

namespace {
struct State {
  bool back = false;
  bool down = false, held = false, up = false;
  Vec2 position{0, 0};
};

// Per engine, so a restarted app starts with no key or touch held.
State& S() {
  Engine& e = Engine::Get();
  if (auto* s = e.FindSingleton<State>()) return *s;
  return *e.AdoptSingleton(std::make_shared<State>());
}
const State* Peek() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSingleton<State>() : nullptr;
}
}  // namespace

bool GetBackDown() {
  auto* s = Peek();
  return s && s->back;
}
int touchCount() {
  auto* s = Peek();
  return s && s->held ? 1 : 0;
}
bool GetPointerDown() {
  auto* s = Peek();
  return s && s->down;
}
bool GetPointer() {
  auto* s = Peek();
  return s && s->held;
}
bool GetPointerUp() {
  auto* s = Peek();
  return s && s->up;
}
Vec2 pointerPosition() {
  auto* s = Peek();
  return s ? s->position : Vec2(0, 0);
}

void detail::BeginFrame() {
  State& s = S();
  s.back = s.down = s.up = false;
}

void detail::Back() { S().back = true; }

void detail::Pointer(int phase, Vec2 position) {
  State& s = S();
  s.position = position;
  if (phase == 0) {
    s.down = s.held = true;
  } else if (phase == 2 && s.held) {
    s.up = true;
    s.held = false;
  }
}

}  // namespace Kivra::Input
