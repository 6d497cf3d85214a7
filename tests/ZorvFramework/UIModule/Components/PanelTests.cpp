// Framework panels: the panel chain, float messages, transitions behind a
// cover, and pooled effects on their own panel. Float messages and a cover
// half in are drawn into ui-float-messages.png and ui-transition.png.
#include <chrono>
#include <thread>

#include "ComponentFixture.h"
#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "ZorvFramework/Scripts/Framework/EffectModule/EffectMgr.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Panels/FloatMessagePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Panels/PanelChain.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Panels/TransitionPanel.h"

namespace UITest {

// The panel a transition ends on; it notes when the cover has gone.
class TransitionTarget final : public AbstractPanel {
  KIVRA_COMPONENT(TransitionTarget, AbstractPanel)
  ZORV_UI_INFO(TransitionTarget)
 public:
  // The tests learn that a transition has ended from this journal entry: they wait with Until for
  // exactly one such line instead of counting frames, since loading takes a varying time.
  void OnTransitionFinish(bool mode) override { Journal().push_back("TransitionTarget.OnTransitionFinish"); }
  void OnClose() override { Journal().push_back("TransitionTarget.OnClose"); }
};
ZORV_REGISTER_PANEL(TransitionTarget, 0, 0)

class TestEffect final : public ZorvFramework::EffectBase {
  KIVRA_COMPONENT(TestEffect, ZorvFramework::EffectBase)
 public:
  int resets = 0;
  // Only counts, so that a test can tell that the node went through its pool's reset when it was
  // recycled.
  void Reset() override { ++resets; }
};
KIVRA_REGISTER_COMPONENT(TestEffect)

namespace {

using namespace ZorvFramework;
constexpr int32_t kColorFadeUI = 900100;

// Registers the framework's panels for the tests below. UIDataTable is filled through static calls
// and so outlives a single test; the function-local static runs its lambda once per process,
// however many tests call SetUp.
struct PanelTest : ComponentTest {
  void SetUp() override {
    ComponentTest::SetUp();
    static bool registered = [] {
      UIDataTable::AddPanelData(EngineUI::FloatMessagePanel, &FloatMessagePanel::StaticType(), true, 0);
      UIDataTable::AddPanelData(EngineUI::TransitionPanel, &TransitionPanel::StaticType(), true, 0);
      UIDataTable::AddPanelData(kColorFadeUI, "ColorFade", &ColorFadeTransition::StaticType(), true, 0);
      return true;
    }();
    (void)registered;
  }
  // The chain and the transition builder take a panel's numeric id, not its type, so tests go from
  // type to info to hashID.
  static int32_t Id(const UIInfoConfigAttribute* info) { return info->hashID; }
  // A null pointer counts as not open, so a failed lookup fails an EXPECT_TRUE here and never
  // reaches the manager.
  bool Open(AbstractPanel* p) const { return p && mgr->IsPanelOpen(p); }
};

// ---- panel chain --------------------------------------------------------------

TEST_F(PanelTest, AChainHidesWhatIsBelowAndShowsItAgain) {
  PanelChain chain;
  EXPECT_EQ(chain.panelCount(), 0);
  // Must leave the count at 0 and not take it to -1: the check for 3 after the three opens below
  // would otherwise find 2.
  chain.CloseTopPanel();  // nothing to close
  // No Settle between the three opens, on purpose: each panel is covered by the next before it has
  // loaded, so the chain has to keep the hidden state for panels that do not exist yet.
  chain.Open(Id(UIInfoOf<ProbeA>()), nullptr);
  chain.Open(Id(UIInfoOf<ProbeB>()), nullptr);
  chain.Open(Id(UIInfoOf<ProbeC>()), nullptr);
  Settle();
  auto* a = mgr->FindPanel<ProbeA>();
  auto* b = mgr->FindPanel<ProbeB>();
  auto* c = mgr->FindPanel<ProbeC>();
  ASSERT_TRUE(a && b && c);
  // A and B were still loading when they were hidden: that holds on arrival.
  EXPECT_FALSE(a->customVisibleFlag());
  EXPECT_FALSE(b->customVisibleFlag());
  EXPECT_TRUE(c->customVisibleFlag());
  EXPECT_EQ(chain.panelCount(), 3);

  // Takes C off the top. Only the panel directly below comes back, so B shows while A keeps its
  // hidden flag.
  chain.CloseTopPanel();
  Settle();
  EXPECT_FALSE(Open(c));
  EXPECT_TRUE(b->customVisibleFlag());
  EXPECT_FALSE(a->customVisibleFlag()) << "A waits for B to close";
  // Two closes in a row without frames between them: B goes, and A is closed in the same frame in
  // which it became the top. The count runs 2, 1, 0.
  chain.CloseTopPanel();
  chain.CloseTopPanel();
  Settle();
  EXPECT_EQ(mgr->FindPanel<ProbeA>(), nullptr);
  EXPECT_EQ(chain.panelCount(), 0);
}

TEST_F(PanelTest, APanelPoppedWhileLoadingNeverStaysAndADependentClosesAsOne) {
  PanelChain chain;
  chain.Open(Id(UIInfoOf<ProbeA>()), nullptr);
  chain.CloseTopPanel();  // before the manager has made it
  // Gives the load time to finish, so that the null lookup below means the late arrival was turned
  // away and not merely that it is still on its way.
  Settle();
  EXPECT_EQ(mgr->FindPanel<ProbeA>(), nullptr);

  auto* master = mgr->OpenPanel<ProbeC>();
  Settle();
  master = mgr->FindPanel<ProbeC>();
  ASSERT_NE(master, nullptr);
  // With a master as second argument, B opens as that panel's dependent. Closing the top of the
  // chain then takes B alone; C was opened through the manager, is no entry of the chain, and must
  // stay open.
  chain.Open(Id(UIInfoOf<ProbeB>()), master);
  Settle();
  ASSERT_NE(mgr->FindPanel<ProbeB>(), nullptr);
  EXPECT_EQ(InfoOf(mgr->FindPanel<ProbeB>())->currentMaster(), master->panelID()) << "opened under its master";
  chain.CloseTopPanel();
  Settle();
  EXPECT_EQ(mgr->FindPanel<ProbeB>(), nullptr);
  EXPECT_TRUE(Open(master));
  // Hands the chain a panel it did not open itself, so that CloseRootPanel has something to close.
  chain.SetRootPanel(master);
  chain.CloseRootPanel();
  Settle();
  EXPECT_EQ(mgr->FindPanel<ProbeC>(), nullptr);
}

// ---- float messages -----------------------------------------------------------

TEST_F(PanelTest, FloatMessagesDriftFadeAndThePanelClosesAfterTheLast) {
  FloatMessagePanel::ShowFloatMsg("Saved!");
  Settle(0);
  auto* panel = dynamic_cast<FloatMessagePanel*>(mgr->FindPanel(EngineUI::FloatMessagePanel));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->animItemCount(), 1);
  Frames(3);  // 0.05 s
  FloatMessagePanel::ShowFloatMsg("too soon");
  EXPECT_EQ(panel->animItemCount(), 1) << "dropped, not queued";
  Frames(6);
  const std::string longText = "A message long enough to need three lines in the toast, so that it grows taller";
  panel->ShowMsg(longText);
  EXPECT_EQ(panel->animItemCount(), 2);
  Kivra::Node* grown = nullptr;
  // The items are told apart by their text alone, so the long text must differ from the first
  // message.
  for (auto& child : panel->m_Root->children())
    if (child->GetComponentInChildren<Kivra::Text>()->text == longText) grown = child.Get();
  ASSERT_NE(grown, nullptr);
  EXPECT_GT(grown->rectTransform()->rect().height, 120) << "the background grows with the text";
  panel->OnPanelOpen(UIArgs{42});
  EXPECT_EQ(panel->animItemCount(), 2) << "a first argument that is no text shows nothing";

  Frames(30);
  // The frames around this line add up to 30 + 50 = 80 after the last message, 1.33 s and short of
  // its 1.5 s, so the panel is still open; the 12 further on make 92, or 1.53 s. Any frames the
  // picture itself takes come out of that margin of ten.
  auto img = Picture("ui-float-messages.png");
  // 1 s of drift and 0.5 s of fade for the last message.
  Frames(int(1.5 * 60) - 40);
  EXPECT_TRUE(Open(panel));
  // The panel may be destroyed during the next frames. The Ref then reads as null where the raw
  // pointer would dangle, and the check accepts either ending: gone, or still there without items.
  Kivra::Ref<FloatMessagePanel> alive(panel);
  Frames(12);
  EXPECT_TRUE(!alive || alive->animItemCount() == 0);
  Settle();
  EXPECT_EQ(mgr->FindPanel(EngineUI::FloatMessagePanel), nullptr) << "it closed itself";
}

// ---- transitions --------------------------------------------------------------

TEST_F(PanelTest, TheInstantTransitionOpensTheNextPanelAndClosesItself) {
  mgr->OpenPanel<ProbeA>();
  Settle();
  auto* pre = mgr->FindPanel<ProbeA>();
  TransitionHelper::CreateBuilder()
      ->SetPrePanel(pre)
      .SetNeedClosePrePanel(true)
      .SetNextPanelUIID(Id(UIInfoOf<TransitionTarget>()))
      .Open();
  ASSERT_TRUE(Until([&] { return JournalOf("TransitionTarget.OnTransitionFinish").size() == 1; }));
  Settle();
  EXPECT_NE(mgr->FindPanel<TransitionTarget>(), nullptr);
  EXPECT_EQ(mgr->FindPanel<ProbeA>(), nullptr) << "the previous panel closed";
  EXPECT_EQ(mgr->FindPanel(EngineUI::TransitionPanel), nullptr);

  // Opened without a builder, it closes at once.
  mgr->OpenTopPanel(EngineUI::TransitionPanel);
  Settle();
  EXPECT_EQ(mgr->FindPanel(EngineUI::TransitionPanel), nullptr);
}

TEST_F(PanelTest, AColourFadeCoversTheSwitchAndHoldsForItsDelay) {
  mgr->OpenPanel<ProbeA>();
  Settle();
  // The builder is kept and passed as the panel's argument, without Open(), because this test
  // picks the cover itself by opening kColorFadeUI.
  auto builder = TransitionHelper::CreateBuilder();
  builder->SetPrePanel(mgr->FindPanel<ProbeA>())
      .SetNeedClosePrePanel(true)
      .SetNextPanelUIID(Id(UIInfoOf<TransitionTarget>()));
  mgr->OpenTopPanel(kColorFadeUI, PanelCallback(), UIArgs{builder});
  // Frame by frame until the cover is up: the next panel loads meanwhile, and
  // waiting for that too would leave the fade further in the slower it loads.
  ColorFadeTransition* fade = nullptr;
  // At most 600 frames, ten seconds of game time. The short sleep gives loading some real time, as
  // the steps themselves advance only the game's clock.
  for (int i = 0; i < 600 && !fade; ++i) {
    engine.Step(1.0 / 60);
    fade = dynamic_cast<ColorFadeTransition*>(mgr->FindPanel(kColorFadeUI));
    if (!fade) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_NE(fade, nullptr);
  Frames(15);  // a quarter of a second: half in
  // Half covered after 0.25 s means a fade of 0.5 s, or about 0.033 of alpha a frame; the
  // tolerance of 0.08 therefore allows two frames of drift.
  EXPECT_NEAR(fade->m_FadeImage->color.a, 0.5f, 0.08f);
  EXPECT_NE(mgr->FindPanel<ProbeA>(), nullptr) << "the previous panel stays until the cover is in";
  auto img = Picture("ui-transition.png");
  // With the 15 before, at least 35 frames or 0.58 s: the 0.5 s fade in is over, and the switch of
  // panels behind the cover can take place.
  Frames(20);
  Settle();
  EXPECT_EQ(mgr->FindPanel<ProbeA>(), nullptr);
  ASSERT_NE(mgr->FindPanel<TransitionTarget>(), nullptr);
  // The next panel is open under a full cover for the 0.5 s delay.
  Frames(20);
  // Twenty frames are 0.33 s of the 0.5 s delay, so the fade out has not begun and alpha is
  // exactly 1. Frames that Settle runs after the switch use up part of the remaining 0.17 s.
  EXPECT_EQ(fade->m_FadeImage->color.a, 1);
  EXPECT_TRUE(JournalOf("TransitionTarget.OnTransitionFinish").empty());
  ASSERT_TRUE(Until([&] { return JournalOf("TransitionTarget.OnTransitionFinish").size() == 1; }));
  Settle();
  EXPECT_EQ(mgr->FindPanel(kColorFadeUI), nullptr);
}

TEST_F(PanelTest, AnUnregisteredNextPanelLetsTheCoverGoAndAnIrisRunsThroughItsEffect) {
  // A next panel that can never arrive must still end the transition, or the cover would stay over
  // everything. The failure is reported once.
  TransitionHelper::CreateBuilder()->SetNextPanelUIID(424242).Open();
  Settle(4);
  EXPECT_EQ(TakeErrors("no panel registered under UI id 424242"), 1);
  EXPECT_EQ(mgr->FindPanel(EngineUI::TransitionPanel), nullptr) << "finished, not stuck";

  // The test keeps its own share of the action to read effect() while the transition runs; it is
  // null until the effect has been made, hence the wait below.
  auto iris = std::make_shared<FadeInOutAction>();
  TransitionHelper::CreateBuilder()
      ->SetTransitionAction(iris)
      .SetNextPanelUIID(Id(UIInfoOf<TransitionTarget>()))
      .Open();
  ASSERT_TRUE(Until([&] { return iris->effect() != nullptr; }));
  SwitchAnimShaderEffect* effect = iris->effect();
  Frames(10);
  EXPECT_LT(effect->radius(), 0.46f) << "the opening shrinks";
  // The material follows a frame behind the tween.
  EXPECT_GE(effect->m_Image->material.params.x, effect->radius());
  // The radius is falling, so a material one frame late holds a larger or equal value, never a
  // smaller one. This upper bound shows that the shrinking has reached the material too.
  EXPECT_LT(effect->m_Image->material.params.x, 0.46f);
  ASSERT_TRUE(Until([&] { return JournalOf("TransitionTarget.OnTransitionFinish").size() == 1; }));
  Settle();
  EXPECT_EQ(mgr->FindPanel(EngineUI::TransitionPanel), nullptr);
  EXPECT_NE(mgr->FindPanel<TransitionTarget>(), nullptr);
}

// ---- pooled effects -----------------------------------------------------------

TEST_F(PanelTest, UIEffectsWaitForTheirPanelAndGoBackToTheirPool) {
  EffectMgr* fx = EffectMgr::S();
  ASSERT_NE(fx, nullptr);
  fx->AddEffectPool("FxBurst", 4, 1);
  // The node is returned at once although no particle panel exists yet; its parent is set only
  // when that panel has opened.
  Kivra::Node* first = fx->ShowUIEffect("FxBurst", {540, 960, 0}, 0, 7);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(fx->panel(), nullptr);
  Settle();
  ASSERT_NE(fx->panel(), nullptr) << "the particle panel opened";
  EXPECT_EQ(first->parent(), fx->panel()->node()) << "placed once the panel came";
  // Asked for 7 and given 1007: on the particle panel 1000 is added to the order.
  // ShowUIEffectInPanel further down uses its 42 as it is.
  EXPECT_EQ(first->GetComponent<Kivra::UIParticleSystem>()->sortingOrder(), 1007);
  EXPECT_EQ(first->layer(), 5);

  // Lasts 2 seconds, so the 122 frames below carry it just past its end. The first effect was
  // given 0 and does not run out, which is why one stays active afterwards.
  Kivra::Node* second = fx->ShowUIEffect("FxBurst", {100, 100, 0}, 2, 0, [&] { Journal().push_back("effect done"); });
  EXPECT_EQ(second->parent(), fx->panel()->node()) << "the remembered panel, at once";
  EXPECT_EQ(fx->activeEffects().size(), 2u);
  Frames(2 * 60 + 2);
  EXPECT_EQ(JournalOf("effect done").size(), 1u);
  EXPECT_EQ(second->GetComponent<TestEffect>()->resets, 1) << "back in its pool first";
  EXPECT_NE(second->parent(), fx->panel()->node());
  EXPECT_EQ(fx->activeEffects().size(), 1u);

  // In a panel of the caller's own, at the order it asks for.
  Kivra::Node* own = fx->ShowUIEffectInPanel("FxBurst", {300, 300, 0}, 0, mgr->uiRoot()->panelRoot(), 42);
  EXPECT_EQ(own->parent(), mgr->uiRoot()->panelRoot());
  EXPECT_EQ(own->GetComponent<Kivra::UIParticleSystem>()->sortingOrder(), 42);
  EXPECT_EQ(fx->activeEffects().size(), 2u);
  EXPECT_TRUE(fx->RecycleEffect(own));
  EXPECT_EQ(fx->activeEffects().size(), 1u);

  // An effect from no pool is destroyed and unlisted.
  Kivra::Node* loose = fx->ShowEffect("FxBurst", {0, 0, 0}, 0, 0);
  // The new name is what cuts the node off from its pool: RecycleEffect finds no pool for it,
  // returns false and destroys it.
  loose->SetName("FxLoose");
  Kivra::Ref<Kivra::Node> looseRef(loose);
  EXPECT_FALSE(fx->RecycleEffect(loose));
  Frames(1);
  EXPECT_FALSE(looseRef);
  EXPECT_EQ(fx->activeEffects().size(), 1u);
  EXPECT_EQ(fx->ShowEffect("NoSuchEffect", {0, 0, 0}, 0, 0), nullptr);
  TakeErrors("NoSuchEffect");
}

}  // namespace
}  // namespace UITest
