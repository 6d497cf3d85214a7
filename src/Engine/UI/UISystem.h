#pragma once
// The UI toolkit's per-engine state: the screen the game sees, the sorting
// layers, what the frame's phases do for the UI, the renderer it draws to and
// counters a test can read.
//
// Input phase: queued pointer, wheel and text input reaches the event system.
// Layout phase: root canvases fit the screen, layout groups and fitters whose
// inputs changed rebuild. Draw phase: every canvas is walked in sorting order
// and its graphics, batched, go to the renderer.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"

namespace Kivra {

class Camera;
class Canvas;
class DrawList;
class EventSystem;
struct RaycastResult;
class Engine;
class LayoutController;
struct UIDrawList;
struct CanvasWalker;
struct InputQueue;

// Work done, counted from the start; a frame in which nothing changed adds
// nothing to the first three.
struct UIStats {
  uint64_t layoutRebuilds = 0;  // layout roots laid out
  uint64_t meshRebuilds = 0;    // graphics whose triangles were made again
  uint64_t textShapes = 0;      // texts shaped or measured afresh
  uint64_t draws = 0;           // draw lists built
  uint64_t hitWalks = 0;        // walks made for hit tests; the others reuse one
  uint64_t piecesOrdered = 0;   // pieces of large runs whose depth was found afresh
  uint64_t subtreesKept = 0;    // subtrees a walk took from its last instead of visiting
  uint32_t lastBatches = 0;     // draw calls in the last list
  uint32_t lastGraphics = 0;    // graphics drawn in the last list
};

// The two moments of a layout pass a queued component is told of.
enum class CanvasUpdate { Prelayout, PostLayout };

// A component that reads or caches what layout decides (a scroll view's
// bounds and bars): queued for a pass, it hears before the pass, after it,
// and once all the queued have heard after it.
class ILayoutRebuildTarget {
 public:
  virtual ~ILayoutRebuildTarget() = default;
  virtual void Rebuild(CanvasUpdate stage) = 0;
  virtual void LayoutComplete() {}
};

class UISystem {
 public:
  explicit UISystem(Engine& engine);
  ~UISystem();
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  // The running engine's, made on first use.
  static UISystem& Get();
  static UISystem* TryGet();

  // The screen in pixels, origin bottom-left, y up; 1080 wide by default.
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size);
  // The part of the screen no notch or bar covers; the whole screen by default.
  Rect safeArea() const;
  void SetSafeArea(std::optional<Rect> area);
  // Screen pixels per inch; the app sets it from its window (160 unset).
  float dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi; }

  // Sorting layers, drawn in this order: "Default" < "Dialog" < "Toast".
  int SortingLayerIndex(std::string_view name) const;
  void SetSortingLayers(std::vector<std::string> names);
  const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }

  // Builds the frame's draw list now. The draw phase does this and records
  // it into the running renderer's list, when there is one.
  const UIDrawList& BuildDrawList();
  const UIDrawList& lastDrawList() const;
  // Records what a camera films into `list`'s current pass: the canvases
  // that name it as their camera, in the layers it sees.
  void Record(DrawList& list, const Camera* camera);

  // Every graphic under a screen point that takes hits, topmost first, in the
  // same order as drawing.
  void Raycast(Vec2 screen, std::vector<RaycastResult>& out);

  // Runs the layout that is due now: fitting root canvases, then the layout
  // groups and fitters whose inputs changed. The layout phase calls it; so do
  // scroll views before they read their content.
  void UpdateLayout();

  UIStats stats;

  // Queues `target`, owned by `owner`, for the next layout pass; it is told
  // once and leaves the queue. Queuing twice is once; a dead owner is skipped.
  void RegisterForLayoutRebuild(Object& owner, ILayoutRebuildTarget& target);
  void UnregisterForLayoutRebuild(const ILayoutRebuildTarget& target);
  bool IsQueuedForLayoutRebuild(const ILayoutRebuildTarget& target) const;

  // Registries the components keep themselves in while enabled.
  void Add(Canvas* c);
  void Remove(Canvas* c);
  void Add(LayoutController* c);
  void Remove(LayoutController* c);
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }
  void Add(Camera* c);
  void Remove(Camera* c);
  const std::vector<Ref<Camera>>& cameras() const { return cameras_; }

  InputQueue& input() { return *input_; }
  // The event system that input goes to.
  Ref<EventSystem> eventSystem;

 private:
  void FitRootCanvases();
  void RunLayout();
  void ProcessInput();

  Engine& engine_;
  std::vector<int> hooks_;
  Vec2 screenSize_{1080, 1920};
  std::optional<Rect> safeArea_;
  float dpi_ = 160;
  std::vector<std::string> sortingLayers_{"Default", "Dialog", "Toast"};
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Canvas>> fitting_;  // FitRootCanvases' copy of canvases_
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<LayoutController>> layouts_;
  struct RebuildEntry {
    Ref<Object> owner;
    ILayoutRebuildTarget* target = nullptr;
  };
  std::vector<RebuildEntry> rebuildQueue_;
  std::unique_ptr<UIDrawList> drawList_;
  // Kept across frames, so that drawing reuses its buffers.
  std::unique_ptr<CanvasWalker> drawWalker_;
  std::unique_ptr<CanvasWalker> cameraWalker_;
  std::unique_ptr<UIDrawList> cameraList_;
  std::unique_ptr<CanvasWalker> hitWalker_;
  std::unique_ptr<InputQueue> input_;
  bool inLayout_ = false;
};

}  // namespace Kivra
