// A monkey on the real app: fast pointer presses, drags and releases at
// random places through the real input path, the back key, pauses and focus
// changes, the clock moved by hours and days both ways, and advertisements,
// the store and the network failing by turns. Every few frames: coins and
// props are never negative, and the board's triples hold, live and saved.
// Now and then it stops and takes the way out (close buttons, back), which
// must lead home or to a board that takes a tap. A failure names its seed
// and frame; the seed replays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Assets/Assets.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Events/EventSystem.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "Host/Desktop/Ads/DesktopAds.h"
#include "Host/Desktop/AppStore/DesktopAppStore.h"
#include "Host/Desktop/Services/DesktopRemoteConfig.h"
#include "Host/Desktop/Services/DeviceServices.h"
#include "Host/Paths.h"
#include "Scenarios/ScreenWays.h"
#include "support/FirstScreen.h"
#include "support/LevelDevice.h"
#include "support/ShippedGame.h"

using namespace Kivra;
using namespace Scenarios;
using MainGame::GameBoard;

namespace {

std::string Broken() {
  std::string wrong;
  auto& wallet = MainGame::UserMgr::S();
  if (wallet.Coins() < 0) wrong += Format("coins {0}; ", wallet.Coins());
  const int props[] = {MainGame::SaveData::BackCount(), MainGame::SaveData::SolveCount(),
                       MainGame::SaveData::ShuffleCount()};
  for (int p : props)
    if (p < 0) wrong += Format("a prop count of {0}; ", p);
  if (auto* ui = ZorvFramework::UIMgr::Existing())
    if (auto* game = ui->FindPanel<GamePanel>(); game && game->Board() && game->Board()->IsBuilt())
      wrong += game->Board()->CheckInvariant();
  for (auto mode : {MainGame::GameMode::Normal, MainGame::GameMode::Daily})
    if (auto saved = MainGame::LevelCacheMgr::S().GetLeveCache(mode))
      wrong += GameBoard::SavedBoardFault(*saved, nullptr);
  return wrong;
}

// Every service fails, or every service works.
void Services(bool failing) {
  auto& ads = Host::Desktop::DesktopAds::Running();
  ads.script.defaults.loadError.reset();
  ads.script.defaults.showError.reset();
  auto& store = Host::Desktop::DesktopAppStore::Running();
  store.script.paymentFails.reset();
  if (failing) {
    ads.script.defaults.loadError = Host::AdError{Host::AdErrorCode::kNetwork, "monkey: no network"};
    ads.script.defaults.showError = Host::AdError{Host::AdErrorCode::kNotReady, "monkey: not ready"};
    store.script.paymentFails = Host::PurchaseFailure::PaymentDeclined;
  }
  ads.script.units.clear();
  Host::Desktop::DesktopRemoteConfig::Running().script.reachable = !failing;
  Host::Desktop::DesktopReachability::Running().Script(failing ? std::optional(Host::Reachability::None)
                                                               : std::nullopt);
}

void Monkey(uint32_t seed, int frames) {
  std::mt19937 rng(seed);
  auto chance = [&](int perMille) { return int(rng() % 1000) < perMille; };
  auto anywhere = [&] { return Vec2{float(rng() % uint32_t(kWidth)), float(rng() % uint32_t(kHeight))}; };
  Host::SetAppFolder(TERCET_APP_DIR);
  TestApp app(Testing::Shipped(
      {.seed = seed,
       // The extra-slot button writes its group's flag as an error line.
       .expectedErrors = {"monkey: ", "PaymentDeclined", "no network", "Net_ERROR", "AD_ERROR", "True", "False",
                          // A cancelled sheet, a restore with nothing to bring back.
                          "[IAP]:IAP purchase failed", "[IAP]:iap restore nothing"}}));
  ASSERT_TRUE(Testing::WaitForFirstScreen(app));
  // The first seed is a new install; the others a player further on, at home.
  if (seed > 1) {
    const int32_t level = int32_t(8 + seed * 9);
    MainGame::SaveData::SetGameLevel(level);
    MainGame::SaveData::SetGameRealLevel(level);
    MainGame::LevelMgr::S()->UpdateGameLevel(MainGame::GameMode::Normal);
    MainGame::LevelMgr::S()->LoadLevelData();
    ASSERT_TRUE(Testing::SettleOnHome(app));
  }
  bool failing = false;
  Services(failing);
  bool down = false;
  Vec2 pressed = kCentre;
  // The last actions, shown with any error line.
  std::vector<std::string> actions;
  int frame = 0;
  auto note = [&](std::string what) {
    if (actions.size() > 60) actions.erase(actions.begin());
    actions.push_back(Format("{0}:{1}", frame, what));
  };
  const int hook = Log::AddHook([&](LogLevel level, std::string_view line) {
    if (level < LogLevel::Error) return;
    std::string recent;
    for (auto& a : actions) recent += a + " ";
    std::fprintf(stderr, "monkey seed %u, frame %d, error \"%.*s\" after %s\n", seed, frame, int(line.size()),
                 line.data(), recent.c_str());
  });
  struct Unhook {
    int id;
    ~Unhook() { Log::RemoveHook(id); }
  } unhook{hook};
  int ways = 0, pauses = 0, jumps = 0;
  std::set<std::string> screens;
  for (frame = 0; frame < frames; ++frame) {
    auto& window = app.app().window();
    if (frame % 1200 == 600) Services(failing = !failing), note(failing ? "failing" : "working");
    if (down) {
      // Mostly taps (up where it went down), sometimes drags.
      if (chance(150)) window.Inject(PlatformEvent::Pointer(PlatformEventType::PointerMove, pressed = anywhere()));
      if (chance(500)) {
        const Vec2 at = pressed;
        window.Inject(PlatformEvent::Pointer(PlatformEventType::PointerUp, at));
        down = false;
        note(Format("up {0},{1}", int(at.x), int(at.y)));
      }
    } else if (chance(350)) {
      // Half the presses land on something that takes them, so the monkey
      // gets past the first screen.
      Vec2 at = anywhere();
      if (chance(500)) {
        // Tiles are buttons too; half the time the others, so that the
        // monkey leaves the board as often as it plays it.
        const bool tiles = chance(500);
        std::vector<Vec2> targets;
        for (const auto& node : app.Tree())
          if (node.rect &&
              std::find(node.components.begin(), node.components.end(), "Button") != node.components.end() &&
              (tiles || node.path.find("CardItemPool") == std::string::npos))
            targets.push_back({node.rect->x + node.rect->width / 2, node.rect->y + node.rect->height / 2});
        if (!targets.empty()) at = targets[rng() % targets.size()];
      }
      window.Inject(PlatformEvent::Pointer(PlatformEventType::PointerDown, at));
      down = true;
      pressed = at;
      note(Format("down {0},{1} on {2}", int(at.x), int(at.y), NameOf(TopAt(at))));
    }
    if (chance(4)) app.Back(), note("back");
    if (chance(2)) {
      ++pauses;
      note("pause");
      window.Inject(PlatformEvent::Of(PlatformEventType::Pause));
      app.Step(1 + int(rng() % 30));
      if (chance(300)) app.AdvanceWallClock(3600.0 * double(1 + rng() % 30));
      window.Inject(PlatformEvent::Of(PlatformEventType::Resume));
    }
    if (chance(2)) {
      window.Inject(PlatformEvent::Of(PlatformEventType::FocusLost));
      app.Step(1 + int(rng() % 10));
      window.Inject(PlatformEvent::Of(PlatformEventType::FocusGained));
    }
    if (chance(2)) {
      ++jumps;
      // Hours or days forward, or a few hours back.
      const double hours = chance(250) ? -double(1 + rng() % 12) : double(1 + rng() % 24) * (chance(500) ? 24 : 1);
      app.AdvanceWallClock(hours * 3600);
      note(Format("clock {0}h", hours));
    }
    app.Step();
    if (frame % 30 == 0) screens.insert(ActiveScreens(app));
    if (frame % 4 == 0) {
      const std::string wrong = Broken();
      ASSERT_EQ(wrong, "") << "seed " << seed << ", frame " << frame << ", last " << actions.back();
    }
    if (frame % 1500 == 1499) {
      if (down) window.Inject(PlatformEvent::Pointer(PlatformEventType::PointerUp, kCentre)), down = false;
      std::string tried;
      ++ways;
      ASSERT_TRUE(WayOut(app, tried)) << "no way out: seed " << seed << ", frame " << frame << ", on "
                                      << ActiveScreens(app) << "under " << NameOf(TopAt(kCentre)) << ", after" << tried;
    }
  }
  testing::Test::RecordProperty("screensSeen", int(screens.size()));
  testing::Test::RecordProperty("waysOut", ways);
  testing::Test::RecordProperty("pauses", pauses);
  testing::Test::RecordProperty("clockJumps", jumps);
}

}  // namespace

// A hundred seconds of play a seed; the sanitizers' run, many times slower,
// plays the first part of the same runs.
#ifdef TERCET_SANITIZE
constexpr int kFrames = 1500;
#else
constexpr int kFrames = 6000;
#endif

class MonkeyRun : public testing::TestWithParam<uint32_t> {};

TEST_P(MonkeyRun, EveryScreenSurvivesFastRandomTapsAndAlwaysHasAWayOut) {
  if (!TestSupport::LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets";
  Monkey(GetParam(), kFrames);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, testing::Values(1u, 2u, 3u));

// Replays one seed: TERCET_MONKEY_SEED=2 MonkeyTests --gtest_filter=MonkeyReplay.*
TEST(MonkeyReplay, TheSeedGiven) {
  const char* seed = std::getenv("TERCET_MONKEY_SEED");
  if (!seed) GTEST_SKIP() << "no TERCET_MONKEY_SEED";
  if (!TestSupport::LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets";
  Monkey(uint32_t(std::strtoul(seed, nullptr, 10)), kFrames);
}
