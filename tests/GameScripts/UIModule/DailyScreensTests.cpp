// The daily challenge's screens in the real app, headless: opened as the game
// opens them, tapped through hit testing, and drawn into PNG files in the
// build folder to be looked at.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Platform/Events.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/DailyawardMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Daily/CalendarView.h"
#include "GameScripts/UIModule/Components/Daily/DailyRushWidgets.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableItem.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyRushPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/DailyawardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/TurnTablePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/DailySucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/TrophyPanel.h"
#include "GameScripts/UserData.h"
#include "Host/Desktop/Store/SqliteStore.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UITransitionEffect.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/FirstScreen.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

using namespace MainGame;
using Kivra::DateTime;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;

namespace {

// Node path of the calendar screen. It is a plain C string, so callers wrap it in std::string
// before adding a child path with +.
constexpr const char* kScreen = "UIRoot/PanelRoot/DailyChallengePanel";

// Gives a UTC instant in milliseconds, which the tests feed to the app as its wall clock. At(2025,
// 7, 14, 9, 5) is 09:05 on 14 July; without a time it is 10:00. The runs that share one data
// folder pass rising times of the same day.
int64_t At(int y, int m, int d, int h = 10, int min = 0) {
  return DateTime(y, m, d, h, min, 0, 0, Kivra::DateTimeKind::Utc).ToUnixMilliseconds();
}

// The app folder is set before the shipped options are built. Only the clock is given here; a test
// that must keep its data between runs sets dataHome on the result.
TestAppOptions Options(int64_t wall) {
  Host::SetAppFolder(TERCET_APP_DIR);
  return Kivra::Testing::Shipped({.wallClockMs = wall});
}

// Templates load on worker threads in real time, so a busy machine needs more frames than a quiet one.
bool WaitShown(TestApp& app, const std::string& path) {
  // Each failed try runs one frame and sleeps a millisecond, so giving up takes at least five real
  // seconds. The node is looked up anew each time because it may not exist yet, and
  // activeInHierarchy is asked so that a node under a hidden parent does not count. How many
  // frames pass is not fixed, so tests that time something run their own seconds afterwards.
  for (int i = 0; i < 5000; ++i) {
    Kivra::Node* n = app.Find(path);
    if (n && n->activeInHierarchy()) return true;
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // This records the failure but does not stop the test. The caller has to act on the false
  // result, with ASSERT_TRUE or, in the forked child, with an exit code.
  ADD_FAILURE() << "never shown: " << path;
  return false;
}

// The game up, then the calendar opened from home.
void OpenCalendar(TestApp& app, int from = 0, std::optional<DateTime> date = std::nullopt, bool win = false) {
  // A failed ASSERT leaves this helper, not the test that called it. The helper must stay void for
  // ASSERT to compile.
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  PanelHelper::ShowDailyPanel(from, date, win);
  ASSERT_TRUE(WaitShown(app, std::string(kScreen) + "/Content/Calendar/Play"));
  app.Run(1.0);  // the entrance
}

// Looked up on each call rather than kept, because the panel goes away when the screen is left.
// The tests read a null result as "the calendar is closed".
DailyChallengePanel* Screen() { return ZorvFramework::UIMgr::S()->FindPanel<DailyChallengePanel>(); }

// Neither the node nor its Text is checked for null, so the calendar must already be open, as
// OpenCalendar leaves it.
std::string PlayLabel(TestApp& app) {
  auto* label = app.Find(std::string(kScreen) + "/Content/Calendar/Play/Label")->GetComponent<Kivra::Text>();
  return label->text;
}

}  // namespace

TEST(DailyScreen, TheCalendarSelectsADayAndPlaysIt) {
  TestApp app(Options(At(2025, 7, 14)));
  OpenCalendar(app);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Screen()->selectedDay(), DateTime(2025, 7, 14));
  EXPECT_FALSE(DailyMgr::S().Info().layers.empty()) << "today's level file is read";
  EXPECT_EQ(DailyMgr::S().Info().date, "2025_7_14");
  EXPECT_FALSE(app.Find(std::string(kScreen) + "/Content/Calendar/Header/Right")->activeSelf())
      << "July is today's month";
  EXPECT_TRUE(app.Find(std::string(kScreen) + "/Content/Calendar/Header/Left")->activeSelf());
  EXPECT_EQ(PlayLabel(app), "Play");
  app.Screenshot("daily-calendar.png");

  // 1 July 2025 is a Tuesday: two empty cells lead the grid.
  const std::string grid = std::string(kScreen) + "/Content/Calendar/Grid/";
  // The clock stands at 14 July, so day 3 is past and may be chosen while day 20 lies ahead. Both
  // taps must land on a cell; what differs is the date DailyMgr holds two frames later, which has
  // to stay at the 3rd after the second tap.
  EXPECT_TRUE(app.Tap(grid + "Day3"));
  app.Step(2);
  EXPECT_EQ(DailyMgr::S().Date(), DateTime(2025, 7, 3));
  EXPECT_TRUE(app.Tap(grid + "Day20"));
  app.Step(2);
  EXPECT_EQ(DailyMgr::S().Date(), DateTime(2025, 7, 3)) << "a future day cannot be selected";

  EXPECT_TRUE(app.Tap(std::string(kScreen) + "/Content/Calendar/Header/Left"));
  app.Step(2);
  EXPECT_FALSE(app.Find(std::string(kScreen) + "/Content/Calendar/Header/Left")->activeSelf())
      << "June is the first month";
  EXPECT_EQ(DailyMgr::S().Date(), DateTime(2025, 7, 3)) << "the selection stays";
  // Counts the empty cells before the first of the shown month, skipping null entries in the list.
  // The calendar is read again on each call, since the arrows change the month between calls.
  // Weeks start on Sunday, so a month beginning on Tuesday needs two holders and one beginning on
  // Sunday needs none.
  auto holders = [&] {
    int n = 0;
    for (const auto& cell : app.Find(std::string(kScreen) + "/Content/Calendar")->GetComponent<CalendarView>()->cells())
      n += cell && cell->holder();
    return n;
  };
  EXPECT_EQ(holders(), 0) << "1 June 2025 is a Sunday";
  EXPECT_TRUE(app.Tap(std::string(kScreen) + "/Content/Calendar/Header/Right"));
  app.Step(2);
  EXPECT_EQ(holders(), 2) << "1 July 2025 is a Tuesday";
}

TEST(DailyScreen, AfterAWinTheWonMonthShowsAndAQuickBackLeavesOnce) {
  TestApp app(Options(At(2025, 8, 2)));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  // A board of 1 August was started today, then 30 July was won.
  DailyMgr::S().UpdateDailyLevel(DateTime(2025, 8, 1));
  // Neither this call nor UpdateDailyPassed takes a date. Each belongs to the UpdateDailyLevel
  // just before it, so swapping these lines would mark the wrong days.
  DailyMgr::S().UpdateLastDailyDate();
  DailyMgr::S().UpdateDailyLevel(DateTime(2025, 7, 30));
  DailyMgr::S().UpdateDailyPassed();
  // The clock says 2 August and a board of 1 August was started, yet the date passed in is in
  // July. The selection therefore has to follow the argument, not today or the last started board.
  OpenCalendar(app, 1, DateTime(2025, 7, 30), true);
  EXPECT_EQ(Screen()->selectedDay(), DateTime(2025, 7, 30)) << "the won date of another month is selected";
  EXPECT_EQ(PlayLabel(app), "Replay");
  Kivra::Node* tick = app.Find(std::string(kScreen) + "/Content/Calendar/Grid/Day30/Content/Tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_TRUE(tick->activeSelf()) << "the win animation played";

  EXPECT_TRUE(app.Tap(std::string(kScreen) + "/Content/Top/Back"));
  // The panel reports that it is leaving straight after the tap, while it still exists; a second
  // later the lookup finds nothing.
  EXPECT_TRUE(Screen()->leaving());
  app.Run(1.0);
  EXPECT_EQ(Screen(), nullptr);
}

TEST(DailyScreen, AFinishedMonthHandsItsTrophyOverOntoTheShelf) {
  TestApp app(Options(At(2025, 8, 2)));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  // The day of the month does not matter here: PassAllDaily fills the whole month of the date set
  // before it, and the trophy key holds just year and month, so 9 July gives "2025_7".
  DailyMgr::S().UpdateDailyLevel(DateTime(2025, 7, 9));
  DailyMgr::S().PassAllDaily();
  DailyMgr::S().UpdateDailyLevel(DateTime(2025, 6, 9));
  DailyMgr::S().PassAllDaily();
  ASSERT_EQ(DailyMgr::S().GetUnclaimedTrophies(), (std::vector<std::string>{"2025_7", "2025_6"}));
  OpenCalendar(app);
  const std::string overlay = std::string(kScreen) + "/RewardTrophy";
  ASSERT_TRUE(WaitShown(app, overlay + "/Content/Collect"));
  app.Run(0.5);
  app.Screenshot("daily-trophy-overlay.png");

  EXPECT_TRUE(app.Tap(overlay + "/Content/Collect"));
  // Checked before the shelf is waited for, so the claim must not depend on the cup's flight. One
  // tap takes one trophy: July's leaves the list and June's remains.
  EXPECT_EQ(DailyMgr::S().GetUnclaimedTrophies(), std::vector<std::string>{"2025_6"}) << "the other waits";
  const std::string shelf = "UIRoot/PanelRoot/TrophyPanel";
  ASSERT_TRUE(WaitShown(app, shelf + "/Content/Line1/Row/Trophy_2025_7/Mask"));
  app.Run(3.0);
  EXPECT_TRUE(app.Find(shelf + "/Content/Line1/Row/Trophy_2025_7/Cup")->activeSelf()) << "lit after its flight";
  // June's cup is lit although its trophy is still unclaimed, so finishing the month is enough to
  // light it. August has not been finished and stays dark.
  EXPECT_TRUE(app.Find(shelf + "/Content/Line1/Row/Trophy_2025_6/Cup")->activeSelf());
  EXPECT_FALSE(app.Find(shelf + "/Content/Line1/Row/Trophy_2025_8/Cup")->activeSelf());
  EXPECT_EQ(Screen(), nullptr);
  app.Screenshot("daily-trophy-shelf.png");

  // Two taps follow each other with no wait, as from an impatient player. Both must hit the
  // button, yet the outcome has to be one calendar on screen and no shelf left behind.
  EXPECT_TRUE(app.Tap(shelf + "/Top/Back"));
  EXPECT_TRUE(app.Tap(shelf + "/Top/Back"));
  ASSERT_TRUE(WaitShown(app, std::string(kScreen) + "/Content/Calendar/Play"));
  app.Run(1.0);
  EXPECT_NE(Screen(), nullptr);
  EXPECT_EQ(ZorvFramework::UIMgr::S()->FindPanel<TrophyPanel>(), nullptr);
  EXPECT_TRUE(app.Find(overlay)->activeSelf()) << "June's trophy is offered at the next opening";
}

namespace {
// Counts DailyContinue on the bus.
struct ContinueCounter : Kivra::Object {
  int sent = 0;
  void On(int, const ZorvFramework::EventParams&) { ++sent; }
  // Registration happens on construction, so the counter has to be made before the screen that
  // sends the event is opened. It counts every DailyContinue whatever its parameters.
  ContinueCounter() {
    ZorvFramework::EnumEventSystem::S().Register(GameEvent::DailyContinue,
                                                 ZorvFramework::OnEvent(this, &ContinueCounter::On));
  }
};
}  // namespace

TEST(DailyScreen, TheSuccessScreenShowsTodaysCoinsOnceAndHandsBackOnce) {
  TestApp app(Options(At(2025, 7, 14, 18)));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  auto counter = Kivra::Make<ContinueCounter>();
  DailyMgr::S().UpdateDailyLevel(DateTime(2025, 7, 14));
  // The balance is taken before the pass because UpdateDailyPassed itself pays. Later checks
  // compare with this same figure, so a second payment by the screen or by a replay would show up.
  const int before = UserMgr::S().Coins();
  DailyMgr::S().UpdateDailyPassed();
  ASSERT_EQ(UserMgr::S().Coins(), before + DailyMgr::kFirstWinCoins) << "paid with the pass";

  const std::string screen = "UIRoot/PanelRoot/DailySucceedPanel";
  ZorvFramework::UIMgr::S()->OpenPanel<DailySucceedPanel>();
  ASSERT_TRUE(WaitShown(app, screen + "/Top/Settings"));
  EXPECT_FALSE(app.Find(screen + "/Continue")->activeSelf()) << "not before the opening ends";
  app.Run(1.5);
  ASSERT_TRUE(app.Find(screen + "/Continue")->activeSelf());
  EXPECT_TRUE(app.Find(screen + "/Rewards")->activeSelf());
  app.Screenshot("daily-success.png");

  EXPECT_TRUE(app.Tap(screen + "/Continue"));
  app.Run(2.0);
  EXPECT_EQ(counter->sent, 1);
  EXPECT_EQ(UserMgr::S().Coins(), before + DailyMgr::kFirstWinCoins) << "the screen pays nothing itself";

  // A replay of the same day shows no coins.
  DailyMgr::S().UpdateDailyPassed();
  ZorvFramework::UIMgr::S()->OpenPanel<DailySucceedPanel>();
  ASSERT_TRUE(WaitShown(app, screen + "/Top/Settings"));
  app.Run(1.5);
  EXPECT_FALSE(app.Find(screen + "/Rewards")->activeSelf());
  // Continue appears when the opening ends, so finding it active proves that the missing rewards
  // above are really withheld and not merely still to come.
  EXPECT_TRUE(app.Find(screen + "/Continue")->activeSelf());
  EXPECT_EQ(UserMgr::S().Coins(), before + DailyMgr::kFirstWinCoins);
}

TEST(DailyScreen, TheSuccessDateReadsInEachLanguagesOwnOrder) {
  using ZorvFramework::AllLanguage;
  TestApp app(Options(At(2025, 7, 14, 18)));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  // The type is named so that the braced list in the loop below has one element type and can be
  // unpacked into language and expected text.
  struct Case {
    AllLanguage lan;
    const char* date;
  };
  for (const auto& [lan, date] :
       {Case{AllLanguage::English, "Jun 1, 2025"}, Case{AllLanguage::German, "1. Juni 2025"},
        Case{AllLanguage::Russian, "1 июня 2025"}, Case{AllLanguage::French, "1 juin 2025"},
        Case{AllLanguage::Japanese, "2025年6月1日"}, Case{AllLanguage::Korean, "2025년 6월 1일"}}) {
    // FormatDateStr takes only the date and reads the language from the current setting, so the
    // switch must come first. The sample day has one digit, which also shows that no leading zero
    // is written.
    ZorvFramework::I18NMgr::S().ChangeLanguage(lan);
    EXPECT_EQ(DailyMgr::FormatDateStr(DateTime(2025, 6, 1)), date) << Kivra::EnumName(lan);
  }
  // The screen shows the won date so, on both title styles.
  ZorvFramework::I18NMgr::S().ChangeLanguage(AllLanguage::German);
  DailyMgr::S().UpdateDailyLevel(DateTime(2025, 7, 14));
  const std::string screen = "UIRoot/PanelRoot/DailySucceedPanel";
  ZorvFramework::UIMgr::S()->OpenPanel<DailySucceedPanel>();
  ASSERT_TRUE(WaitShown(app, screen + "/Top/Settings"));
  // Only the texts are compared, not which title is visible, so both styles must be filled in
  // whichever one is on show. The language was set to German before the panel opened.
  EXPECT_EQ(app.Find(screen + "/Banner/Level")->GetComponent<Kivra::Text>()->text, "14. Juli 2025");
  EXPECT_EQ(app.Find(screen + "/NewTop/TitleTextSum/NewLevel")->GetComponent<Kivra::Text>()->text, "14. Juli 2025");
}

TEST(LoginAwardDialog, TheFreeClaimPaysTodayAndTheCloseActionRunsOnce) {
  TestApp app(Options(At(2025, 7, 14, 9)));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  // The level is stored first and LevelMgr updated after it; the test group follows. All of this
  // precedes the check that decides whether the dialog is due. The rush, slot machine and icon
  // tests set up in the same order.
  SaveData::SetGameLevel(25);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_DailyReward, 2);
  ASSERT_TRUE(DailyawardMgr::CheckShowDailyAwardPanel());
  int closed = 0;
  DailyawardMgr::PopDailyAwardPanel_Home([&closed] { ++closed; });
  const std::string dialog = "UIRoot/PanelRoot/DailyawardPanel";
  ASSERT_TRUE(WaitShown(app, dialog + "/Content/+Clanim"));
  app.Run(1.0);
  EXPECT_FALSE(app.Find(dialog + "/Content/Top/+Close")->activeSelf()) << "no close before the free claim";
  app.Screenshot("daily-award.png");

  const int coins = UserMgr::S().Coins();
  EXPECT_TRUE(app.Tap(dialog + "/Content/+Clanim"));
  EXPECT_EQ(UserMgr::S().Coins(), coins + 50) << "day 1 is paid in the frame of the claim";
  EXPECT_EQ(DailyawardMgr::IsDailyAwardGetState(), 1);
  EXPECT_EQ(SaveData::UserGetDailyAwardCount(), 2);

  app.Run(1.0);
  // This tap comes one second after the claim and must have no effect. The next close tap comes
  // about four seconds after the claim, when the advertisement button has come in, and is
  // accepted.
  EXPECT_TRUE(app.Tap(dialog + "/Content/Top/+Close"));
  app.Run(0.5);
  EXPECT_EQ(closed, 0) << "closing is refused while the advertisement button comes in";
  app.Run(2.5);
  app.Screenshot("daily-award-claimed.png");
  EXPECT_TRUE(app.Tap(dialog + "/Content/Top/+Close"));
  // A single frame keeps the dialog in the middle of closing when the next tap falls. That tap
  // could ask for a second close, so the action must still have run just once.
  app.Step(1);
  app.TapAt({540, 100});  // the close area, while the dialog scales out
  app.Run(1.0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(ZorvFramework::UIMgr::S()->FindPanel<DailyawardPanel>(), nullptr);
  EXPECT_EQ(UserMgr::S().Coins(), coins + 50);
  EXPECT_FALSE(DailyawardMgr::CheckShowDailyAwardPanel()) << "it popped today";
}

namespace {
// Each call reports one passed level, and the counts add up within a saved game: 3 and then 3 more
// make 6 in the rush test, 3 and then 47 make 50 in the icon test.
void PassLevels(int n) {
  for (int i = 0; i < n; ++i) UserData::S()->SuccessDailyHandle();
}
// As the rush test uses it, 0 is a step not yet reached, 1 a step paid in full, and 2 a step whose
// reward is paid while its advertisement bonus is still open.
int StepState(int step) { return UserData::S()->GetRewardState(step); }
}  // namespace

TEST(DailyRushDialog, ReachedStepsPayInTheFrameTheirCountIsStoredEvenAcrossAKill) {
  const std::string dialog = "UIRoot/PanelRoot/DailyRushPanel";
  std::string home;
  {
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal. It returns a pointer into that array, hence the copy into home
    // before the block ends.
    char pattern[] = "/tmp/tercet-rush-XXXXXX";
    home = mkdtemp(pattern);
  }
  int coins = 0;
  {
    // The block closes this first app before the process forks and before another app opens the
    // same folder. Its task is to leave three passed levels on disk and to note the coins held
    // before any step is paid.
    TestAppOptions o = Options(At(2025, 7, 14, 9));
    o.dataHome = home;
    TestApp app(o);
    ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_PassLevelBonus, 4);
    SaveData::SetGameLevel(30);
    LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
    PassLevels(3);
    app.Step(2);
    coins = UserMgr::S().Coins();
  }
  // The first opening is killed a moment after it starts, before any row has shown its pay-out.
  const pid_t pid = fork();
  // The child must not fall back into the test runner, so every way out is _exit or the kill. Its
  // gtest failures would not reach the parent either; the exit codes carry them instead: 3 when
  // home was not reached, 2 when the dialog was not shown.
  if (pid == 0) {
    Kivra::Log::SetEcho(false);
    // Set before the child's app is built, since these are defaults. Writing inline means that a
    // payment saved in a frame does not hang on a later write, which the kill would cut off.
    Host::StoreOptions inlineWrites;
    inlineWrites.inlineWrites = true;
    Host::SqliteStore::SetDefaults(inlineWrites);
    TestAppOptions o = Options(At(2025, 7, 14, 9, 5));
    o.dataHome = home;
    TestApp app(o);
    if (!Kivra::Testing::SettleOnHome(app)) _exit(3);
    ZorvFramework::UIMgr::S()->OpenDialogPanel<DailyRushPanel>({1});
    if (!WaitShown(app, dialog + "/Content/+Close")) _exit(2);
    app.Step(3);
    // SIGKILL cannot be caught, so no destructor and no save on exit can help. Whatever the next
    // run finds must have been stored within the few frames since the dialog appeared.
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that left through _exit was not ended by a signal, so a failed setup stops the test
  // here. The number printed is the raw wait status: on Linux exit code 3 shows as 768, which is 3
  // times 256.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the killed run ended with " << status;

  TestAppOptions o = Options(At(2025, 7, 14, 9, 10));
  o.dataHome = home;
  TestApp app(o);
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  // Three passes reach two steps, worth 10 and 20 coins, and both must have survived the kill
  // exactly once. Step 3 is still at 0 because it needs three more passes.
  EXPECT_EQ(UserMgr::S().Coins(), coins + 10 + 20) << "steps 1 and 2 were paid with the count shown";
  EXPECT_EQ(StepState(1), 1);
  EXPECT_EQ(StepState(2), 1);
  EXPECT_EQ(StepState(3), 0);
  EXPECT_EQ(SaveData::GetDailyRushShowA_count(), 3);

  // Reopened: nothing more to pay; the line is set at once and closing is allowed two frames in.
  int closed = 0;
  ZorvFramework::UIMgr::S()->OpenDialogPanel<DailyRushPanel>({ZorvFramework::UIAction([&closed] { ++closed; }), 1});
  ASSERT_TRUE(WaitShown(app, dialog + "/Content/+Close"));
  app.Run(1.0);
  EXPECT_EQ(UserMgr::S().Coins(), coins + 30);
  app.Screenshot("daily-rush.png");

  // Three more passes reach step 3 (an advertisement step): paid at the opening, its button comes a second later.
  PassLevels(3);
  EXPECT_TRUE(app.Tap(dialog + "/Content/+Close"));
  app.Run(1.0);
  EXPECT_EQ(closed, 1);
  // Home's login award waited behind the rush; it comes next: the player claims it and closes it.
  const std::string award = "UIRoot/PanelRoot/DailyawardPanel";
  ASSERT_TRUE(WaitShown(app, award + "/Content/+Clanim"));
  EXPECT_TRUE(app.Tap(award + "/Content/+Clanim"));
  ASSERT_TRUE(WaitShown(app, award + "/Content/Top/+Close"));
  app.Run(3.5);  // closing waits for the advertisement offer to come in
  EXPECT_TRUE(app.Tap(award + "/Content/Top/+Close"));
  // The closed dialog may be destroyed or merely hidden, so a missing node and an inactive one
  // both count as closed.
  ASSERT_TRUE(app.WaitFor(
      [&] {
        Kivra::Node* n = app.Find(award);
        return !n || !n->activeInHierarchy();
      },
      3, "the award closes"));
  ZorvFramework::UIMgr::S()->OpenDialogPanel<DailyRushPanel>({1});
  ASSERT_TRUE(WaitShown(app, dialog + "/Content/+Close"));
  // Two frames are enough because the reward is stored at the opening, before the row plays its
  // pay-out. With 3 and 3 passes the count is now 6, which is where step 3 is reached.
  app.Step(2);
  EXPECT_EQ(SaveData::BackCount(), 1) << "step 3's undo, paid as the dialog opens";
  EXPECT_EQ(StepState(3), 2) << "its advertisement bonus is still open";
  EXPECT_TRUE(app.Tap(dialog + "/Content/+Close"));
  app.Step(2);
  EXPECT_NE(ZorvFramework::UIMgr::S()->FindPanel<DailyRushPanel>(), nullptr) << "closing is refused during the pay-out";
  app.Run(3.5);
  Kivra::Node* ads = app.Find(dialog + "/Content/view/+DailyScrollView/Viewport/+Content/RewardViewItem_3/AdsBtn");
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(ads->activeSelf());
  app.Screenshot("daily-rush-paid.png");
  // The overload with an error code does not throw on a file system error, so a folder that cannot
  // be removed does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}

TEST(SlotMachineDialog, ASpinPaysWithItsDrawAndTheReelsShowIt) {
  TestApp app(Options(At(2025, 7, 14, 9)));
  ASSERT_TRUE(Kivra::Testing::WaitForFirstScreen(app));
  // The start-up screen reads the tables; here the test does.
  ConfigMgr::S()->Init();
  app.Run(0.5);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Turntable, 3);
  SaveData::SetGameLevel(12);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  TurnTableActivity_Handle& handle = *TurnTableActivity_Handle::S();
  ASSERT_TRUE(handle.IsShowEntry()) << "the shipped tables are loaded";
  ZorvFramework::UIMgr::S()->OpenPanel<TurnTablePanel>();
  const std::string dialog = "UIRoot/PanelRoot/TurnTablePanel";
  ASSERT_TRUE(WaitShown(app, dialog + "/Content/Buttons/btn_spin/fill"));
  app.Run(1.0);
  app.Screenshot("turntable.png");

  TurnTablePanel* panel = ZorvFramework::UIMgr::S()->FindPanel<TurnTablePanel>();
  ASSERT_TRUE(panel);
  auto* glass = app.Find(dialog + "/Content/Reels/Imagemask")->GetComponent<ZorvFramework::UITransitionEffect>();
  ASSERT_TRUE(glass);
  EXPECT_EQ(panel->maskSpeed(), 0);
  EXPECT_FLOAT_EQ(glass->effectFactor, 1) << "the glass rests wholly shown";
  // Names the animation on track 0, or gives an empty string when there is no skeleton, state or
  // entry, so that a missing animation fails a comparison instead of crashing. The node itself
  // must exist.
  auto playing = [&](const std::string& path) -> std::string {
    auto* skeleton = app.Find(dialog + path)->GetComponent<Kivra::SkeletonGraphic>();
    const Kivra::TrackEntry* entry = skeleton && skeleton->state() ? skeleton->state()->GetCurrent(0) : nullptr;
    return entry ? std::string(entry->name()) : "";
  };
  const std::string spinAnim = "/Content/Buttons/btn_spin/Anim", addAnim = "/Content/Buttons/btn_add/Anim",
                    glowAnim = "/Content/anim_SlotMachineGlow";
  EXPECT_EQ(playing(spinAnim), "idle");
  EXPECT_EQ(playing(addAnim), "idle");
  EXPECT_EQ(playing(glowAnim), "idle");
  const int coins = UserMgr::S().Coins();
  EXPECT_TRUE(app.Tap(dialog + "/Content/Buttons/btn_spin"));
  EXPECT_EQ(panel->maskSpeed(), 2) << "the spin starts the reel glass shimmering";
  EXPECT_EQ(playing(spinAnim), "animation");
  EXPECT_EQ(playing(glowAnim), "running");
  EXPECT_TRUE(app.Tap(dialog + "/Content/Buttons/btn_add"));
  EXPECT_EQ(playing(addAnim), "animationError") << "a coin spin waits for the running one";
  // The free spin brought the count to 4, and the coin spin refused just above must not lower it
  // further.
  EXPECT_EQ(handle.turnTableData->TurnCount, 4);
  const auto& pool = TurnTableActivity_Handle::turnTableActivityRewardPool->freerewards;
  const auto* row = TurnTableActivity_Handle::FindRow(pool[0]);
  // Works out the coins owed from the pool's first entry. If its row's first reward has Name 0,
  // the Count is paid, so a Count of 100 adds 100. Otherwise entry 0 pays the base reward, and any
  // other entry pays no coins, so the balance must not move.
  const int won = row && !row->rewards.empty() && row->rewards[0].Name == 0 ? row->rewards[0].Count
                  : pool[0] == 0                                            ? Constants::TurnTableBaseReward
                                                                            : 0;
  EXPECT_EQ(UserMgr::S().Coins(), coins + won) << "granted in the frame of the draw";
  EXPECT_TRUE(app.Tap(dialog + "/Content/btn_close"));
  app.Run(0.5);
  EXPECT_NE(ZorvFramework::UIMgr::S()->FindPanel<TurnTablePanel>(), nullptr) << "no closing during a spin";
  EXPECT_EQ(panel->maskSpeed(), 4) << "half a second in, the reels slow and the shimmer quickens";
  EXPECT_EQ(playing(spinAnim), "idle") << "redrawn with the spins left";
  app.Run(1.0);
  app.Screenshot("turntable-spinning.png");
  auto* symbol = app.Find(dialog + "/Content/Reels/Reel1/spin_1_anim")->GetComponentInChildren<TurnTableItem>();
  ASSERT_TRUE(symbol && symbol->image);
  EXPECT_EQ(symbol->image->material.kind, Kivra::Material::Kind::MotionBlur) << "running reels blur";
  // The clip's x and z are the left and right limits in texture coordinates. A blur samples beside
  // each pixel, so without limits inside the sprite's own frame it could pull in neighbouring
  // pictures from a shared texture.
  const Kivra::Vec4 clip = symbol->image->material.clip;
  EXPECT_GE(clip.x, symbol->image->sprite.uvMin.x);
  EXPECT_LE(clip.z, symbol->image->sprite.uvMax.x) << "inside the symbol's own frame";
  EXPECT_TRUE(glass->isPlaying());
  app.Run(1.1);  // 2.63 s since the tap
  // The speed is still 4 at 2.63 s and must be 0 at about 2.83 s, so these two checks pin the stop
  // to a window of a fifth of a second.
  EXPECT_EQ(panel->maskSpeed(), 4);
  app.Run(0.2);
  EXPECT_EQ(panel->maskSpeed(), 0) << "stopped with the reels, 2.8 s in";
  app.Run(1.2);
  EXPECT_FLOAT_EQ(glass->effectFactor, 1) << "and the glass settles wholly shown";
  EXPECT_FALSE(glass->isPlaying());
  EXPECT_EQ(playing(glowAnim), "idle");
  EXPECT_EQ(playing("/Content/anim_SlotMachineTitle/Sparkles"), "change");
  EXPECT_TRUE(app.Find(dialog + "/Content/rewardwindow")->activeSelf());
  EXPECT_EQ(symbol->image->material.kind, Kivra::Material::Kind::Default) << "and stop sharp";
  app.Screenshot("turntable-won.png");
  EXPECT_EQ(UserMgr::S().Coins(), coins + won) << "the show pays nothing more";

  // No spins left and a cool-down running: the button counts down.
  handle.turnTableData->TurnCount = 0;
  handle.turnTableData->CoolDownTime = Kivra::DateTime::Now().AddMinutes(5);
  // The fields were changed directly, so nothing has been told yet. The handle refreshes its state
  // from them first, and only then is the panel redrawn from the handle.
  handle.FreshState();
  ZorvFramework::UIMgr::S()->FindPanel<TurnTablePanel>()->UpdateView();
  app.Run(1.5);
  EXPECT_TRUE(app.Find(dialog + "/Content/Buttons/btn_spin/time")->activeSelf());
  EXPECT_EQ(playing(spinAnim), "gary");
  app.Screenshot("turntable-cooldown.png");

  // The Z key plays the jackpot only with the debug tools open.
  auto* config = ZorvFramework::AppConfig::S();
  ASSERT_TRUE(config);
  const int before = UserMgr::S().Coins();
  // With the debug tools off the key must do nothing: no animation starts and the coins stay as
  // they were.
  app.app().window().Inject(Kivra::PlatformEvent::Key(true, Kivra::KeyCode::Z));
  app.Step(2);
  EXPECT_FALSE(panel->IsAniming);
  EXPECT_EQ(UserMgr::S().Coins(), before);
  config->debugToolMode = ZorvFramework::DebugTool_MODE::Open;
  // The key is still down from the first try, so it is released before it is pressed again;
  // otherwise the second event might not count as a new press.
  app.app().window().Inject(Kivra::PlatformEvent::Key(false, Kivra::KeyCode::Z));
  app.app().window().Inject(Kivra::PlatformEvent::Key(true, Kivra::KeyCode::Z));
  app.Step(2);
  // The configuration is shared, so the mode goes back to Off before the results are checked.
  config->debugToolMode = ZorvFramework::DebugTool_MODE::Off;
  EXPECT_TRUE(panel->IsAniming) << "the jackpot plays";
  EXPECT_GT(UserMgr::S().Coins(), before);
}

TEST(DailyRushIcon, ShowsTheClaimBadgeTheStepInProgressAndTheFinish) {
  TestApp app(Options(At(2025, 7, 14, 9)));
  OpenCalendar(app);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_PassLevelBonus, 4);
  SaveData::SetGameLevel(30);
  LevelMgr::S()->UpdateGameLevel(GameMode::Normal);
  PassLevels(3);
  // Three levels are passed but only one has been shown, so a reward is waiting and the badge must
  // appear. Raising the shown count to 3 further down clears it.
  SaveData::SetGetDailyRushShowA_count(1);

  Kivra::Own<Kivra::Node> icon = Kivra::Instantiate("Daily/DailIconBtn", app.Find(std::string(kScreen) + "/Content"));
  ASSERT_TRUE(icon);
  icon->rectTransform()->SetAnchoredPosition({420, 560});
  auto* rush = icon->GetComponent<DailIconBtn>();
  ASSERT_NE(rush, nullptr);
  auto text = [&](const char* path) { return icon->Find(path)->GetComponent<Kivra::Text>()->text; };

  rush->InitState(0, false);
  EXPECT_TRUE(icon->Find("Claim")->activeSelf());
  EXPECT_TRUE(SaveData::GetDailyRushRewardState()) << "the pending claim is remembered";
  app.Step(2);
  app.Screenshot("daily-rush-icon.png");

  // The level-complete view after the third pass, with all three shown: step 3 starts at 0.
  SaveData::SetGetDailyRushShowA_count(3);
  rush->InitState(0, false);
  EXPECT_FALSE(icon->Find("Claim")->activeSelf());
  // Steps 1 and 2 used up the three passes, so step 3 starts with none of its three and its fill
  // is hidden.
  EXPECT_EQ(text("Time/Text"), "0/3");
  EXPECT_FALSE(icon->Find("Time/Bar/Fill")->activeSelf());

  rush->ISHomtBtn = true;
  rush->InitState(0, false);
  app.Step(3);
  const std::string left = text("Time/Text");
  // From 09:00 there are 15 hours to midnight, and the app has already run for a while, so the
  // hours read 14. A text such as "14:59:40" has 8 characters with colons at positions 2 and 5.
  EXPECT_TRUE(left.size() == 8 && left.substr(0, 3) == "14:" && left[5] == ':') << left << ": home counts to midnight";

  // A won level flies its token into the icon and bursts there, leaving nothing behind.
  const size_t children = icon->childCount();
  rush->PlayFlyAnim();
  app.Step(2);
  // This has to stop the test on failure, because the next lines take the last child to be the new
  // token. The earlier child count also serves at the end to prove that nothing was left behind.
  ASSERT_GT(icon->childCount(), children);
  const float unit = Kivra::Canvas::WorldUnitOf(icon.Get());
  // Two frames of flight have already moved the token, so its distance may be off by a quarter of
  // a unit.
  EXPECT_NEAR(icon->child(icon->childCount() - 1)->position().x - icon->position().x, unit, 0.25f * unit)
      << "the token starts a world unit to the icon's right";
  bool bursting = false;
  // The moment of landing is not fixed, so up to 120 frames are tried and the first one with live
  // particles in an active child ends the search.
  for (int frame = 0; frame < 120 && !bursting; ++frame) {
    app.Step(1);
    for (size_t i = 0; i < icon->childCount(); ++i)
      if (auto* ps = icon->child(i)->GetComponent<Kivra::UIParticleSystem>(); ps && icon->child(i)->activeSelf())
        bursting = bursting || ps->particleCount() > 0;
  }
  EXPECT_TRUE(bursting) << "the burst shows as the token lands";
  app.Step(60);
  EXPECT_EQ(icon->childCount(), children) << "token and burst are gone";

  // 47 on top of the earlier 3 makes 50, and the shown count is set to match so that no claim is
  // pending. The icon is still in its home mode, which would otherwise show the time to midnight.
  PassLevels(47);
  SaveData::SetGetDailyRushShowA_count(50);
  rush->InitState(0, false);
  app.Step(3);
  EXPECT_EQ(text("Time/Text"), "Done!") << "finished: no countdown";
}
