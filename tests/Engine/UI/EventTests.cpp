#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "UIFixture.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {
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
  void OnDrag(PointerEventData& d) override { moved += d.delta; }
  void OnEndDrag(PointerEventData&) override { g_trace->push_back(name() + ":EndDrag"); }
};
KIVRA_REGISTER_COMPONENT(Dragger)

struct EventTest : PointerFixture {
  std::vector<std::string> trace;
  EventTest() { g_trace = &trace; }
  std::string Top(Vec2 p) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(p, hits);
    return hits.empty() ? "" : hits.front().node->name();
  }
};
}  // namespace

TEST_F(EventTest, TheTopmostGraphicTakesTheHitInDrawingOrder) {
  auto below = Quad("below", root.Get(), {200, 200});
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
  auto* pc = popup->AddComponent<Canvas>();
  pc->overrideSorting = true;
  pc->sortingOrder = 5;
  EXPECT_EQ(Top(At({0, 0})), "glass") << "no raycaster: no input, not even blocking";
  popup->AddComponent<GraphicRaycaster>();
  EXPECT_EQ(Top(At({0, 0})), "popup");
  pc->sortingOrder = -5;
  EXPECT_EQ(Top(At({0, 0})), "glass");
  // Hidden layers are drawn by no one but still hit; parked panels are moved away.
  pc->sortingOrder = 5;
  popup->SetLayer(kLayerHiddenUI);
  EXPECT_EQ(Top(At({0, 0})), "popup");

  // A masked child takes no hit outside its mask.
  auto view = Quad("view", root.Get(), {100, 100}, {300, 0});
  view->AddComponent<Mask>();
  auto row = Quad("row", view.Get(), {400, 50});
  EXPECT_EQ(Top(At({300, 0})), "row");
  EXPECT_EQ(Top(At({420, 0})), "");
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
  EXPECT_EQ(trace, (std::vector<std::string>{"button:Enter", "button:Down", "button:Exit", "other:Enter", "button:Up",
                                             "other:Exit"}));
  trace.clear();
  // Moving off and back keeps the click.
  EventSystem::InjectPointer(PointerPhase::Down, At({0, 0}));
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 400}));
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
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 6}));
  Frames(1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "list:BeginDrag"), 0) << "inside the threshold";
  EventSystem::InjectPointer(PointerPhase::Move, At({0, 40}));
  EventSystem::InjectPointer(PointerPhase::Up, At({0, 40}));
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"row:Enter", "row:Down", "list:BeginDrag", "row:Up", "list:EndDrag",
                                             "row:Exit"}));
  EXPECT_FLOAT_EQ(dragger->moved.y, 34) << "drag deltas start past the threshold";
}

TEST_F(EventTest, InputNeedsAnEventSystemAndTakesThePauseIntoAccount) {
  auto button = Quad("button", root.Get(), {200, 200});
  button->AddComponent<Recorder>();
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
  EXPECT_EQ(trace.size(), 5u);
}

TEST_F(EventTest, AHandlerMayDestroyItsOwnObjectDuringTheSend) {
  auto button = Quad("button", root.Get(), {200, 200});
  auto* first = button->AddComponent<Recorder>();
  first->destroyOnClick = true;
  button->AddComponent<Recorder>();  // a second handler on the object that dies
  Ref<Node> ref(button.Get());
  button.Reset();
  Tap(At({0, 0}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "button:Click"), 1) << "the dead one's sibling is skipped";
  Tap(At({0, 0}));
  Frames(2);
}
