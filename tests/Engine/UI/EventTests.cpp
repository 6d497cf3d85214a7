/*
 * Injects pointer events into a small UI scene and checks which object is hit and which handlers
 * hear about it, in what order. Recorder and Dragger append to a shared trace that each test
 * compares with an expected list, while Top asks the event system directly for the first hit.
 * Injected events are handled when a frame runs, so tests call Frames before reading the trace.
 * The longest test compares hits from a reused canvas walk with those of a fresh one after many
 * kinds of change.
 */
#include <functional>

#include "Engine/Animation/Clip/PropertyPath.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/CanvasWalk.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "UIFixture.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {
// The handlers have no other way to reach the test's list. The fixture's constructor points this
// at its own trace, which has to happen before any event is sent.
std::vector<std::string>* g_trace = nullptr;

// Writes "name:Event" for every pointer event it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  KIVRA_COMPONENT(Recorder, Component)
 public:
  bool destroyOnClick = false;
  void OnPointerDown(PointerEventData&) override { Log("Down"); }
  void OnPointerUp(PointerEventData&) override { Log("Up"); }
  void OnPointerClick(PointerEventData&) override {
    Log("Click");
    // Comes after the log, which needs the node's name; nothing of this component may be used
    // after it.
    if (destroyOnClick) node()->DestroyImmediate();
  }
  void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
  void OnPointerExit(PointerEventData&) override { Log("Exit"); }

 private:
  void Log(const char* what) { g_trace->push_back(name() + ":" + what); }
};
KIVRA_REGISTER_COMPONENT(Recorder)

class Dragger : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  KIVRA_COMPONENT(Dragger, Component)
 public:
  Vec2 moved{0, 0};
  void OnBeginDrag(PointerEventData&) override { g_trace->push_back(name() + ":BeginDrag"); }
  // Adds up the deltas, so a test can tell where the drag began to count.
  void OnDrag(PointerEventData& d) override { moved += d.delta; }
  void OnEndDrag(PointerEventData&) override { g_trace->push_back(name() + ":EndDrag"); }
};
KIVRA_REGISTER_COMPONENT(Dragger)

struct EventTest : PointerFixture {
  std::vector<std::string> trace;
  EventTest() { g_trace = &trace; }
  // The name of the frontmost hit, or an empty string where nothing is hit.
  std::string Top(Vec2 p) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(p, hits);
    return hits.empty() ? "" : hits.front().node->name();
  }
};
}  // namespace

TEST_F(EventTest, TheTopmostGraphicTakesTheHitInDrawingOrder) {
  auto below = Quad("below", root.Get(), {200, 200});
  // Same size and place as the first, but a later sibling, so it is drawn over it.
  auto glass = Quad("glass", root.Get(), {200, 200});
  glass->GetComponent<UIImage>()->color = {1, 1, 1, 0};
  EXPECT_EQ(Top(At({0, 0})), "glass") << "fully transparent still takes the hit";
  glass->GetComponent<UIImage>()->raycastTarget = false;
  EXPECT_EQ(Top(At({0, 0})), "below");
  glass->GetComponent<UIImage>()->raycastTarget = true;
  glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(Top(At({0, 0})), "below");
  glass->GetComponent<CanvasGroup>()->blocksRaycasts = true;

  // A nested canvas that sorts above takes hits above, once it has a raycaster.
  auto popup = Quad("popup", below.Get(), {100, 100});
  // popup is a child of below and so lies under glass; only its own canvas with an overriding
  // order can lift it above.
  auto* pc = popup->AddComponent<Canvas>();
  pc->overrideSorting = true;
  pc->sortingOrder = 5;
  EXPECT_EQ(Top(At({0, 0})), "glass") << "no raycaster: no input, not even blocking";
  popup->AddComponent<GraphicRaycaster>();
  EXPECT_EQ(Top(At({0, 0})), "popup");
  // Below the order of the canvas around it, so glass covers it again.
  pc->sortingOrder = -5;
  EXPECT_EQ(Top(At({0, 0})), "glass");
  // Hidden layers are drawn by no one but still hit; parked panels are moved away.
  pc->sortingOrder = 5;
  popup->SetLayer(kLayerHiddenUI);
  EXPECT_EQ(Top(At({0, 0})), "popup");

  // A masked child takes no hit outside its mask.
  auto view = Quad("view", root.Get(), {100, 100}, {300, 0});
  view->AddComponent<Mask>();
  // The row spans x 100 to 500 but the view only 250 to 350, so x = 420 is on the row and outside
  // the mask.
  auto row = Quad("row", view.Get(), {400, 50});
  EXPECT_EQ(Top(At({300, 0})), "row");
  EXPECT_EQ(Top(At({420, 0})), "");
  // Swaps the mask for a rectangular one, which has to give the same two answers.
  view->GetComponent<Mask>()->SetEnabled(false);
  view->AddComponent<RectMask2D>();
  EXPECT_EQ(Top(At({420, 0})), "");
  EXPECT_EQ(Top(At({300, 0})), "row");
}

TEST_F(EventTest, ClicksBubbleAndFollowTheUpOnThePressedObject) {
  auto button = Quad("button", root.Get(), {300, 100});
  auto label = Quad("label", button.Get(), {100, 50});
  button->AddComponent<Recorder>();
  auto other = Quad("other", root.Get(), {100, 100}, {0, 400});
  other->AddComponent<Recorder>();

  Tap(At({0, 0}));  // on the label, handled by its parent
  EXPECT_EQ(trace,
            (std::vector<std::string>{"button:Enter", "button:Down", "button:Up", "button:Click", "button:Exit"}));
  trace.clear();
  // Released elsewhere: up still goes to the pressed button, and no click.
  EventSystem::InjectPointer(PointerPhase::Down, At({0, 0}));
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 400}));
  EventSystem::InjectPointer(PointerPhase::Up, At({0, 400}));
  Frames(1);
  // Enter and Exit follow the pointer, while Up stays with the object that was pressed. The last
  // Exit comes because a lifted touch is no longer over anything.
  EXPECT_EQ(trace, (std::vector<std::string>{"button:Enter", "button:Down", "button:Exit", "other:Enter", "button:Up",
                                             "other:Exit"}));
  trace.clear();
  // Moving off and back keeps the click.
  EventSystem::InjectPointer(PointerPhase::Down, At({0, 0}));
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 400}));
  // Back over the button but not at the same point: what counts for the click is the object under
  // the release.
  EventSystem::InjectPointer(PointerPhase::Move, At({5, 0}));
  EventSystem::InjectPointer(PointerPhase::Up, At({5, 0}));
  Frames(1);
  EXPECT_EQ(trace.back(), "button:Exit");
  EXPECT_EQ(trace[trace.size() - 2], "button:Click");
  // Move without a press is not a touch: nothing hears it.
  trace.clear();
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 0}));
  Frames(1);
  EXPECT_TRUE(trace.empty());
}

TEST_F(EventTest, ADragPastTheThresholdTakesThePress) {
  auto list = Quad("list", root.Get(), {600, 600});
  auto* dragger = list->AddComponent<Dragger>();
  auto row = Quad("row", list.Get(), {600, 100});
  row->AddComponent<Recorder>();
  events->GetComponent<EventSystem>()->pixelDragThreshold = 10;

  EventSystem::InjectPointer(PointerPhase::Down, At({0, 0}));
  // Six units, short of the ten needed, so the press still belongs to the row.
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 6}));
  Frames(1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "list:BeginDrag"), 0) << "inside the threshold";
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 40}));
  EventSystem::InjectPointer(PointerPhase::Up, At({0, 40}));
  Frames(1);
  // The row gets its Up but no Click, because the list's drag has taken over the press.
  EXPECT_EQ(trace, (std::vector<std::string>{"row:Enter", "row:Down", "list:BeginDrag", "row:Up", "list:EndDrag",
                                             "row:Exit"}));
  // The first 6 units are not made up for: 40 - 6 = 34.
  EXPECT_FLOAT_EQ(dragger->moved.y, 34) << "drag deltas start past the threshold";
}

TEST_F(EventTest, InputNeedsAnEventSystemAndTakesThePauseIntoAccount) {
  auto button = Quad("button", root.Get(), {200, 200});
  button->AddComponent<Recorder>();
  // With no active event system the tap reaches nobody.
  events->SetActive(false);
  Tap(At({0, 0}));
  EXPECT_TRUE(trace.empty());
  events->SetActive(true);
  // While the game is paused only a host overlay's canvas takes input.
  engine.SetPaused(true);
  Tap(At({0, 0}));
  EXPECT_TRUE(trace.empty());
  root->GetComponent<GraphicRaycaster>()->receivesWhilePaused = true;
  Tap(At({0, 0}));
  // Enter, Down, Up, Click and Exit of the one tap that got through.
  EXPECT_EQ(trace.size(), 5u);
}

TEST_F(EventTest, AHandlerMayDestroyItsOwnObjectDuringTheSend) {
  auto button = Quad("button", root.Get(), {200, 200});
  auto* first = button->AddComponent<Recorder>();
  first->destroyOnClick = true;
  button->AddComponent<Recorder>();  // a second handler on the object that dies
  Ref<Node> ref(button.Get());
  // Drops the test's own hold, so the destroy inside the click can really free the node while the
  // event is still being sent.
  button.Reset();
  Tap(At({0, 0}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "button:Click"), 1) << "the dead one's sibling is skipped";
  // A second tap at the same place must not trip over anything remembered about the dead object.
  Tap(At({0, 0}));
  Frames(2);
}

// A hit test reuses the last walk (the drawn frame's, or the last hit's) only
// while the scene is as that walk saw it: after each kind of change, what it
// finds is what a fresh walk finds.
TEST_F(EventTest, AReusedWalkHitsAsAFreshWalkAfterEveryKindOfChange) {
  struct Parts {
    Own<Node> a, b, child, popup, clip, clipped, soft, softChild, group;
  };
  // Lays out overlapping pieces so that each change can be seen at one point. a covers x -250 to
  // 50 and b, drawn later, -50 to 250, so at 0 b wins; popup overlaps the top edge of a and, by a
  // narrow strip, b as well.
  auto build = [&](Parts& s) {
    s.a = Quad("a", root.Get(), {300, 300}, {-100, 0});
    s.b = Quad("b", root.Get(), {300, 300}, {100, 0});
    s.child = Quad("child", s.b.Get(), {100, 100}, {50, 0});
    s.popup = Quad("popup", s.a.Get(), {120, 120}, {0, 200});
    auto* pc = s.popup->AddComponent<Canvas>();
    pc->overrideSorting = true;
    pc->sortingOrder = 3;
    s.popup->AddComponent<GraphicRaycaster>();
    s.clip = Box("clip", root.Get(), {200, 200}, {0, -400});
    s.clip->AddComponent<RectMask2D>();
    s.clipped = Quad("clipped", s.clip.Get(), {400, 100});
    s.soft = Quad("soft", root.Get(), {200, 200}, {0, 400});
    s.soft->AddComponent<SoftMask>()->showMaskGraphic = true;
    s.softChild = Quad("softChild", s.soft.Get(), {100, 100});
    s.group = Box("group", root.Get(), {10, 10}, {0, -250});
    s.group->AddComponent<CanvasGroup>();
    // The returned handle is dropped at once; the parent keeps the quad in the scene.
    Quad("grouped", s.group.Get(), {200, 60});
  };
  auto rect = [](Own<Node>& n) { return n->rectTransform(); };
  // Each change, and a point whose hit it changes: a hit there is the first
  // after the change, before anything else has looked at the scene.
  struct Change {
    const char* what;
    Vec2 at;
    std::function<void(Parts&)> apply;
  };
  // Moving b to 400 makes it start at 250, so the point at 0 falls through to a. The popup reaches
  // down to y 140 and a up to 150, so at y 145 their order decides; at x -45 the popup also meets
  // b, which wins once the popup no longer sorts above it. Padding of 90 on both sides leaves the
  // 200-wide clip only 20 wide, and x = 50 drops out.
  const std::vector<Change> changes = {
      {"anchored position", {0, 0}, [&](Parts& s) { rect(s.b)->SetAnchoredPosition({400, 0}); }},
      {"size", {-200, 0}, [&](Parts& s) { rect(s.a)->SetSizeDelta({40, 40}); }},
      {"pivot", {110, -30}, [&](Parts& s) { rect(s.child)->SetPivot({0, 0}); }},
      {"anchors", {150, 0}, [&](Parts& s) { rect(s.child)->SetAnchors({1, 1}, {1, 1}); }},
      {"a clip's binding",
       {0, 0},
       [&](Parts& s) {
         PropertyPath path;
         // Moves b through a property path, as an animation clip does, so the change has to be
         // noticed without a call to the setter. If the bind failed nothing would move, and the
         // check that the hit changes would fail.
         if (path.Bind(s.b.Get(), "RectTransform.anchoredPosition.x")) path.Set(400);
       }},
      {"scale", {230, 100}, [&](Parts& s) { s.b->SetLocalScale({0.2f, 0.2f, 1}); }},
      {"rotation", {230, 140}, [&](Parts& s) { s.b->SetLocalEulerAngles({0, 0, 60}); }},
      {"sibling order", {0, 0}, [&](Parts& s) { s.b->SetAsFirstSibling(); }},
      {"activation", {0, 0}, [&](Parts& s) { s.b->SetActive(false); }},
      {"a disabled graphic", {0, 0}, [&](Parts& s) { s.b->GetComponent<UIImage>()->SetEnabled(false); }},
      {"destroyed", {150, 0}, [&](Parts& s) { s.child->DestroyImmediate(); }},
      {"re-parented", {150, 0}, [&](Parts& s) { s.child->SetParent(s.a.Get(), false); }},
      {"sorting order", {-100, 145}, [&](Parts& s) { s.popup->GetComponent<Canvas>()->sortingOrder = -3; }},
      {"override sorting", {-45, 145}, [&](Parts& s) { s.popup->GetComponent<Canvas>()->overrideSorting = false; }},
      {"sorting layer", {-45, 145}, [&](Parts&) { canvas->sortingLayerName = "Dialog"; }},
      {"rect mask padding",
       {50, -400},
       [&](Parts& s) { s.clip->GetComponent<RectMask2D>()->padding = {90, 0, 90, 0}; }},
      {"soft mask shown", {80, 400}, [&](Parts& s) { s.soft->GetComponent<SoftMask>()->showMaskGraphic = false; }},
      {"group blocks", {0, -250}, [&](Parts& s) { s.group->GetComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"a new node", {-100, 0}, [&](Parts& s) { Quad("new", s.a.Get(), {500, 500}); }},
  };
  std::vector<Vec2> probes;
  // A grid of 19 by 23 points over the whole layout, to catch differences away from the change's
  // own point.
  for (float x = -450; x <= 450; x += 50)
    for (float y = -550; y <= 550; y += 50) probes.push_back(At({x, y}));
  // Hits all the points and joins the names into one string, with a dash for a miss so that the
  // positions still line up. With fresh set it walks the canvases once with a walker of its own;
  // otherwise it goes through ui, which may reuse its last walk.
  auto tops = [&](bool fresh, const std::vector<Vec2>& points) {
    std::string out;
    std::vector<RaycastResult> hits;
    CanvasWalker walker(ui);
    if (fresh) walker.Walk();
    for (Vec2 p : points) {
      if (fresh)
        walker.Raycast(p, false, hits);
      else
        ui.Raycast(p, hits);
      out += (hits.empty() ? std::string("-") : hits.front().node->name()) + " ";
    }
    return out;
  };
  // Headless frames draw nothing: hits walk for themselves, but for a draw.
  engine.SetDrawOnDemand(true);
  for (const Change& change : changes) {
    // Every change is tried against both sources of a reusable walk: an earlier hit test and a
    // built draw list.
    for (bool drawn : {false, true}) {
      Parts s;
      build(s);
      // The sorting layer change alters the shared canvas, which outlives the parts, so it is put
      // back for each round.
      canvas->sortingLayerName = "Default";
      Frames(1);
      if (drawn) ui.BuildDrawList();
      // Taken after the optional draw and before the first hit, so the difference counts only the
      // walks that hits cause.
      const uint64_t walks = ui.stats.hitWalks;
      const std::vector<Vec2> at{At(change.at)};
      const std::string before = tops(false, at);
      // The result isn't needed: these 437 hits are there to show that they add no walk.
      tops(false, probes);
      EXPECT_EQ(ui.stats.hitWalks, walks + (drawn ? 0 : 1))
          << "an unchanged scene is walked once for all its hits, and not at all after a draw";
      change.apply(s);
      // Must stay the first look at the scene after the change; a fresh walk before it could hide
      // a stale one.
      const std::string after = tops(false, at);
      const std::string where = std::string(change.what) + (drawn ? ", after a draw" : "");
      EXPECT_EQ(after, tops(true, at)) << where;
      // Guards the test itself: a change that alters nothing at its point would let a stale walk
      // pass.
      EXPECT_NE(after, before) << where << ": the point's hit changes";
      EXPECT_EQ(tops(false, probes), tops(true, probes)) << where;
      // The scene holds these too, so they would pile up under the next round's parts. Destroying
      // the five top ones takes their children along.
      for (Own<Node>* n : {&s.a, &s.b, &s.clip, &s.soft, &s.group})
        if (*n) (*n)->DestroyImmediate();
    }
  }
}

TEST_F(EventTest, AHitAreaKeepsItsEdgesTurnedScaledAndGrown) {
  auto turned = Quad("turned", root.Get(), {200, 100}, {-300, 0});
  turned->SetLocalEulerAngles({0, 0, 90});
  turned->SetLocalScale({2, 1, 1});
  auto grown = Quad("grown", root.Get(), {100, 100}, {300, 0});
  // Negative padding pushes the edges outwards: the right one stands at 300 + 50 + 20 = 370,
  // between the two points tested below.
  grown->GetComponent<UIImage>()->raycastPadding = {-20, -20, -20, -20};
  // Turned a quarter and stretched along its own x, it stands 400 high and 100 wide.
  EXPECT_EQ(Top(At({-300, 199})), "turned");
  EXPECT_EQ(Top(At({-300, 201})), "");
  // The 100 of its width lies around x = -300, which puts its right edge at -250.
  EXPECT_EQ(Top(At({-251, 0})), "turned");
  EXPECT_EQ(Top(At({-249, 0})), "");
  EXPECT_EQ(Top(At({369, 0})), "grown") << "20 past its 50";
  EXPECT_EQ(Top(At({371, 0})), "");
}
