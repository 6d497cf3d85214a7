/*
 * Ties the UI to the engine's input, layout and draw phases and keeps the registries of canvases,
 * cameras and layout controllers that those phases use. A layout pass tells the queued targets,
 * fits the root canvases, rebuilds the layout roots whose inputs changed, then tells the targets
 * again. Changes are found by comparing hashes, so components need not announce them. Drawing for
 * a camera uses a walker and a list of its own, apart from the screen's.
 */
#include "Engine/UI/UISystem.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Camera.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Events/InputQueue.h"
#include "Engine/UI/Graphics/CanvasWalk.h"
#include "Engine/UI/Graphics/UIDrawList.h"
#include "Engine/UI/Layout/LayoutController.h"

namespace Kivra {

UISystem::UISystem(Engine& engine)
    : engine_(engine), drawList_(std::make_unique<UIDrawList>()), input_(std::make_unique<InputQueue>()) {
  // Input, layout and drawing go on during a pause: a host overlay is still
  // drawn and takes input; nothing of the game is called back then.
  hooks_.push_back(engine_.AddPhaseHook(FramePhase::Input, [this] { ProcessInput(); }, 0, true));
  hooks_.push_back(engine_.AddPhaseHook(FramePhase::Layout, [this] { UpdateLayout(); }, 0, true));
  hooks_.push_back(engine_.AddPhaseHook(
      FramePhase::Draw,
      [this] {
        Renderer* renderer = Renderer::Current();
        if (renderer) {
          // Cameras with passes of their own film first; the screen then
          // draws over whatever of theirs ended on it.
          DrawList& out = renderer->list();
          // The result decides how the screen pass begins: over the cameras' picture if one
          // reached the screen, otherwise from opaque black. If the cameras recorded no pass, none
          // is opened here.
          const bool onScreen = Camera::RecordPasses(out);
          if (!out.passes().empty())
            out.BeginPass(nullptr, OrthoCamera::Screen(screenSize_.x, screenSize_.y).ViewProjection(),
                          onScreen ? std::nullopt : std::optional(Color(0, 0, 0, 1)));
        }
        // Built even without a renderer; only the recording is skipped then.
        const UIDrawList& list = BuildDrawList();
        if (renderer) list.RecordInto(renderer->list());
      },
      0, true));
}

// The hooks capture `this`, so they must be gone before the object is. The engine has to be alive
// at this point.
UISystem::~UISystem() {
  for (int id : hooks_) engine_.RemovePhaseHook(id);
}

// Never creates anything: null means there is no engine, or no UI has been made for it yet.
UISystem* UISystem::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSingleton<UISystem>() : nullptr;
}

UISystem& UISystem::Get() {
  Engine& e = Engine::Get();
  if (auto* ui = e.FindSingleton<UISystem>()) return *ui;
  return *e.AdoptSingleton(std::make_shared<UISystem>(e));
}

// A new size refits the canvases at once, while layout groups wait for the next layout pass.
void UISystem::SetScreenSize(Vec2 size) {
  if (size == screenSize_) return;
  screenSize_ = size;
  FitRootCanvases();
}

// With no area set, the result follows the current screen size; a set area stays as given when the
// screen is resized.
Rect UISystem::safeArea() const { return safeArea_ ? *safeArea_ : Rect{0, 0, screenSize_.x, screenSize_.y}; }

void UISystem::SetSafeArea(std::optional<Rect> area) { safeArea_ = area; }

// An unknown name gives 0, just as an empty one does, so callers cannot tell it from the first
// layer. With the default layers, "Toast" gives 2.
int UISystem::SortingLayerIndex(std::string_view name) const {
  if (name.empty()) return 0;
  for (size_t i = 0; i < sortingLayers_.size(); ++i)
    if (sortingLayers_[i] == name) return int(i);
  return 0;
}

void UISystem::SetSortingLayers(std::vector<std::string> names) { sortingLayers_ = std::move(names); }

const UIDrawList& UISystem::lastDrawList() const { return *drawList_; }

// A null camera means the screen. The camera's walker and list are made on first use and then
// kept.
void UISystem::Record(DrawList& list, const Camera* camera) {
  if (!camera) {
    BuildDrawList().RecordInto(list);
    return;
  }
  if (!cameraWalker_) cameraWalker_ = std::make_unique<CanvasWalker>(*this);
  if (!cameraList_) cameraList_ = std::make_unique<UIDrawList>();
  // The screen's counters stay the screen's.
  const UIStats kept = stats;
  cameraWalker_->Walk(camera);
  cameraWalker_->Emit(*cameraList_);
  // Only the two figures about the last list are put back; the running totals keep the work done
  // for the camera.
  stats.lastBatches = kept.lastBatches;
  stats.lastGraphics = kept.lastGraphics;
  cameraList_->RecordInto(list);
}

// Drops dead references on the way, and adding a registered item again changes nothing. New items
// go to the end, so the list keeps registration order.
template <class T>
static void AddUnique(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  for (auto& r : list)
    if (r.Raw() == item) return;
  list.emplace_back(item);
}
// Removing an item that is not listed is harmless; dead references are dropped here too.
template <class T>
static void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Raw() == item; });
}

void UISystem::Add(Canvas* c) { AddUnique(canvases_, c); }
void UISystem::Remove(Canvas* c) { RemoveFrom(canvases_, c); }
void UISystem::Add(Camera* c) { AddUnique(cameras_, c); }
void UISystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void UISystem::Add(LayoutController* c) { AddUnique(layouts_, c); }
void UISystem::Remove(LayoutController* c) { RemoveFrom(layouts_, c); }

void UISystem::FitRootCanvases() {
  // A copy, as fitting may add or remove canvases; its storage is kept.
  fitting_.assign(canvases_.begin(), canvases_.end());
  // Get is tested for each entry because fitting one canvas may destroy another.
  for (auto& c : fitting_)
    if (Canvas* canvas = c.Get(); canvas && canvas->isActiveAndEnabled()) canvas->FitScreen();
  fitting_.clear();
}

void UISystem::UpdateLayout() {
  // A call made from inside a pass, such as from a target's Rebuild, returns at once, so its
  // caller reads the layout as it stands so far.
  if (inLayout_) return;
  inLayout_ = true;
  // Clears the flag however the function is left, including by an exception; a flag left set would
  // block later passes.
  struct Leave {
    bool& flag;
    ~Leave() { flag = false; }
  } leave{inLayout_};
  // Taken whole: a target queued while hearing waits for the next pass.
  std::vector<RebuildEntry> queued;
  queued.swap(rebuildQueue_);
  // The owner is checked before each call, as an earlier callback may have destroyed it and its
  // target with it.
  auto tell = [&](auto&& f) {
    for (RebuildEntry& e : queued)
      if (e.owner && e.target) f(*e.target);
  };
  // Each stage goes through the whole queue before the next begins, so LayoutComplete runs after
  // all live targets have heard PostLayout.
  tell([](ILayoutRebuildTarget& t) { t.Rebuild(CanvasUpdate::Prelayout); });
  FitRootCanvases();
  RunLayout();
  tell([](ILayoutRebuildTarget& t) { t.Rebuild(CanvasUpdate::PostLayout); });
  tell([](ILayoutRebuildTarget& t) { t.LayoutComplete(); });
}

// The target is kept as a plain pointer and followed only while the owner lives, so it must live
// as long as the owner. Entries are matched by target alone: queuing it again under another owner
// keeps the first.
void UISystem::RegisterForLayoutRebuild(Object& owner, ILayoutRebuildTarget& target) {
  if (IsQueuedForLayoutRebuild(target)) return;
  rebuildQueue_.push_back({Ref<Object>(&owner), &target});
}

void UISystem::UnregisterForLayoutRebuild(const ILayoutRebuildTarget& target) {
  std::erase_if(rebuildQueue_, [&](const RebuildEntry& e) { return e.target == &target; });
}

bool UISystem::IsQueuedForLayoutRebuild(const ILayoutRebuildTarget& target) const {
  return std::any_of(rebuildQueue_.begin(), rebuildQueue_.end(),
                     [&](const RebuildEntry& e) { return e.target == &target; });
}

}  // namespace Kivra

namespace Kivra {

// Works in three steps: collect the roots of changed controllers, rebuild them from the outside
// in, then store fresh hashes.
void UISystem::RunLayout() {
  std::erase_if(layouts_, [](const Ref<LayoutController>& r) { return !r; });
  auto hashOf = [](const LayoutController& l) {
    LayoutHasher h;
    l.HashInputs(h);
    return h.h;
  };
  std::vector<Node*> roots;
  for (auto& r : layouts_) {
    LayoutController* l = r.Get();
    if (!l || !l->isActiveAndEnabled()) continue;
    const uint64_t h = hashOf(*l);
    // A controller is due if it was forced, was never hashed or hashes differently now.
    if (!l->forceDirty_ && l->hashed_ && h == l->lastHash_) continue;
    Node* root = LayoutRebuilder::LayoutRootOf(l->node());
    // Several changed controllers under one root lead to a single rebuild.
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  if (roots.empty()) return;
  // Outer roots first: an inner one may sit inside a rectangle an outer one sizes.
  auto depth = [](const Node* n) {
    int d = 0;
    for (; n; n = n->parent()) ++d;
    return d;
  };
  // The stable sort keeps roots of equal depth in the order they were found.
  std::stable_sort(roots.begin(), roots.end(), [&](Node* a, Node* b) { return depth(a) < depth(b); });
  // Rebuilding one root may destroy another. Holding them all keeps the pointers valid, so IsAlive
  // can be asked below.
  std::vector<Own<Node>> keep(roots.begin(), roots.end());
  for (Node* root : roots)
    if (root->IsAlive()) LayoutRebuilder::Rebuild(root);
  // Hashed again only after all rebuilds, because layout can change the very sizes that are
  // hashed. With the earlier hashes kept, the pass's own results would look like new changes next
  // time. Disabled controllers are skipped and keep their old state.
  for (auto& r : layouts_) {
    LayoutController* l = r.Get();
    if (!l || !l->isActiveAndEnabled()) continue;
    l->lastHash_ = hashOf(*l);
    l->hashed_ = true;
    l->forceDirty_ = false;
  }
}

}  // namespace Kivra
