// Opening, re-opening, finding, caching and closing panels; masters and
// dependents; hooks that open and close panels while the manager works.
#include "UIFixture.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyCodeTracker.h"

namespace UITest {
namespace {

// The tests send requests to the manager, let it settle and compare the panels found, their
// records and the journal of hook calls. A first open returns null because the template is still
// loading; the hooks run later, during the frames that Settle steps. The journal, the captured log
// lines and the open hook are shared state, so they are cleared or set right before the step that
// they are meant to observe. Several tests close panels from inside a hook or listener to check
// that the manager's own pass survives it.
TEST_F(UIModuleTest, OpeningAnOpenPanelByClassOrById) {
  int calls = 0;
  EXPECT_EQ(mgr->OpenPanel<ProbeA>(UIArgs{1}), nullptr) << "loading";
  Settle();
  ProbeA* a = mgr->FindPanel<ProbeA>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(JournalOf("ProbeA."),
            (std::vector<std::string>{"ProbeA.OnUIInit", "ProbeA.OnBecomeVisible", "ProbeA.OnOpen",
                                      "ProbeA.OnPanelOpen(1)", "ProbeA.OnParamUpdate"}))
      << "shown by the visibility pass, then opened";
  const int32_t first = InfoOf(a)->sortIndex();

  // By class while open: logged, nothing else happens.
  EXPECT_EQ(mgr->OpenPanel<ProbeA>([&](AbstractPanel*) { ++calls; }, UIArgs{2}), a);
  EXPECT_TRUE(Logged("UITest::ProbeA Is Opened"));
  Settle();
  // The listener of the refused request is neither called nor kept for later.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(JournalOf("ProbeA.OnPanelOpen").size(), 1u);

  // By id: a higher index, the listener at once, the new arguments at the next re-sort.
  Journal().clear();
  EXPECT_EQ(mgr->OpenPanel(a->uiID(), [&](AbstractPanel* p) { calls += p == a; }, UIArgs{3}), a);
  // Counted before any frame has run, and just if the listener got this very panel.
  EXPECT_EQ(calls, 1);
  EXPECT_GT(InfoOf(a)->sortIndex(), first);
  Frames(1);
  EXPECT_EQ(JournalOf("ProbeA."), (std::vector<std::string>{"ProbeA.OnPanelOpen(3)", "ProbeA.OnParamUpdate"}))
      << "OnOpen only after a close";
}

TEST_F(UIModuleTest, APanelClosedByItsOwnOpenHookOrListenerIsNotUsedAfterwards) {
  struct Case {
    const char* what;
    bool inHook;
  };
  for (Case c : {Case{"open hook", true}, Case{"open listener", false}}) {
    SCOPED_TRACE(c.what);
    Journal().clear();
    lines.clear();
    // The hook runs for other panels too, so it checks the name; without that ProbeC would close
    // itself as well and the last checks would fail.
    OnPanelOpenHook() = c.inHook ? OpenHook([](AbstractPanel& self, const UIArgs&) {
      if (self.name() == "ProbeB") self.CloseSelfPanel();
    })
                                 : nullptr;
    bool later = false;
    PanelCallback listener;
    if (!c.inHook) listener = [](AbstractPanel* p) { UIMgr::Existing()->ClosePanel(p); };
    mgr->OpenPanel<ProbeB>(std::move(listener));
    auto* b = mgr->OpenPanel<ProbeB>();  // by class while loading: a second request
    (void)b;
    // Requested after ProbeB, to show that a panel vanishing in the middle of the pass does not
    // cost the ones behind it their turn.
    mgr->OpenPanel<ProbeC>([&](AbstractPanel*) { later = true; });
    Settle();
    EXPECT_EQ(mgr->FindPanel<ProbeB>(), nullptr);
    EXPECT_EQ(JournalOf("ProbeB.OnParamUpdate").size(), 0u) << "nothing after the close";
    // The listener comes before OnPanelOpen, so closing there leaves 0 entries, while closing
    // inside the hook leaves the one for the hook itself.
    EXPECT_EQ(JournalOf("ProbeB.OnPanelOpen").size(), c.inHook ? 1u : 0u);
    EXPECT_FALSE(Logged("打开界面: ProbeB"));
    EXPECT_TRUE(later) << "the panels after it still open";
    EXPECT_NE(mgr->FindPanel<ProbeC>(), nullptr);
    // Closed so that the second case starts without ProbeC; otherwise its request by class would
    // be refused as already open and later would stay false.
    mgr->ClosePanel<ProbeC>();
    Settle();
  }
}

TEST_F(UIModuleTest, NegativeIdsOtherThanMinusOneAreIds) {
  // A class whose name hashes below zero, and a value registered as -7.
  ASSERT_LT(UIInfoOf<ProbeA>()->hashID, -1);
  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel(TestUI::Negative, UIArgs{5});
  Settle();
  ProbeA* a = mgr->FindPanel<ProbeA>();
  AbstractPanel* n = mgr->FindPanel(TestUI::Negative);
  ASSERT_TRUE(a && n);
  EXPECT_EQ(a->uiName(), "ProbeA");
  EXPECT_EQ(n->uiName(), "Negative");
  EXPECT_EQ(n->uiID(), -7);
  // Looks among the ids of the enum, so ProbeA, known by its class hash, is not a candidate.
  EXPECT_EQ(mgr->FindTopPanel<TestUI>(), -7);
  // With false the list names ids to leave out: Negative is skipped and ProbeA is the highest of
  // the rest.
  EXPECT_EQ(mgr->FindTopPanel(std::vector<TestUI>{TestUI::Negative}, false), a->uiID());
  // With true the list names the ids to look for. Cached is not open, so the answer is -1, which
  // is why -1 cannot serve as an id.
  EXPECT_EQ(mgr->FindTopPanel(std::vector<TestUI>{TestUI::Cached}, true), -1);
  mgr->ClosePanelAsUIID(TestUI::Negative);
  mgr->ClosePanel(a);
  Settle();
  EXPECT_TRUE(mgr->activePanelInfoList().empty());
}

TEST_F(UIModuleTest, APanelWithACacheCountIsKeptHiddenAndComesBackWithItsRecord) {
  int calls = 0;
  mgr->OpenPanel(TestUI::Cached);
  Settle();
  AbstractPanel* p = mgr->FindPanel(TestUI::Cached);
  ASSERT_NE(p, nullptr);
  const int32_t id = p->panelID();
  mgr->ClosePanelAsUIID(TestUI::Cached);
  Settle();
  ASSERT_EQ(mgr->cachedPanelList().size(), 1u);
  EXPECT_TRUE(p->IsAlive());
  EXPECT_EQ(p->node()->layer(), 10) << "hidden, not destroyed";
  EXPECT_EQ(JournalOf("Cached.OnClose").size(), 1u);

  // From the cache the panel is returned by the call itself, unlike a first open, which returns
  // null while it loads.
  EXPECT_EQ(mgr->OpenPanel(TestUI::Cached, [&](AbstractPanel* q) { calls += q == p; }), p);
  EXPECT_EQ(calls, 1) << "at once";
  EXPECT_EQ(p->panelID(), id);
  Settle();
  EXPECT_EQ(p->node()->layer(), 5);
  // OnOpen runs again for each opening after a close, whereas OnUIInit below stays at one for the
  // life of the instance.
  EXPECT_EQ(JournalOf("Cached.OnOpen").size(), 2u);
  EXPECT_EQ(JournalOf("Cached.OnUIInit").size(), 1u) << "parked, not put to sleep: not woken again";

  // A game panel (cache count 0) is destroyed and comes back from its template.
  mgr->OpenPanel<ProbeC>();
  Settle();
  // Held by Ref, so that IsAlive can be asked after the panel has been destroyed.
  Kivra::Ref<ProbeC> c = mgr->FindPanel<ProbeC>();
  mgr->ClosePanel(c.Get());
  Settle();
  EXPECT_FALSE(c.IsAlive());
}

TEST_F(UIModuleTest, ADependentFollowsItsHighestMasterAndClosesWithTheLast) {
  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel<ProbeB>();
  Settle();
  ProbeA* a = mgr->FindPanel<ProbeA>();
  ProbeB* b = mgr->FindPanel<ProbeB>();
  ASSERT_TRUE(a && b);
  // Both masters ask for the same class, with offset 1 and different arguments; this leads to one
  // ProbeC with two masters.
  a->OpenDependPanel<ProbeC>(1, PanelCallback(), UIArgs{10});
  b->OpenDependPanel<ProbeC>(1, PanelCallback(), UIArgs{20});
  Settle();
  ProbeC* c = mgr->FindPanel<ProbeC>();
  ASSERT_NE(c, nullptr);
  // ProbeB was opened later and lies higher, so it decides both the place, its index + 1, and the
  // arguments, 20. The 10 from ProbeA is kept but not delivered yet.
  EXPECT_EQ(InfoOf(c)->sortIndex(), InfoOf(b)->sortIndex() + 1);
  EXPECT_EQ(JournalOf("ProbeC.OnPanelOpen"), std::vector<std::string>{"ProbeC.OnPanelOpen(20)"});

  mgr->ClosePanel(b);
  Settle();
  EXPECT_EQ(InfoOf(c)->sortIndex(), InfoOf(a)->sortIndex() + 1);
  EXPECT_EQ(JournalOf("ProbeC.OnPanelOpen").back(), "ProbeC.OnPanelOpen(10)") << "opened again for A";
  // Changing masters delivers new arguments but is no new opening, since ProbeC was not closed in
  // between.
  EXPECT_EQ(JournalOf("ProbeC.OnOpen").size(), 1u);

  // Opened for itself too, it outlives A; closed while shown for itself it stays for... nobody: it goes.
  mgr->OpenPanel(c->uiID(), UIArgs{30});
  Settle();
  mgr->ClosePanel(a);
  Settle();
  // With its last master gone, the request made for itself is what keeps ProbeC open.
  ASSERT_TRUE(mgr->IsPanelOpen(c));
  mgr->ClosePanel(c);
  Settle();
  EXPECT_TRUE(mgr->activePanelInfoList().empty());
}

TEST_F(UIModuleTest, ARecordsMastersOneEachTheHighestAndTheNewestOfEquals) {
  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel<ProbeB>();
  Settle();
  PanelInfo* a = InfoOf(mgr->FindPanel<ProbeA>());
  PanelInfo* b = InfoOf(mgr->FindPanel<ProbeB>());
  ASSERT_TRUE(a && b);
  const int32_t aIndex = a->sortIndex(), bIndex = b->sortIndex();
  // A record made by hand and not opened through the manager, so AddMaster, SelectNextMaster and
  // RemoveMaster can be checked step by step. Its masters are real open panels, because their
  // indexes are looked up.
  auto record = Kivra::Make<PanelInfo>();
  record->Set(-5, 99999);
  auto argOf = [&](int32_t master) { return std::any_cast<int>(record->GetOpenInfo(master)->Args.at(0)); };

  record->AddMaster(a->panelID(), 1, UIArgs{1});
  record->AddMaster(a->panelID(), 2, UIArgs{2});
  EXPECT_EQ(record->masterCount(), 1u) << "the same master twice keeps one parameter";
  EXPECT_EQ(argOf(a->panelID()), 2);
  // The offset is replaced along with the arguments: aIndex + 2, not + 1 and not + 3.
  EXPECT_EQ(record->sortIndex(), aIndex + 2) << "with the second call's offset";

  b->SetSortIndex(aIndex);  // two masters of one index: the one added last wins
  record->AddMaster(b->panelID(), 0, UIArgs{3});
  EXPECT_EQ(record->nextMaster(), b->panelID());
  // Given back its own index before the manager runs again, since b is a live record in its list.
  b->SetSortIndex(bIndex);

  mgr->ClosePanel<ProbeB>();
  Settle();
  // The record does not hear of the close by itself; the dead master is dropped when the next one
  // is selected.
  record->SelectNextMaster();
  EXPECT_EQ(record->masterCount(), 1u) << "a master no longer open is dropped";
  EXPECT_EQ(record->nextMaster(), a->panelID());
  record->RemoveMaster(a->panelID());
  // Without masters both the master and the index fall back to -1.
  EXPECT_EQ(record->nextMaster(), -1);
  EXPECT_EQ(record->sortIndex(), -1);
  mgr->ClosePanel<ProbeA>();
  Settle();
}

TEST_F(UIModuleTest, APanelClosedWhileItsTemplateLoadsBindsNothing) {
  // Taken before the request, so that a node left behind by the cancelled load would show as a
  // difference.
  const size_t panels = mgr->uiRoot()->panelRoot()->childCount();
  mgr->OpenPanel<ProbeC>();
  mgr->ClosePanel<ProbeC>();
  Settle();
  EXPECT_EQ(mgr->FindPanel<ProbeC>(), nullptr);
  EXPECT_TRUE(mgr->activePanelInfoList().empty());
  EXPECT_TRUE(JournalOf("ProbeC.").empty()) << "never woken, never opened";
  EXPECT_EQ(mgr->uiRoot()->panelRoot()->childCount(), panels);
}

TEST_F(UIModuleTest, AnOpenHookThatOpensAPanelRestartsTheReSortAndItSettlesOnce) {
  int updates = 0;
  // The listener captures updates by reference. The node it is bound to is declared after the
  // counter and so is destroyed before it.
  Kivra::Own<Kivra::Node> owner = Kivra::Node::Create("listener");
  EnumEventSystem::S().Register(EngineEventID::OnPanelUpdate,
                                OnEvent::Bind(owner.Get(), [&](int, const EventParams&) { ++updates; }));
  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel<ProbeC>();
  Settle();
  // Set once both panels are open, so that the first opening of ProbeA does not trigger it.
  OnPanelOpenHook() = [](AbstractPanel& self, const UIArgs&) {
    if (self.name() == "ProbeA") UIMgr::Existing()->ClosePanel<ProbeC>();
  };
  // Reset to leave out the updates from opening the two panels.
  updates = 0;
  mgr->OpenPanel(UIInfoOf<ProbeA>()->hashID, UIArgs{1});
  Frames(1);
  EXPECT_EQ(mgr->FindPanel<ProbeC>(), nullptr) << "closed within the same re-sort";
  // The close inside the hook changes the list during the pass, yet listeners hear of one finished
  // update, not one per restart.
  EXPECT_EQ(updates, 1);
}

TEST_F(UIModuleTest, TheBackKeyIsOfferedFromTheTopDown) {
  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel<ProbeB>();
  Settle();
  ProbeA* low = mgr->FindPanel<ProbeA>();
  ProbeB* top = mgr->FindPanel<ProbeB>();
  using R = BackKeyCodeResult;
  struct Case {
    R top, low;
    bool handled;
  } cases[] = {{R::PROCESS_AND_BLOCK, R::NONE, true},
               {R::PROCESS, R::NONE, true},
               {R::BLOCK, R::PROCESS, false},
               {R::NONE, R::PROCESS, true},
               {R::NONE, R::NONE, false}};
  // NONE passes the key on to the panel below. BLOCK stops it there without counting as handled,
  // so in the third case ProbeA would process it but is not asked.
  for (auto& c : cases) {
    top->backKey = c.top;
    low->backKey = c.low;
    KeyCodeEventInfo press;
    // The event carries the address of press, so the manager's answer is written into this local
    // and can be read after Send returns.
    EnumEventSystem::S().Send(EngineEventID::BackKeyDown, EventParams{std::any(&press)});
    EXPECT_EQ(press.IsProcess(), c.handled) << int(c.top) << " over " << int(c.low);
  }
  EnumEventSystem::S().Send(EngineEventID::BackKeyDown, EventParams{std::any(3)});  // not a press: ignored
}

}  // namespace
}  // namespace UITest
