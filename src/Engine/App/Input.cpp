/*
 * Keeps the key, back and pointer state that the game reads during a frame. BeginFrame must run
 * before a frame's events are recorded: it clears the down and up marks but leaves what is held
 * and the pointer's position. Recording creates the state when needed; queries only look, and
 * answer false or zero without it.
 */
#include "Engine/App/Input.h"

#include <bitset>

#include "Engine/Engine.h"

namespace Kivra::Input {

namespace {
// A press and release within one frame leaves both the down and up marks set but held false, so
// reading held alone misses a quick tap.
struct State {
  bool back = false;
  std::bitset<kKeyCodeLimit> keysDown, keysHeld, keysUp;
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
// The range check comes first because indexing a bitset does not check bounds.
bool Test(const std::bitset<kKeyCodeLimit> State::* keys, KeyCode key) {
  auto* s = Peek();
  return s && IsKeyCode(int(key)) && (s->*keys)[size_t(key)];
}
}  // namespace

bool GetBackDown() {
  auto* s = Peek();
  return s && s->back;
}
// The back key also counts as Escape going down, but not as Escape held or released.
bool GetKeyDown(KeyCode key) { return Test(&State::keysDown, key) || (key == KeyCode::Escape && GetBackDown()); }
bool GetKey(KeyCode key) { return Test(&State::keysHeld, key); }
bool GetKeyUp(KeyCode key) { return Test(&State::keysUp, key); }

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
  s.keysDown.reset();
  s.keysUp.reset();
}

void detail::Back() { S().back = true; }

void detail::Key(KeyCode key, bool down) {
  if (!IsKeyCode(int(key))) return;
  State& s = S();
  const size_t k = size_t(key);
  if (down) {
    s.keysDown[k] = s.keysHeld[k] = true;
  } else if (s.keysHeld[k]) {  // an up whose down the game never saw is none
    s.keysUp[k] = true;
    s.keysHeld[k] = false;
  }
}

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
