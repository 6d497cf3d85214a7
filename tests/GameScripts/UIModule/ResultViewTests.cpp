// The result views that no screen shows, built from their templates over the
// running game: the daily-passed and all-passed views and the level-up
// flourish. Each is shown as its show operation would, and drawn.
#include "Engine/Core/DateTime.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameLoopFixture.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Reward/PassedViews.h"
#include "GameScripts/UIModule/Components/Widgets/LevelUpAnim.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

using namespace MainGame;
using namespace GameLoopTest;
using Kivra::Testing::TestApp;

namespace {

constexpr const char* kRoot = "UIRoot/PanelRoot";

// Over the home screen, as a screen of its own would be.
Kivra::Own<Kivra::Node> OnTop(TestApp& app, const char* name) {
  // The caller's Own keeps the view alive. A failed Instantiate is handed back as null for the
  // caller to assert on, and a view without a Canvas comes back with its sorting untouched.
  Kivra::Own<Kivra::Node> holder = Kivra::Instantiate(name, app.Find(kRoot));
  if (auto* canvas = holder ? holder->GetComponent<Kivra::Canvas>() : nullptr) {
    canvas->overrideSorting = true;
    canvas->sortingOrder = 900;
  }
  return holder;
}

struct Sent : Kivra::Object {
  int count = 0;
  void On(int, const ZorvFramework::EventParams&) { ++count; }
};

Kivra::Testing::TestAppOptions OnADailyDay() {
  Kivra::Testing::TestAppOptions o;
  // The clock has to stand on the same day as the daily level the test picks, or the pass would
  // not count as today's first.
  o.wallClockMs = Kivra::DateTime(2025, 7, 14, 18, 0, 0, 0, Kivra::DateTimeKind::Utc).ToUnixMilliseconds();
  return Shipped(o);
}

}  // namespace

TEST_F(GameLoop, TheDailyPassedViewPaysTodaysFirstPassOnceAndContinuesOnlyAfterItsOpening) {
  TestApp app(OnADailyDay());
  ReachHome(app, 30);
  // ShowPassDaily takes no day, so the day is chosen and marked as passed in DailyMgr before the
  // view is shown.
  DailyMgr::S().UpdateDailyLevel(Kivra::DateTime(2025, 7, 14));
  DailyMgr::S().UpdateDailyPassed();
  // Locals are destroyed in reverse order, so this counter goes before `app` does. The UnRegister
  // at the end takes the handler out while its target still exists.
  Kivra::Own<Sent> sent(new Sent);
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::DailyContinue, ZorvFramework::OnEvent(sent.Get(), &Sent::On));

  Kivra::Own<Kivra::Node> holder = OnTop(app, "Result/GamePassedDaily");
  ASSERT_TRUE(holder);
  auto* view = holder->GetComponent<GamePassedDaily>();
  ASSERT_TRUE(view);
  EXPECT_FALSE(holder->activeSelf()) << "nothing shows it until asked";
  const int coins = UserMgr::S().Coins();
  view->ShowPassDaily();
  app.Run(0.5);
  EXPECT_EQ(view->date->text, "Jul 14, 2025");
  EXPECT_EQ(UserMgr::S().Coins(), coins + 50) << "today's first pass";
  // Called directly, 0.5 s in, while the opening still plays. The click must be dropped rather
  // than kept for later, as the final count of 1 leaves room for the button's tap alone.
  view->OnContinueClick();
  app.Run(0.1);
  EXPECT_EQ(sent->count, 0) << "not during the opening";
  app.Run(1.2);
  EXPECT_TRUE(view->reward->node()->activeSelf());
  ASSERT_TRUE(view->button->node()->activeSelf());
  Picture(app, "daily_passed_view");
  ASSERT_TRUE(app.Tap(std::string(kRoot) + "/GamePassedDaily/Content/+Continue"));
  app.Tap(std::string(kRoot) + "/GamePassedDaily/Content/+Continue");
  app.Run(2);
  EXPECT_EQ(sent->count, 1);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_EQ(UserMgr::S().Coins(), coins + 50) << "the flight pays nothing more";

  // Passed again the same day: no reward, and Continue straight from the reward moment.
  DailyMgr::S().UpdateDailyPassed();
  // The same view is shown a second time, so the reward that the first show switched on has to be
  // hidden again.
  view->ShowPassDaily();
  app.Run(1.0);
  EXPECT_FALSE(view->reward->node()->activeSelf());
  EXPECT_TRUE(view->button->node()->activeSelf());
  EXPECT_EQ(UserMgr::S().Coins(), coins + 50);
  ZorvFramework::EnumEventSystem::S().UnRegister(GameEvent::DailyContinue,
                                                 ZorvFramework::OnEvent(sent.Get(), &Sent::On));
}

TEST_F(GameLoop, TheAllPassedViewLeadsHomeOnceFromTheEnding) {
  TestApp app(Shipped());
  ReachHome(app, 30);
  Kivra::Own<Sent> sent(new Sent);
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::ToHome, ZorvFramework::OnEvent(sent.Get(), &Sent::On));
  Kivra::Own<Kivra::Node> holder = OnTop(app, "Result/GamePassedAll");
  ASSERT_TRUE(holder);
  auto* view = holder->GetComponent<GamePassedAll>();
  ASSERT_TRUE(view);
  view->ShowPassedAll(true);
  app.Run(0.5);
  Picture(app, "all_passed_view");
  EXPECT_EQ(AnalyticsEvents("All_Level_Finish_Page_Show").size(), 1u);
  ASSERT_TRUE(app.Tap(std::string(kRoot) + "/GamePassedAll/Content/+Home"));
  app.Run(0.2);
  EXPECT_EQ(sent->count, 1);
  EXPECT_EQ(AnalyticsEvents("All_Level_Finish_Page_Click_Home").size(), 1u);
  ZorvFramework::EnumEventSystem::S().UnRegister(GameEvent::ToHome, ZorvFramework::OnEvent(sent.Get(), &Sent::On));
}

TEST_F(GameLoop, TheLevelUpFlourishBurstsSixteenDotsWhereItsImagesTurnAndClearsThem) {
  TestApp app(Shipped());
  ReachHome(app, 30);
  Kivra::Own<Kivra::Node> holder = Kivra::Instantiate("Result/LevelUpAnim", app.Find("UIRoot/PanelRoot/HomePanel"));
  ASSERT_TRUE(holder);
  auto* anim = holder->GetComponent<LevelUpAnim>();
  ASSERT_TRUE(anim);
  app.Step(2);
  EXPECT_EQ(anim->leftCanvasGroup->alpha, 0);
  anim->PlayAnim();
  app.Run(0.75);
  EXPECT_NEAR(anim->left->node()->localPosition().x, -180, 2);
  EXPECT_NEAR(anim->right->node()->localPosition().x, 180, 2);
  EXPECT_TRUE(anim->dots().empty());
  // A second play starts over: its dots come 1.1 s after it, and the first play's wait ends nothing.
  anim->PlayAnim();
  // The second play starts 0.75 s into the first, whose burst would be due 0.35 s from here; no
  // dots after 1.0 s shows that it was called off. At 1.45 s the new burst is 0.35 s old and its
  // dots have finished their run.
  app.Run(1.0);
  EXPECT_TRUE(anim->dots().empty());
  app.Run(0.45);
  ASSERT_EQ(anim->dots().size(), 16u);
  Picture(app, "level_up");
  int left = 0;
  for (const Kivra::Ref<Kivra::Node>& dot : anim->dots()) {
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->rectTransform()->sizeDelta(), Kivra::Vec2(18, 18));
    const Kivra::Vec3 p = dot->localPosition();
    // The sign of x tells the side: with a run of 70 around -180 or 180, x stays within -250 to
    // -110 or 110 to 250 and never reaches 0.
    const float from = p.x < 0 ? -180.0f : 180.0f;
    left += p.x < 0;
    EXPECT_NEAR(glm::length(Kivra::Vec2(p.x - from, p.y)), 70, 1) << "each a run of 70 from its side";
  }
  EXPECT_EQ(left, 8);
  // Copied because `anim` empties its own list; the Refs kept here show whether the nodes
  // themselves are gone. The burst is 0.35 s old, so 1.4 s more makes 1.75 s, past the 1.5 s the
  // dots live.
  std::vector<Kivra::Ref<Kivra::Node>> dots = anim->dots();
  app.Run(1.4);
  EXPECT_TRUE(anim->dots().empty());
  for (const Kivra::Ref<Kivra::Node>& dot : dots) EXPECT_FALSE(dot) << "destroyed 1.5 s after the burst";
}
