// The dialog queue, the mask under each dialog and the dialog base's
// animated close.
#include <chrono>
#include <thread>

#include "UIFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MaskPanel.h"

namespace UITest {
namespace {

using MainGame::MaskPanel;
using Show = UIMgr::DialogShowType;

// These tests queue dialogs over a board that SetUp has already opened, step frames by hand and
// check which dialog is on top, what lies under it and what the journal recorded. Opening is
// asynchronous, so a test requests dialogs first and then calls Showing, which runs frames until
// the top one has popped in and a mask exists. Closing is a request too while animations are on,
// and the queue moves on once the showing dialog is gone. The board's click counter tells whether
// a tap got through the mask.
struct DialogTest : UIModuleTest {
  ProbeA* board = nullptr;
  void SetUp() override {
    UIModuleTest::SetUp();
    mgr->OpenPanel<ProbeA>();
    Settle();
    board = mgr->FindPanel<ProbeA>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use board
    // without checking it.
    ASSERT_NE(board, nullptr);
  }
  // The dialog on top, once loaded and popped in.
  ProbeDialog* Top() {
    auto& list = mgr->activePanelInfoList();
    // The cast gives null both for a panel that is no ProbeDialog, such as the board, and for a
    // record whose panel has not loaded yet.
    return list.empty() ? nullptr : dynamic_cast<ProbeDialog*>(list.back()->abstractPanel());
  }
  // The dialog on top once it has loaded, popped in and has its mask.
  ProbeDialog* Showing() {
    // Waiting for the end of the animation matters: a close requested during the pop-in is
    // dropped. The outcome of the wait is not reported, so the result can still be null.
    Until([&] { return Top() && !Top()->isAnimating() && mgr->FindPanel<MaskPanel>(); });
    return Top();
  }
  std::vector<std::string> Opens() {
    std::vector<std::string> out;
    // The prefix keeps the board's own entries out of the list.
    for (auto& l : Journal())
      if (l.starts_with("Dialog") && l.find(".OnPanelOpen") != std::string::npos) out.push_back(l);
    return out;
  }
  // Beside the dialog's box, over the board's full-screen button.
  static constexpr Kivra::Vec2 kBeside{540, 150};
};

TEST_F(DialogTest, QueuedDialogsShowOnceEachInOrderEachOverAMaskThatClosesWithIt) {
  EXPECT_EQ(mgr->OpenDialogPanel<DialogA>(), nullptr) << "loading: no instance yet";
  mgr->OpenDialogPanel<DialogB>();
  EXPECT_EQ(mgr->OpenDialogPanel<DialogB>(), nullptr);
  mgr->OpenDialogPanel<DialogC>();
  // A is being shown and no longer counts as waiting, which leaves one B and C.
  EXPECT_EQ(mgr->queuedDialogCount(), 2u) << "the second B is dropped while B waits";

  for (const char* name : {"DialogA", "DialogB", "DialogC"}) {
    SCOPED_TRACE(name);
    // Held by Ref: the next dialog may be made where this one was.
    Kivra::Ref<ProbeDialog> dialog = Showing();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->name(), name);
    // Held by Ref like the dialog, so that the check after the close can see it turn false instead
    // of touching a destroyed panel.
    Kivra::Ref<MaskPanel> mask = mgr->FindPanel<MaskPanel>();
    ASSERT_TRUE(mask);
    EXPECT_EQ(InfoOf(mask.Get())->sortIndex(), InfoOf(dialog.Get())->sortIndex() - 1) << "directly under the dialog";
    EXPECT_LT(mask->maxSortingOrder(), dialog->sortOrder() + 1);
    EXPECT_GT(mask->sortOrder(), board->sortOrder());
    EXPECT_EQ(TopHit(kBeside), "UIRoot/PanelRoot/MaskPanel/Dim");
    Tap(kBeside);
    EXPECT_EQ(board->clicks, 0) << "the mask takes the taps meant for the board";

    dialog->CloseSelfPanel();  // scales out first
    // Two frames into the scale-out the dialog still counts as open; after 16 in all it has
    // closed.
    Frames(2);
    EXPECT_TRUE(mgr->IsPanelOpen(dialog.Get()));
    Frames(14);
    EXPECT_FALSE(dialog) << "closed, and gone at the end of the frame";
    EXPECT_FALSE(mask) << "its mask went with it";
  }
  Settle();
  // The exact list proves the order and also that the dropped second B did not show later.
  EXPECT_EQ(Opens(),
            (std::vector<std::string>{"DialogA.OnPanelOpen()", "DialogB.OnPanelOpen()", "DialogC.OnPanelOpen()"}));
  EXPECT_EQ(mgr->doingCommand(), nullptr);
  Tap(kBeside);
  EXPECT_EQ(board->clicks, 1) << "with the last dialog gone, taps reach the board";
}

TEST_F(DialogTest, APanelThatCannotLoadAnswersItsOpenerWithNullAndLeavesNoRecord) {
  std::vector<AbstractPanel*> heard;
  // The listener stores what it is given, so one null entry tells apart being called with null,
  // not being called and being called twice.
  mgr->OpenTopPanel<DialogNoTemplate>(PanelCallback::Bind(mgr, [&](AbstractPanel* p) { heard.push_back(p); }));
  Settle();
  EXPECT_EQ(heard, std::vector<AbstractPanel*>{nullptr}) << "told once, so that it can give up";
  EXPECT_EQ(mgr->FindPanel<DialogNoTemplate>(), nullptr);
  EXPECT_EQ(TakeErrors("Not Find ResCreate For Res:DialogNoTemplate"), 1);
}

TEST_F(DialogTest, ADialogThatCannotLoadIsLoggedAndDroppedAndTheNextOneShows) {
  mgr->OpenDialogPanel<DialogNoTemplate>();  // registered, no template
  mgr->OpenDialogPanel<DialogA>();
  mgr->OpenDialogPanel(TestUI::NoPanel, Show::Normal, true, {});  // a template without a panel
  mgr->OpenDialogPanel(424242, Show::Normal, true, {});           // never registered
  mgr->OpenDialogPanel<DialogB>();

  ProbeDialog* a = Showing();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "DialogA");
  EXPECT_EQ(TakeErrors("Dialog dropped, its UI could not be loaded: DialogNoTemplate"), 1);
  EXPECT_EQ(TakeErrors("Not Find ResCreate For Res:DialogNoTemplate"), 1) << "the loader's own error";

  // Closing A lets the queue run on past the two bad requests to B, so their errors are checked
  // after B shows.
  a->CloseSelfPanel();
  // A is still on top at this moment, but it is scaling out and so counts as animating; Showing
  // therefore waits for B and does not return A again.
  ProbeDialog* b = Showing();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name(), "DialogB");
  EXPECT_EQ(TakeErrors("Not Find AbstractPanel In UI: 900002"), 1);
  EXPECT_EQ(TakeErrors("Dialog dropped, its UI could not be loaded: NoPanel"), 1);
  EXPECT_EQ(TakeErrors("Failed to OpenPanel, Not Find UIData for UIID:424242, Please Register In UI DataTable!"), 1);
  EXPECT_EQ(mgr->FindPanel<DialogNoTemplate>(), nullptr) << "its record is gone too";
}

TEST_F(DialogTest, ADialogThatGoesWithoutClosingStillLetsTheNextOneShow) {
  mgr->OpenDialogPanel<DialogA>();
  mgr->OpenDialogPanel<DialogB>();
  mgr->OpenDialogPanel<DialogC>();
  mgr->ClosePanel<DialogA>();  // while it loads: it never opens, so never runs its close action
  ProbeDialog* b = Showing();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->name(), "DialogB");
  b->node()->Destroy();  // from outside: no close entry, no close action
  // One frame for the manager to notice that the panel's node is gone.
  Frames(1);
  ProbeDialog* c = Showing();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name(), "DialogC");
  EXPECT_EQ(mgr->queuedDialogCount(), 0u);
  // No entry at all: A was closed before its panel was woken, so not even its init hook ran.
  EXPECT_TRUE(JournalOf("DialogA.").empty());
}

TEST_F(DialogTest, AKeptDialogAskedForAgainWhileItShowsShowsAgain) {
  // A registration that keeps its closed instance: the close that advances
  // the queue takes the same record back from the cache.
  mgr->OpenDialogPanel(TestUI::Cached, Show::Normal, true, {});
  Settle();
  AbstractPanel* p = mgr->FindPanel(TestUI::Cached);
  ASSERT_NE(p, nullptr);
  mgr->OpenDialogPanel(TestUI::Cached, Show::Normal, true, {});
  // A request for the dialog that is showing is queued; the duplicate check in the first test
  // concerned one that was still waiting.
  EXPECT_EQ(mgr->queuedDialogCount(), 1u);
  mgr->ClosePanelAsUIID(TestUI::Cached);
  Settle();
  ASSERT_TRUE(mgr->IsPanelOpen(p)) << "shown a second time";
  EXPECT_EQ(p->node()->layer(), 5);
  EXPECT_EQ(JournalOf("Cached.OnOpen").size(), 2u);
  EXPECT_EQ(mgr->queuedDialogCount(), 0u);
  mgr->ClosePanelAsUIID(TestUI::Cached);
  Settle();
  EXPECT_FALSE(mgr->IsPanelOpen(p));
  EXPECT_EQ(mgr->doingCommand(), nullptr);
  // One entry after two closes: the second showing reused the kept record and did not add another.
  EXPECT_EQ(mgr->cachedPanelList().size(), 1u);
}

TEST_F(DialogTest, ClearingTheQueueLeavesTheShowingDialogAndDropsTheWaitingOnes) {
  mgr->OpenDialogPanel<DialogA>();
  mgr->OpenDialogPanel<DialogB>();
  ProbeDialog* a = Showing();
  ASSERT_NE(a, nullptr);
  mgr->ClearAllDialogPanel();
  EXPECT_TRUE(mgr->IsPanelOpen(a));
  a->CloseSelfPanel();
  // Long enough for A to scale out and for B to load and appear, had it still been queued.
  Settle(30);
  EXPECT_EQ(mgr->FindPanel<DialogA>(), nullptr);
  EXPECT_EQ(mgr->FindPanel<DialogB>(), nullptr) << "B never shows";
  EXPECT_EQ(mgr->doingCommand(), nullptr);
}

TEST_F(DialogTest, AReopenedDialogPopsInAgainOverOneMask) {
  mgr->OpenDialogPanel<DialogA>();
  Kivra::Ref<ProbeDialog> a = Showing();
  ASSERT_TRUE(a);
  int first = 0, second = 0;
  a->AddAnimOpenAction([&] { ++first; });
  a->AddAnimOpenAction([&] { ++second; });  // replaces the first
  // Opening by id an already open panel gives it a higher index, so the mask has to be moved up
  // after it.
  mgr->OpenPanel(a->uiID(), UIArgs{2});
  Frames(1);
  EXPECT_TRUE(a->isAnimating()) << "the pop-in plays again";
  EXPECT_EQ(JournalOf("DialogA.OnPanelOpen").back(), "DialogA.OnPanelOpen(2)");
  Settle(30);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  int masks = 0;
  // Counts the records whose panel is a mask; a second one left from the first opening would make
  // it 2.
  for (auto& r : mgr->activePanelInfoList()) masks += dynamic_cast<MaskPanel*>(r->abstractPanel()) != nullptr;
  EXPECT_EQ(masks, 1);
  EXPECT_EQ(InfoOf(mgr->FindPanel<MaskPanel>())->sortIndex(), InfoOf(a.Get())->sortIndex() - 1)
      << "under the dialog's new index";
  mgr->OpenPanel(a->uiID());
  Settle(30);
  EXPECT_EQ(second, 1) << "ran once, and gone at the next open";

  // Without its animations the dialog opens and closes at once.
  a->showAnim = false;
  mgr->OpenPanel(a->uiID());
  Frames(1);
  EXPECT_FALSE(a->isAnimating());
  // No frame is run before the check: without animations the close takes effect within the call.
  a->CloseSelfPanel();
  EXPECT_FALSE(mgr->IsPanelOpen(a.Get()));
}

TEST_F(DialogTest, ShowNewOpensAtOnceAboveTheQueueAndLeavesItAlone) {
  mgr->OpenDialogPanel<DialogA>();
  mgr->OpenDialogPanel<DialogB>();
  int actions = 0;
  // Counts just calls that bring a real panel, so the 1 below means that the action ran once and
  // with C.
  mgr->OpenDialogPanel<DialogC>(Show::ShowNew, true, [&](AbstractPanel* p) { actions += p != nullptr; });
  Settle(30);
  auto* c = mgr->FindPanel<DialogC>();
  auto* a = mgr->FindPanel<DialogA>();
  ASSERT_TRUE(c && a);
  EXPECT_EQ(actions, 1);
  EXPECT_GT(InfoOf(c)->sortIndex(), InfoOf(a)->sortIndex());
  EXPECT_EQ(mgr->FindPanel<DialogB>(), nullptr);
  c->CloseSelfPanel();
  Settle(30);
  EXPECT_EQ(mgr->FindPanel<DialogB>(), nullptr) << "C's close does not advance the queue";
  EXPECT_NE(mgr->FindPanel<MaskPanel>(), nullptr) << "A still has its mask";
  // Asking for the showing dialog queues it again: it shows once more after it closes.
  mgr->OpenDialogPanel<DialogA>();
  a->CloseSelfPanel();
  // B was already waiting when A was asked for again, so it comes first and A follows it.
  EXPECT_EQ(Showing()->name(), "DialogB");
  Showing()->CloseSelfPanel();
  EXPECT_EQ(Showing()->name(), "DialogA");
}

TEST_F(DialogTest, ClosesDuringAnAnimationAreDroppedAndAPanelPointerClosesAtOnce) {
  mgr->OpenDialogPanel<DialogA>();
  // Loading takes a varying number of frames: catch the pop-in as it starts.
  Kivra::Ref<DialogA> a;
  // Stepping one frame at a time stops at the first animating frame, which Settle or Showing would
  // run past. The limit of 600 ends the loop if the dialog never loads, and the short sleep gives
  // the loading time to progress.
  for (int i = 0; i < 600 && !(a && a->isAnimating()); ++i) {
    Frames(1);
    a = mgr->FindPanel<DialogA>();
    if (!a) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->isAnimating()) << "popping in";
  EXPECT_GE(a->animRoot->localScale().x, 0.5f) << "the pop-in starts at half size";
  EXPECT_LT(a->animRoot->localScale().x, 1.0f);
  a->CloseSelfPanel();
  // More frames than a scale-out takes, so a close that was merely delayed would show up here.
  Frames(30);
  EXPECT_TRUE(mgr->IsPanelOpen(a.Get())) << "a close during the pop-in does nothing";

  a->CloseSelfPanel();
  a->CloseSelfPanel();  // a second tap while it scales out
  Frames(20);
  EXPECT_FALSE(a) << "closed and gone";
  // One entry although close was called three times: the first call fell in the pop-in and the
  // last in the scale-out.
  EXPECT_EQ(JournalOf("DialogA.OnClose").size(), 1u);

  mgr->OpenDialogPanel<DialogA>();
  a = dynamic_cast<DialogA*>(Showing());
  ASSERT_TRUE(a);
  // The pointer's static type picks the function: through AbstractPage* the page's close runs, not
  // the dialog's animated one, on the same object.
  AbstractPage* asPage = a.Get();
  asPage->CloseSelfPanel();  // the page's own close: no scale-out
  EXPECT_FALSE(mgr->IsPanelOpen(a.Get()));
  // Still at full scale, so no scale-out was started.
  EXPECT_FLOAT_EQ(a->animRoot->localScale().x, 1.0f);
  EXPECT_EQ(mgr->FindPanel<MaskPanel>(), nullptr) << "the mask goes with it all the same";
}

}  // namespace
}  // namespace UITest
