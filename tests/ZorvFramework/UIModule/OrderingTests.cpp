// Sort indexes by range, canvas orders, hide masks and parking.
#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/GraphicRaycaster.h"
#include "Engine/UI/UISystem.h"
#include "UIFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

namespace UITest {
namespace {

TEST_F(UIModuleTest, SortIndexesComeByRangeAndOnlyTheNewestIsGivenBack) {
  UIRoot* root = mgr->uiRoot();
  EXPECT_EQ(root->RequireNextPanelSortingOrder(PanelType::Bottom), 0);
  EXPECT_EQ(root->RequireNextPanelSortingOrder(PanelType::Top), 10000010);
  // Giving the Top index back lets ProbeA receive the same 10000010 when it is reopened as a Top
  // panel below.
  root->ReleasePanelSortingOrder(10000010);

  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel<ProbeB>();
  mgr->OpenPanel<ProbeC>();
  // A panel that is not found reads as -100, which matches no expected index, so a failed open
  // shows up as a wrong number instead of a null dereference.
  auto index = [&](auto* p) { return p ? InfoOf(p)->sortIndex() : -100; };
  Settle();
  EXPECT_EQ(index(mgr->FindPanel<ProbeA>()), 20);
  EXPECT_EQ(index(mgr->FindPanel<ProbeB>()), 30);
  EXPECT_EQ(index(mgr->FindPanel<ProbeC>()), 40);
  // ProbeC holds 40, the last index handed out in its range, so closing it frees 40 and the
  // reopened panel gets 40 again.
  mgr->ClosePanel<ProbeC>();
  mgr->OpenPanel<ProbeC>();
  Settle();
  EXPECT_EQ(index(mgr->FindPanel<ProbeC>()), 40) << "the newest index comes back";
  // ProbeB holds 30 while 40 was handed out after it, so closing it frees nothing for reuse and
  // the next index is 50.
  mgr->ClosePanel<ProbeB>();
  mgr->OpenPanel<ProbeB>();
  Settle();
  EXPECT_EQ(index(mgr->FindPanel<ProbeB>()), 50) << "an older one does not";

  // A Top panel sorts above every Auto one, a Bottom one below.
  mgr->ClosePanel<ProbeA>();
  mgr->OpenTopPanel<ProbeA>();
  mgr->OpenPanel(TestUI::Negative, PanelType::Bottom, {});
  Settle();
  auto& list = mgr->activePanelInfoList();
  // The four are Negative at the bottom, ProbeC at 40, ProbeB at 50 and ProbeA on top. The list
  // runs from lowest to highest, so front and back show the two outer ranges.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.front()->uiID(), -7);
  EXPECT_EQ(list.back()->abstractPanel(), mgr->FindPanel<ProbeA>());
  EXPECT_EQ(index(mgr->FindPanel<ProbeA>()), 10000010);
}

TEST_F(UIModuleTest, CanvasesAreNumberedInStepsOfTenAndAFixedOneKeepsItsOwn) {
  mgr->OpenPanel<CanvasPanel>();
  mgr->OpenPanel<ProbeA>();
  Settle();
  CanvasPanel* low = mgr->FindPanel<CanvasPanel>();
  ProbeA* up = mgr->FindPanel<ProbeA>();
  ASSERT_TRUE(low && up);
  // An empty path means the panel's own node. The path must name an existing node with a Canvas,
  // since neither lookup is checked.
  auto order = [](AbstractPanel* p, const char* path) {
    Kivra::Node* n = *path ? p->node()->Find(path) : p->node();
    return n->GetComponent<Kivra::Canvas>()->sortingOrder;
  };
  // Two numbered canvases below, one above: 0 and 10, then 20.
  EXPECT_EQ(order(low, ""), 0);
  EXPECT_EQ(order(low, "Inner"), 10);
  EXPECT_EQ(order(low, "Fixed"), 7);
  EXPECT_EQ(order(up, ""), 20);
  // This is the first order after the panel's own, not the highest one in use: its numbered
  // canvases stand at 0 and 10, and the 20 is where ProbeA's canvas starts.
  EXPECT_EQ(low->maxSortingOrder(), 20);

  // Renumbering starts from the given base and goes up by ten for each numbered canvas: 100 for
  // the root, 110 for Inner, and 120 left as the next free order. Fixed is passed over and uses up
  // no step.
  low->SetSiblingIndexAndSortingOrder(0, 100);
  EXPECT_EQ(order(low, ""), 100);
  EXPECT_EQ(order(low, "Inner"), 110);
  EXPECT_EQ(order(low, "Fixed"), 7);
  EXPECT_EQ(low->maxSortingOrder(), 120);
  auto* inner = low->node()->Find("Inner")->GetComponent<Kivra::Canvas>();
  EXPECT_TRUE(inner->overrideSorting);
  EXPECT_EQ(inner->sortingLayerName, "Default") << "the root canvas's layer";
  // Numbering turns overrideSorting on for Inner but leaves Fixed alone altogether, its order as
  // well as this flag.
  EXPECT_FALSE(low->node()->Find("Fixed")->GetComponent<Kivra::Canvas>()->overrideSorting);
}

TEST_F(UIModuleTest, ObserversFollowTheNewOrdersAndThoseAddedByAPageHookToo) {
  mgr->OpenPanel<CanvasPanel>();
  Settle();
  CanvasPanel* panel = mgr->FindPanel<CanvasPanel>();
  ASSERT_TRUE(panel);
  Kivra::Node* inner = panel->node()->Find("Inner");
  // The observer sits on the given node, while the particle system it drives is on a new child.
  // Both target Inner's canvas, so the expected order is Inner's order plus the offset. The handle
  // from Create is dropped at once, so the test counts on the parent to keep the child.
  auto follow = [&](Kivra::Node* at, int offset) {
    auto* fx = Kivra::Node::Create("fx", at).Get()->AddComponent<Kivra::UIParticleSystem>();
    auto* observer = at->AddComponent<SortingOrderObserver>();
    observer->m_TargetCanvas = inner->GetComponent<Kivra::Canvas>();
    observer->m_Renderer = fx;
    observer->m_OrderOffset = offset;
    return fx;
  };
  Kivra::Node* hidden = Kivra::Node::Create("Hidden", inner).Get();
  hidden->SetActive(false);
  auto* early = follow(hidden, 1);
  Kivra::UIParticleSystem* late = nullptr;
  // The hook runs while the panel is being renumbered, and the check on `late` makes it add its
  // observer at the first call only. It captures locals by reference, so it must not be called
  // after the test body; the fixture's destructor clears it.
  OnSortingLayerUpdateHook() = [&](AbstractPanel&) {
    if (!late) late = follow(Kivra::Node::Create("Late", inner).Get(), 2);
  };
  panel->SetSiblingIndexAndSortingOrder(0, 100);
  // With a base of 100, Inner gets 110, so offset 1 gives 111 here and offset 2 gives 112 for the
  // late one. Reading Inner's order before the renumbering would give a lower number.
  EXPECT_EQ(early->sortingOrder(), 111) << "inactive, told after the canvases were numbered";
  ASSERT_TRUE(late);
  EXPECT_EQ(late->sortingOrder(), 112) << "added by the page's hook, still told";
}

TEST_F(UIModuleTest, AHidingPanelParksThoseBelowAndAnUninteractiveOneTakesTheirInput) {
  mgr->OpenPanel<ProbeA>();
  mgr->OpenPanel<ProbeB>();
  Settle();
  ProbeA* a = mgr->FindPanel<ProbeA>();
  ProbeB* b = mgr->FindPanel<ProbeB>();
  // The position before parking is kept to show later that the panel comes back to exactly this
  // place.
  const Kivra::Vec3 home = a->node()->localPosition();
  Journal().clear();

  // ProbeB was opened last and lies above ProbeA, so its mask acts on ProbeA. The change is
  // checked after one frame.
  b->SetHideMask(PanelHideMask::Hide);
  Frames(1);
  EXPECT_EQ(a->node()->layer(), 10);
  EXPECT_EQ(a->node()->Find("Box")->layer(), 10) << "the whole tree";
  EXPECT_EQ(a->node()->localPosition(), Kivra::Vec3(5000, 6000, 0));
  // Parking works through layer and position alone: the node stays active.
  EXPECT_TRUE(a->node()->activeSelf());

  // Opened under it: not woken, not opened, until it can be seen.
  mgr->OpenPanel(TestUI::Negative, PanelType::Bottom, {});
  Settle();
  EXPECT_TRUE(JournalOf("Negative.").empty());

  // Going from Hide to UnInteractive brings ProbeA back to its layer and position but switches its
  // raycaster off. The journal was cleared before the masks were set, so it must hold exactly one
  // hide and one visible call.
  b->SetHideMask(PanelHideMask::UnInteractive);
  Frames(1);
  EXPECT_EQ(a->node()->layer(), 5);
  EXPECT_EQ(a->node()->localPosition(), home);
  EXPECT_FALSE(a->node()->GetComponent<Kivra::GraphicRaycaster>()->enabled()) << "seen, not touched";
  EXPECT_EQ(JournalOf("ProbeA."), (std::vector<std::string>{"ProbeA.OnBecomeHide", "ProbeA.OnBecomeVisible"}));
  // Negative waited under the Hide mask and is opened now that it can be seen, once and not again
  // for the earlier request.
  EXPECT_EQ(JournalOf("Negative.OnPanelOpen").size(), 1u);

  // Switched off by its owner, a panel hides but masks nothing below.
  b->SetHideMask(PanelHideMask::Hide);
  // The Hide mask is still set on ProbeB, yet it has no effect while the panel itself is hidden;
  // ShowSelfPanel brings it back into force.
  b->HideSelfPanel();
  Frames(1);
  EXPECT_EQ(b->node()->layer(), 10);
  EXPECT_EQ(a->node()->layer(), 5);
  EXPECT_TRUE(a->node()->GetComponent<Kivra::GraphicRaycaster>()->enabled());
  b->ShowSelfPanel();
  Frames(1);
  EXPECT_EQ(b->node()->layer(), 5);
  EXPECT_EQ(a->node()->layer(), 10);
  mgr->ClosePanel(b);
  Frames(1);
  EXPECT_EQ(a->node()->layer(), 5);
  EXPECT_EQ(a->node()->localPosition(), home);
  // The mask ends with the panel that set it, for both panels below.
  EXPECT_EQ(mgr->FindPanel(TestUI::Negative)->node()->layer(), 5);
}

TEST_F(UIModuleTest, TreeHelpersReachInactiveNodesAndObserversFollowTheirCanvas) {
  Kivra::Own<Kivra::Node> root = Kivra::Node::Create("Root");
  Kivra::Node* hidden = Kivra::Node::Create("Hidden", root.Get()).Get();
  Kivra::Node* own = Kivra::Node::Create("Own", root.Get()).Get();
  hidden->SetActive(false);
  auto* canvas = root->AddComponent<Kivra::Canvas>();
  canvas->sortingOrder = 40;
  auto* inner = hidden->AddComponent<Kivra::UIParticleSystem>();
  auto* mine = own->AddComponent<Kivra::UIParticleSystem>();
  auto* observer = root->AddComponent<SortingOrderObserver>();
  // Only `mine` is assigned directly; `inner`, on the inactive node, can be reached only through
  // allChild.
  observer->m_Renderer = mine;
  observer->m_OrderOffset = 3;
  observer->allChild = true;  // after its wake: collected at the first update

  observer->OnSortingOrderUpdate();
  EXPECT_EQ(mine->sortingOrder(), 0) << "no target canvas: nothing changes";
  observer->m_TargetCanvas = canvas;
  // The canvas order 40 plus the offset 3 gives 43 for both particle systems.
  observer->OnSortingOrderUpdate();
  EXPECT_EQ(mine->sortingOrder(), 43);
  EXPECT_EQ(inner->sortingOrder(), 43) << "inactive ones too";

  UITools::SetGameObjectLayer(root.Get(), 10);
  EXPECT_EQ(hidden->layer(), 10);

  EXPECT_EQ(UIFinder::Find<Kivra::Canvas>(root.Get(), "Hidden"), nullptr) << "there, without the component";
  EXPECT_EQ(UIFinder::FindInChildChildren<Kivra::Canvas>(root.Get(), "Nope", true), nullptr);
  // The failed search by name logs two different errors. Neither text contains the other, so each
  // call takes one, and one left behind would fail the test in TearDown.
  EXPECT_EQ(TakeErrors("Error Not Find Obj:Nope"), 1);
  EXPECT_EQ(TakeErrors("Error Not Find:Nope"), 1);
}

struct DenseScreen : UIModuleTest {
  void SetUp() override {
    // The density has to be set before the base SetUp, because that is where the UI root comes up
    // and works out its drag threshold.
    Kivra::UISystem::Get().SetDpi(480);
    UIModuleTest::SetUp();
  }
};

TEST_F(DenseScreen, TheUIRootSetsTheDragThresholdFromTheScreenDensity) {
  ASSERT_NE(Kivra::EventSystem::current(), nullptr) << "the root's own, woken as the scene had none";
  EXPECT_EQ(Kivra::EventSystem::current()->pixelDragThreshold, 12) << "480 dots per inch over 40";
}

}  // namespace
}  // namespace UITest
