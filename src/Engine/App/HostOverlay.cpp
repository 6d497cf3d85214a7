/*
 * Pauses the game while an overlay is open or the window is minimised, and runs the open overlays
 * on their own clock. One state per engine holds both reasons, and each change to it goes through
 * Apply, which sets the engine's pause from the two together. Enabling an overlay appends it to
 * the open list and disabling removes it, so the last entry is the topmost.
 */
#include "Engine/App/HostOverlay.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(HostOverlay)

namespace {
struct OverlayState {
  std::vector<Ref<HostOverlay>> open;
  bool minimized = false;

  // Works from both reasons, so ending one does not lift the other: restoring the window while an
  // overlay is open leaves the game paused.
  void Apply() {
    std::erase_if(open, [](const Ref<HostOverlay>& r) { return !r; });
    if (Engine* e = Engine::TryGet()) e->SetPaused(minimized || !open.empty());
  }
};

// Looks without creating, so queries and OnDisable also work when there is no engine or no state
// yet.
OverlayState* Peek() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSingleton<OverlayState>() : nullptr;
}
OverlayState& S() {
  if (auto* s = Peek()) return *s;
  return *Engine::Get().AdoptSingleton(std::make_shared<OverlayState>());
}
}  // namespace

void HostOverlay::Awake() {
  UISystem& ui = UISystem::Get();
  auto layers = ui.sortingLayers();
  if (std::find(layers.begin(), layers.end(), kSortingLayer) == layers.end()) {
    layers.emplace_back(kSortingLayer);
    ui.SetSortingLayers(std::move(layers));
  }
  Node* n = node();
  auto* canvas = n->GetComponent<Canvas>();
  if (!canvas) canvas = n->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingLayerName = kSortingLayer;
  auto* raycaster = n->GetComponent<GraphicRaycaster>();
  if (!raycaster) raycaster = n->AddComponent<GraphicRaycaster>();
  raycaster->receivesWhilePaused = true;
  // Catches every touch that misses the card, so none reaches the game.
  if (!n->Find("Blocker")) {
    Own<Node> blocker = Node::Create("Blocker", n);
    blocker->SetLayer(n->layer());
    blocker->AddComponent<RectTransform>()->Stretch();
    blocker->AddComponent<UIImage>()->color = Color(0, 0, 0, 0);
    // First among its siblings, it lies behind the card's own graphics and gets only the touches
    // they leave.
    blocker->SetAsFirstSibling();
  }
}

void HostOverlay::OnEnable() {
  OverlayState& s = S();
  s.open.emplace_back(this);
  // Typing must not reach a game field under the overlay.
  if (EventSystem* es = EventSystem::current())
    if (Node* selected = es->currentSelectedGameObject(); selected && !selected->IsChildOf(node()))
      es->SetSelectedGameObject(nullptr);
  s.Apply();
}

void HostOverlay::OnDisable() {
  if (auto* s = Peek()) {
    std::erase_if(s->open, [this](const Ref<HostOverlay>& r) { return !r || r.Raw() == this; });
    s->Apply();
  }
}

void HostOverlay::Close() {
  Node* n = node();
  // Deactivating first runs OnDisable, which lifts this overlay's pause without waiting on the
  // destruction.
  n->SetActive(false);
  n->Destroy();
}

std::vector<HostOverlay*> HostOverlay::Open() {
  std::vector<HostOverlay*> out;
  if (auto* s = Peek())
    for (auto& r : s->open)
      if (HostOverlay* o = r.Get(); o && o->isActiveAndEnabled()) out.push_back(o);
  return out;
}

HostOverlay* HostOverlay::Top() {
  auto open = Open();
  return open.empty() ? nullptr : open.back();
}

bool HostOverlay::Contains(const Node* node) {
  for (HostOverlay* o : Open())
    if (node && node->IsChildOf(o->node())) return true;
  return false;
}

// Walks a copy of the list, since a Tick may open or close overlays. One closed by an earlier Tick
// is skipped by the second check, and an exception from one does not stop the rest. The clock
// advances first, so time() inside Tick includes this step.
void HostOverlay::TickAll(float realSeconds) {
  for (HostOverlay* o : Open()) {
    Own<Component> keep(o);
    if (!o->isActiveAndEnabled()) continue;
    o->time_ += realSeconds;
    try {
      o->Tick(realSeconds);
    } catch (...) {
      Log::CurrentException(fmt::format("{} ({}) tick:", o->Type().name, o->name()));
    }
  }
}

void PauseReasons::SetMinimized(bool minimized) {
  OverlayState& s = S();
  s.minimized = minimized;
  s.Apply();
}

bool PauseReasons::minimized() {
  auto* s = Peek();
  return s && s->minimized;
}

}  // namespace Kivra
