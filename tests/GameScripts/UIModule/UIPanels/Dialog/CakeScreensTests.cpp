// The cake challenge's and the come-back reward's dialogs on the real app:
// what a tap does, what is paid, and a picture of each face.
#include <gtest/gtest.h>
#include <unistd.h>

#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"
#include "GameScripts/UIModule/UIPanels/Dialog/BackRewardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/ProfilePicturePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

using namespace MainGame;
using Kivra::Testing::Shipped;
using Kivra::Testing::Started;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;
using ZorvFramework::UIMgr;

namespace {

// Macros and not constants, because neighbouring string literals then join into one path at
// compile time.
#define kBack "UIRoot/PanelRoot/BackRewardPanel"
#define kRank "UIRoot/PanelRoot/RankingListPanel"
#define kProfile "UIRoot/PanelRoot/ProfilePicturePanel"

// Templates load on a worker thread: frames with real time between them.
bool Loaded(TestApp& app, std::string_view path) {
  // At most 500 rounds of 5 ms, so a template that does not load costs about 2.5 s of sleep before
  // the failure is reported.
  for (int i = 0; i < 500; ++i) {
    // Being in the tree is not enough: a node under an inactive parent cannot be seen or tapped,
    // so the whole chain must be active.
    if (Kivra::Node* n = app.Find(path); n && n->activeInHierarchy()) return true;
    app.Step();
    usleep(5000);
  }
  ADD_FAILURE() << "no " << path;
  return false;
}

struct Screens : Kivra::Testing::ShippedGame {};

}  // namespace

TEST_F(Screens, TheComeBackDialogPaysOnTheClaimAndClosesOnlyAfterItsOverlay) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  const int coins = UserMgr::S().Coins();
  UIMgr::S()->OpenDialogPanel<BackRewardPanel>(ZorvFramework::UIArgs{std::any(), int32_t(1)});
  ASSERT_TRUE(Loaded(app, kBack));
  app.Run(0.6);
  EXPECT_TRUE(app.Screenshot("back_reward_dialog.png"));

  EXPECT_TRUE(app.Tap(kBack "/content/animView/+btn_claim"));
  app.Step();
  // The coins arrive with the claim, one frame after the tap, and not when the overlay is closed.
  // A player who quits during the overlay has already been paid.
  EXPECT_EQ(UserMgr::S().Coins(), coins + 400);
  EXPECT_TRUE(BackRewardActivity_Handle::S()->GetPassCount());
  // The overlay now covers the claim, and its button waits for the fade.
  EXPECT_TRUE(app.Tap(kBack "/+animView/+btn_anim_continue"));
  // The continue tap above landed on the button, yet the dialog is still open: until the fade-in
  // is over the tap is taken and has no effect.
  app.Run(0.3);
  EXPECT_TRUE(UIMgr::S()->FindPanel<BackRewardPanel>());
  // Tap reports whether the named node received the tap. False here means that the overlay caught
  // it, so the claim cannot be reached a second time.
  EXPECT_FALSE(app.Tap(kBack "/content/animView/+btn_claim")) << "the overlay is on top";
  // Together with the 0.3 s above, 1.1 s have passed since the tap; the overlay is fully in and
  // its button now works.
  app.Run(0.8);
  EXPECT_TRUE(app.Screenshot("back_reward_overlay.png"));
  EXPECT_EQ(UserMgr::S().Coins(), coins + 400) << "paid once";

  EXPECT_TRUE(app.Tap(kBack "/+animView/+btn_anim_continue"));
  app.Run(0.1);
  EXPECT_TRUE(UIMgr::S()->FindPanel<BackRewardPanel>()) << "it waits for the fade-out";
  EXPECT_TRUE(app.WaitFor([] { return !UIMgr::S()->FindPanel<BackRewardPanel>(); }, 2, "the dialog closes"));
}

namespace {

CakeChallenge_Handle& Cake() { return *CakeChallenge_Handle::S(); }

// An event opened an hour ago, the player at level 40, with a drawn leaderboard.
void InAnEvent(TestApp& app) {
  // The group and the level are set before the event opens, and the leaderboard is drawn after
  // that. The clock moves last, so that the opening time lies an hour back. Tests that add 23
  // hours land 24 hours after the opening, when the event is over.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Cake_Challenge, 2);
  SaveData::SetGameLevel(40);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  Cake().OpenCake();
  Cake().GetLeveCache();
  app.AdvanceWallClock(3600);
}

// Null once the dialog is closed. It is looked up on every call, so that waiting for the close
// does not touch a dead pointer.
RankingListPanel* Ranking() { return UIMgr::S()->FindPanel<RankingListPanel>(); }

}  // namespace

TEST_F(Screens, TheIntroShowsBeforeThePlayerScoresAndItsContinueGoesOn) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  InAnEvent(app);
  int nexts = 0;
  ZorvFramework::EnumEventSystem::S().Register(
      GameEvent::CakeSuccessClickNext, ZorvFramework::OnEvent::Bind(UIMgr::S(), [&](int, const auto&) { ++nexts; }));
  CakeChallenge_Handle::ShowCakeView(false, true);
  ASSERT_TRUE(Loaded(app, kRank "/+Content/+Continue"));
  app.Run(0.6);
  EXPECT_TRUE(Ranking()->showsIntro());
  EXPECT_TRUE(app.Screenshot("ranking_intro.png"));
  EXPECT_TRUE(app.Tap(kRank "/+Content/+Tips"));
  app.Run(0.5);
  EXPECT_TRUE(app.Screenshot("ranking_rules.png"));
  // The tap lands, but the rules ignore it so early. The same tap after 2.6 s takes them away.
  EXPECT_TRUE(app.Tap(kRank "/+TipsViewSum"));
  EXPECT_TRUE(app.Find(kRank "/+TipsViewSum")->activeInHierarchy()) << "the rules stay 2.6 s";
  app.Run(2.6);
  EXPECT_TRUE(app.Tap(kRank "/+TipsViewSum"));
  app.Step();
  EXPECT_FALSE(app.Find(kRank "/+TipsViewSum")->activeInHierarchy());

  // Both taps reach the button in one frame, as the dialog is still there while it closes. The
  // guard must sit in the handler, or the player would skip a level.
  EXPECT_TRUE(app.Tap(kRank "/+Content/+Continue"));
  EXPECT_TRUE(app.Tap(kRank "/+Content/+Continue"));
  EXPECT_EQ(nexts, 1) << "one tap, one next level";
  EXPECT_TRUE(app.WaitFor([] { return !Ranking(); }, 2, "the dialog closes"));
}

TEST_F(Screens, TheLeaderboardRanksThePlayerAndItsCloseRunsTheLevelFlowOnce) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  InAnEvent(app);
  SaveData::SetUserCakeNumberSum(40);
  // The rank is taken before the dialog opens, so the panel's own index can be compared with a
  // value it did not supply.
  const int rank = Cake().GetUserRank(true);
  int closes = 0;
  ZorvFramework::EnumEventSystem::S().Register(
      GameEvent::RankViewClosed, ZorvFramework::OnEvent::Bind(UIMgr::S(), [&](int, const auto&) { ++closes; }));
  CakeChallenge_Handle::ShowCakeView(true, false);
  ASSERT_TRUE(Loaded(app, kRank "/+RankListView/Top/+RankClose"));
  app.Run(0.8);
  RankingListPanel* panel = Ranking();
  EXPECT_FALSE(panel->showsIntro());
  EXPECT_EQ(panel->UserRankIndex, rank);
  ASSERT_GE(panel->RankItems.size(), 55u);
  EXPECT_TRUE(app.Screenshot("ranking_board.png"));
  EXPECT_FALSE(panel->showsRewardPage()) << "no prize while the event runs";
  // Prize buttons for ranks 1 to 6 only, never on the player's own row.
  EXPECT_TRUE(panel->RankItems[5]->Gift->node()->activeSelf());
  // Rows count from 0, so index 5 is rank 6, the last with a prize button, and index 6 is rank 7,
  // the first without.
  EXPECT_FALSE(panel->RankItems[6]->Gift->node()->activeSelf());
  EXPECT_FALSE(app.Find(kRank "/+RankListView/+ShowUserrankItem/+Gift")->activeSelf());
  // Opens the prize bubble of one row and returns its reward cells. The 0.3 s gives the cells time
  // to appear before they are collected.
  const auto bubble = [&](int row) {
    panel->RankItems[size_t(row)]->ShowGiftContent();
    app.Run(0.3);
    std::vector<MainGame::RewardView*> cells;
    panel->RankItems[size_t(row)]->GiftContent->GetComponentsInChildren(cells);
    return cells;
  };
  const auto first = bubble(0);
  // First place offers three rewards and sixth place, further down, just one, so the bubble is
  // filled by rank.
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]->count->text, "x300");
  EXPECT_TRUE(app.Screenshot("ranking_prize_bubble.png"));
  // The bubble is closed by a tap outside it, caught by a view that covers the screen. It has to
  // be closed before the next row's bubble is tried.
  EXPECT_TRUE(app.Tap(kRank "/+NoClickView"));
  EXPECT_FALSE(panel->RankItems[0]->GiftContent->activeSelf());
  EXPECT_EQ(bubble(5).size(), 1u);
  EXPECT_TRUE(app.Tap(kRank "/+NoClickView"));

  EXPECT_TRUE(app.Tap(kRank "/+RankListView/Top/+RankClose"));
  app.Step();
  // The dialog is still closing and takes this second tap too. The close event starts the level
  // flow, so sending it twice would run that flow twice.
  EXPECT_TRUE(app.Tap(kRank "/+RankListView/Top/+RankClose"));
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(app.WaitFor([] { return !Ranking(); }, 2, "the dialog closes"));
  // Counted again after the dialog is gone, so that an event sent by the closing itself would be
  // noticed.
  EXPECT_EQ(closes, 1);
}

// The first ranking after the end pays by final rank, and a second opening
// finds the prize handled and the intro with the finished timer.
TEST_F(Screens, AnEndedEventAtRankOnePaysOnceAndLeavesTheIntro) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  InAnEvent(app);
  SaveData::SetUserCakeNumberSum(500);
  // One hour from the setup and 23 more make a full day, which ends the event. The score of 500
  // has put the player first by then.
  app.AdvanceWallClock(23 * 3600);
  const int coins = UserMgr::S().Coins();
  // With an event over and a prize pending, this check opens the ranking by itself; the test does
  // not ask for the dialog.
  Cake().Cake_CheckHomeState();
  ASSERT_TRUE(Loaded(app, kRank "/+RewardView/+Rewardclaim"));
  app.Step();
  // Paid when the reward page appears, before the claim is tapped. The claim button only leads on
  // to the leaderboard, so the balance must be the same after it.
  EXPECT_EQ(UserMgr::S().Coins(), coins + 300) << "paid at once";
  app.Run(2);
  EXPECT_TRUE(app.Screenshot("ranking_reward.png"));
  EXPECT_TRUE(app.Tap(kRank "/+RewardView/+Rewardclaim"));
  app.Step();
  EXPECT_TRUE(app.Tap(kRank "/+RankListView/Top/+RankClose"));
  EXPECT_TRUE(app.WaitFor([] { return !Ranking(); }, 2, "the dialog closes"));
  EXPECT_EQ(UserMgr::S().Coins(), coins + 300);

  // The same check a second time must find the prize handled; otherwise each visit to the home
  // screen would open the ranking again.
  Cake().Cake_CheckHomeState();
  app.Run(1);
  EXPECT_FALSE(Ranking()) << "nothing is pending any more";
  CakeChallenge_Handle::ShowCakeView(false, true);
  ASSERT_TRUE(Loaded(app, kRank "/+Content/TimeView/+ContentTime"));
  app.Run(0.5);
  EXPECT_TRUE(Ranking()->showsIntro());
  EXPECT_EQ(app.Find(kRank "/+Content/TimeView/+ContentTime")->GetComponent<Kivra::Text>()->text, "Finished");
  EXPECT_EQ(UserMgr::S().Coins(), coins + 300);
}

TEST_F(Screens, ARankChangePlaysAndEndsWithThePlayerInItsNewPlace) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  InAnEvent(app);
  RobotListRef robots = Cake().GetLeveCache();
  // Just below the twelfth robot, then a level that passes three of them.
  const int old = (*robots)[11].CurrentScore - 1;
  // The total lands exactly on the ninth robot's score. With 50 for the twelfth and 60 for the
  // ninth, old is 49 and cakes is 11, which makes 60.
  const int cakes = (*robots)[8].CurrentScore - old;
  // The sum is the score before the level and the other value is what the level brought.
  // LevelEndHandle joins the two and notes the change of rank, so both must be set before it runs.
  SaveData::SetUserCakeNumberSum(old);
  SaveData::SetUserCakeNumber(cakes);
  Cake().LevelEndHandle();
  // The animation depends on this state. Without it the dialog would open on a still leaderboard
  // and the checks below would mean nothing.
  ASSERT_EQ(Cake().GetCakeState(), CakeState::UserHaveRankChange);
  const int rank = Cake().GetUserRank(false);
  CakeChallenge_Handle::ShowCakeView(true, false);
  ASSERT_TRUE(Loaded(app, kRank "/+RankListView/Top/+RankClose"));
  app.Run(1.0);
  EXPECT_TRUE(Ranking()->animating());
  EXPECT_TRUE(app.Screenshot("ranking_cakes_flying.png"));
  EXPECT_TRUE(app.WaitFor([] { return !Ranking()->animating(); }, 8, "the animation ends"));
  app.Run(0.5);
  EXPECT_TRUE(app.Screenshot("ranking_rank_changed.png"));
  // The row is searched for by its new rank, because the rows move during the animation. Empty
  // entries and rows without a name are passed over.
  const Cake_RankItem* mine = nullptr;
  for (auto& row : Ranking()->RankItems)
    if (row && row->UserName && row->RankNumber == rank) mine = row.Get();
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine->CakeNumber->text, std::to_string(old + cakes));
}

TEST(ProfileNames, WordCharactersOfAnyScriptAndNoBlockedWord) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Letters of other scripts, digits and the underscore pass, while an empty name, a space or an
  // exclamation mark does not. The last two cases show that a blocked word is also found inside a
  // longer one and in capitals.
  for (Case c : {Case{"Player_7", true}, Case{"Ünal", true}, Case{"Сергей2", true}, Case{"", false},
                 Case{"John Doe", false}, Case{"Wow!", false}, Case{"Dickens", false}, Case{"SHITAKE", false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProfilePicturePanel::IsValidUsername(c.name), c.valid);
  }
}

TEST_F(Screens, TheAvatarDialogPicksPreviewsAndSavesBothOnContinue) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  UserData::S()->SetUserIconID(3);
  UserData::S()->SetUserName("Mia_Bakes");
  int saved = 0, picks = 0;
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::UserProfileUpdated,
                                               ZorvFramework::OnEvent::Bind(UIMgr::S(), [&](int, const auto& args) {
                                                 // One event serves two purposes: true as its first
                                                 // argument means that the profile was saved, false
                                                 // that an avatar was merely picked.
                                                 ++(ZorvFramework::EventArg<bool>(args, 0) ? saved : picks);
                                               }));
  UIMgr::S()->OpenDialogPanel<ProfilePicturePanel>(ZorvFramework::UIArgs{1});
  ASSERT_TRUE(Loaded(app, kProfile "/Content/view/Scroll View/Viewport/+Content/Avatar12"));
  app.Run(0.6);
  EXPECT_TRUE(app.Tap(kProfile "/Content/view/Scroll View/Viewport/+Content/Avatar3"));
  EXPECT_EQ(picks, 0) << "the avatar already picked sends nothing";
  EXPECT_TRUE(app.Tap(kProfile "/Content/view/Scroll View/Viewport/+Content/Avatar8"));
  EXPECT_EQ(picks, 1);
  // The pick is held apart from the saved avatar, which stays 3 until Continue succeeds.
  EXPECT_EQ(UserData::SelectUserIconID, 8);
  app.Step();
  EXPECT_TRUE(app.Screenshot("profile_dialog.png"));

  auto* field = app.Find(kProfile "/Content/Image/+UserName")->GetComponent<Kivra::InputField>();
  // Sets the text without running the field's change handlers, so it is the check at Continue that
  // has to refuse the name.
  field->SetTextWithoutNotify("John Doe");
  EXPECT_TRUE(app.Tap(kProfile "/Content/+Continue"));
  app.Run(0.5);
  EXPECT_TRUE(UIMgr::S()->FindPanel<ProfilePicturePanel>()) << "a refused name keeps the dialog";
  // The avatar is not saved either when the name is refused; the two are stored together or not at
  // all.
  EXPECT_EQ(UserData::S()->UserIconID(), 3);
  field->SetTextWithoutNotify("Ünal");
  EXPECT_TRUE(app.Tap(kProfile "/Content/+Continue"));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(UserData::S()->UserName(), "Ünal");
  EXPECT_EQ(UserData::S()->UserIconID(), 8);
  EXPECT_TRUE(app.WaitFor([] { return !UIMgr::S()->FindPanel<ProfilePicturePanel>(); }, 2, "the dialog closes"));
}

TEST_F(Screens, TheCakeIconShowsRankAndCountdownAndOpensTheRanking) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  InAnEvent(app);
  // An event whose end is 25 hours away: the hours are not wrapped at 24.
  Cake().SetCakeChallengeEndTime(Kivra::DateTime::Now().AddHours(25).AddSeconds(30));
  // A single cake leaves the player far down, so the badge with the rank stays hidden.
  SaveData::SetUserCakeNumberSum(1);
  Kivra::Own<Kivra::Node> holder = Kivra::Instantiate("Cake/CakeHomeIcon", app.Find("UIRoot/PanelRoot"));
  ASSERT_TRUE(holder);
  auto* icon = holder->GetComponent<CakeHomeIcon>();
  // Marks the icon as the one on the home screen. The last check of this test sees that mark as
  // the way the ranking was opened.
  icon->IsHomeClick = true;
  icon->InitView(true);
  app.Run(1.1);
  // The end was set 30 s beyond 25 hours. Without that margin the 1.1 s just run would already
  // show 24:59 and the check would fail.
  EXPECT_EQ(icon->TimeText->text.substr(0, 3), "25:");
  EXPECT_FALSE(icon->RankingText->node()->parent()->activeSelf()) << "rank " << Cake().GetUserRank(false);

  SaveData::SetUserCakeNumberSum(35);
  icon->InitView(true);
  const int rank = Cake().GetUserRank(false);
  EXPECT_EQ(icon->RankingText->text, "#" + std::to_string(rank));
  // The text is filled in whatever the rank, but its parent is shown only up to rank 40.
  EXPECT_EQ(icon->RankingText->node()->parent()->activeSelf(), rank <= 40);
  app.Run(0.2);
  EXPECT_TRUE(app.Screenshot("cake_icon.png"));

  // A level's cakes fly in one by one and are gone once landed; none for a level without cakes.
  const auto flying = [&] {
    // Counts the active ones only, so a landed cake that is switched off but still attached to the
    // icon does not count as flying.
    int n = 0;
    for (auto& child : holder->children()) n += child->name() == "FlyCake" && child->activeSelf();
    return n;
  };
  CakeChallenge_Handle::UserHaveCakeNumber = 0;
  icon->FlyAnimation();
  app.Run(0.3);
  EXPECT_EQ(flying(), 0);
  CakeChallenge_Handle::UserHaveCakeNumber = 4;
  icon->FlyAnimation();
  app.Run(0.5);
  EXPECT_EQ(flying(), 4);
  // They gather a unit to the icon's left, scattered, not stacked on one point.
  const float unit = Kivra::Canvas::WorldUnitOf(holder.Get());
  float lo = 1e9f, hi = -1e9f, sum = 0;
  for (auto& child : holder->children())
    if (child->name() == "FlyCake" && child->activeSelf()) {
      const float x = child->position().x;
      // The smallest and largest position give the spread and the sum gives the middle of the
      // group.
      lo = std::min(lo, x), hi = std::max(hi, x), sum += x;
    }
  EXPECT_GT(unit, 10);
  // Dividing by 4 relies on the count checked above. The middle must lie one unit to the left,
  // within a fifth of a unit.
  EXPECT_NEAR(holder->position().x - sum / 4, unit, 0.2f * unit);
  // A spread above zero shows that the cakes are scattered; stacked on one point, hi and lo would
  // be equal.
  EXPECT_GT(hi - lo, 0.01f * unit);
  app.Run(1.5);
  EXPECT_EQ(flying(), 0);

  icon->OnClick();
  icon->OnClick();
  ASSERT_TRUE(Loaded(app, kRank "/+RankListView/Top/+RankClose"));
  EXPECT_TRUE(CakeChallenge_Handle::CakeRankViewOpenPathIsHome);
}

// Quitting a second into the ranking of an ended event: the prize is in, and
// the next start neither pays it again nor pops the ranking up.
TEST_F(Screens, APrizeSurvivesQuittingASecondIntoTheRanking) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  InAnEvent(app);
  SaveData::SetUserCakeNumberSum(500);
  app.AdvanceWallClock(23 * 3600);
  const int coins = UserMgr::S().Coins();
  Cake().Cake_CheckHomeState();
  ASSERT_TRUE(Loaded(app, kRank "/+RewardView/+Rewardclaim"));
  // The claim is not tapped before the restart, so what the next start finds was stored when the
  // page appeared.
  app.Run(1.0);
  app.Restart();
  ASSERT_TRUE(Started(app));
  EXPECT_EQ(UserMgr::S().Coins(), coins + 300);
  // The flag that the prize was given has to be stored along with the coins. Coins without the
  // flag would be paid again on the next start, and the flag without the coins would lose the
  // prize.
  EXPECT_TRUE(Cake().CakeChallengeGift_Kay());
  EXPECT_FALSE(Cake().PrizePending());
  Cake().Cake_CheckHomeState();
  app.Run(1);
  EXPECT_FALSE(Ranking());
  EXPECT_EQ(UserMgr::S().Coins(), coins + 300);
}

// Climbing into the podium from below rebuilds the rows; one already on the
// podium is refilled in place. Either way every row is alive and shows the
// leaderboard in score order, the player among equals first.
TEST_F(Screens, APodiumClimbRebuildsTheRowsAndLeavesNoDeadOnes) {
  struct Case {
    const char* what;
    int from, to;  // 0-based positions of the robots the player starts below and reaches
  };
  // Each case gets an app of its own, since the first one leaves a changed score and an open
  // dialog behind.
  for (Case c : {Case{"from 5 to 2", 4, 1}, Case{"from 3 to 1", 2, 0}}) {
    SCOPED_TRACE(c.what);
    TestApp app(Shipped());
    ASSERT_TRUE(Started(app));
    InAnEvent(app);
    RobotListRef robots = Cake().GetLeveCache();
    const int old = (*robots)[size_t(c.from)].CurrentScore - 1;
    SaveData::SetUserCakeNumberSum(old);
    // Lands one above the target robot. With scores of 60 to start below and 80 to reach, old is
    // 59 and the level brings 80 + 1 - 59 = 22, a total of 81.
    SaveData::SetUserCakeNumber((*robots)[size_t(c.to)].CurrentScore + 1 - old);
    Cake().LevelEndHandle();
    ASSERT_EQ(Cake().GetCakeState(), CakeState::UserHaveRankChange);
    const int rank = Cake().GetUserRank(false);
    CakeChallenge_Handle::ShowCakeView(true, false);
    ASSERT_TRUE(Loaded(app, kRank "/+RankListView/Top/+RankClose"));
    EXPECT_TRUE(app.WaitFor([] { return !Ranking()->animating(); }, 8, "the animation ends"));
    app.Run(0.5);
    RankingListPanel* panel = Ranking();
    // One row for each robot and one for the player. A rebuild that kept the old rows would give
    // more.
    EXPECT_EQ(panel->RankItems.size(), robots->size() + 1);
    // Starts above any score in play, so the first row passes the order check without a special
    // case.
    int previous = 1 << 30, players = 0;
    for (size_t i = 0; i < panel->RankItems.size(); ++i) {
      const auto& row = panel->RankItems[i];
      // Stops the test here, because the next lines read through the row and a destroyed one
      // cannot be read.
      ASSERT_TRUE(row) << "row " << i << " was destroyed but kept";
      const int score = std::stoi(row->CakeNumber->text);
      EXPECT_LE(score, previous) << "row " << i;
      previous = score;
      // The name alone could also belong to a robot, so the rank has to match as well. Exactly one
      // such row means the player was neither lost nor shown twice.
      if (row->UserName->text == UserData::S()->UserName() && row->RankNumber == rank) ++players;
    }
    EXPECT_EQ(players, 1);
    EXPECT_TRUE(app.Screenshot(std::string("ranking_podium_") + std::to_string(c.to + 1) + ".png"));
  }
}

TEST(RankingTexts, TheRewardPageByRankAndTheCountdownByWholeHours) {
  using K = RankingListPanel::RewardTexts;
  const auto same = [](K a, K b) { return a.title == b.title && a.line1 == b.line1 && a.line2 == b.line2; };
  EXPECT_TRUE(same(RankingListPanel::RewardTextsOf(1),
                   {"Reward_Page_Vic_Title", "Reward_Page_Text_1st", "Reward_Page_Vic_Text1"}));
  EXPECT_TRUE(same(RankingListPanel::RewardTextsOf(6),
                   {"Reward_Page_Vic_Title", "Reward_Page_Text2_4th", "Reward_Page_Vic_Text2"}));
  // Rank 7 is where the title changes while both lines stay those of rank 6. They last to rank 13;
  // from 14 on there is another first line and no second one.
  EXPECT_TRUE(same(RankingListPanel::RewardTextsOf(7),
                   {"Reward_Page_Ord_Title", "Reward_Page_Text2_4th", "Reward_Page_Vic_Text2"}));
  EXPECT_TRUE(same(RankingListPanel::RewardTextsOf(13),
                   {"Reward_Page_Ord_Title", "Reward_Page_Text2_4th", "Reward_Page_Vic_Text2"}));
  EXPECT_TRUE(same(RankingListPanel::RewardTextsOf(14), {"Reward_Page_Ord_Title", "Reward_Page_Ord_Text", ""}));
  // The 61 seconds carry over into a minute and a second, while the hours go past 24 and do not
  // turn into a day.
  EXPECT_EQ(RankingListPanel::CountdownText(Kivra::TimeSpan::FromHours(25) + Kivra::TimeSpan::FromSeconds(61)),
            "25:01:01");
  // A time already past is shown as zero, so a timer that ticks once more after the end does not
  // display a negative value.
  EXPECT_EQ(RankingListPanel::CountdownText(Kivra::TimeSpan::FromSeconds(-5)), "00:00:00");
}
