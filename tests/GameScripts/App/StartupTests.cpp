// The game's start-up, run whole and headless: the four stages, the first
// start of a player, a restart on the same data and an update of the app.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "Engine/Engine.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/AppVersionMgr.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/SceneMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/CryptoUtility.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "device/KeyValueStore/MMKV.h"
#include "device/NativePlugin/DeviceUtilities.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

using namespace MainGame;
using Kivra::Value;
using Kivra::Testing::AnalyticsEvents;
using Kivra::Testing::Shipped;
using Kivra::Testing::Started;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;

namespace {

// Groups the new-player batches draw, kept from then on.
constexpr const char* kDrawn[] = {"TEST_Loading", "TEST_CoinBack_NEW", "TEST_Wood_826", "TEST_Tilebg",
                                  "TEST_Data_AA", "TEST_VaskABC_V2",   "TEST_FlyEffect"};
std::vector<int> DrawnGroups() {
  std::vector<int> out;
  for (const char* key : kDrawn) out.push_back(ABTestMgr::S().GetABTestGroup(key));
  return out;
}

struct Startup : Kivra::Testing::ShippedGame {};

}  // namespace

TEST_F(Startup, AFirstStartRunsTheStagesAndSetsUpANewPlayer) {
  // The shipped build shows warnings and errors only; the stages' times are on the Game channel.
  ZorvFramework::AppConfig::SetResourceReader([](std::string_view) -> std::optional<std::string> {
    return R"({"appMode": "ReleaseMode", "logFlag": ["Warning", "Error", "Game"]})";
  });
  struct Restore {
    ~Restore() { ZorvFramework::AppConfig::SetResourceReader(nullptr); }
  } restore;
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));

  // Timed stages, each counted from the start of the routine. The first one's
  // line comes before the configuration opens the Game channel, so it is not shown.
  std::vector<double> costs;
  const std::regex cost(R"(^init (app env|framework|third lib) cost:([0-9.e-]+)$)");
  for (auto& line : app.log().lines()) {
    std::smatch m;
    if (std::regex_match(line.text, m, cost)) costs.push_back(std::stod(m[2]));
  }
  ASSERT_EQ(costs.size(), 2u);
  EXPECT_LT(costs[0], costs[1]);

  EXPECT_EQ(AppVersionMgr::S().State(), UserState::New);
  EXPECT_EQ(UserMgr::S().Coins(), 300);
  EXPECT_EQ(Tarvo::MMKV::MMKV::GetString("user_coins"), CryptoUtility::EncryptString("300", Constants::CryptoKey()));
  EXPECT_EQ(CPlayerPrefs::GetInt(Constants::KEY_APP_VERSION, 0, true), Tarvo::Tools::AppUtilities::GetAppVersionCode());
  EXPECT_EQ(CPlayerPrefs::GetString(Constants::KEY_APP_INSTALL_DATE, "", true), "20250314093000");
  EXPECT_TRUE(CPlayerPrefs::GetBool(Constants::KEY_USER_NEW_INCREASE_EVENT, false, true));

  // The starting coins came before the router was up, so their event is lost.
  EXPECT_TRUE(AnalyticsEvents("Coin_Get").empty());
  auto start = AnalyticsEvents("start_app");
  ASSERT_EQ(start.size(), 1u);
  const Value& p = *start[0].Find("params");
  EXPECT_TRUE(p.Find("level")->IsInt());
  EXPECT_EQ(p.Find("level")->AsInt(), 1);
  EXPECT_TRUE(p.Find("reward")->IsInt());
  EXPECT_TRUE(p.Find("buy")->IsInt());
  EXPECT_EQ(p.Find("noads")->AsString(), "no");
  auto day = AnalyticsEvents("User_Start_Day");
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0].Find("params")->Find("day")->AsInt(), 0);
  EXPECT_EQ(AnalyticsEvents("ad_net_open_on").size() + AnalyticsEvents("ad_net_open_off").size(), 1u);
}

TEST_F(Startup, ARestartKeepsCoinsAndGroupsAndAnUpdateMakesThePlayerOld) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  UserMgr::S().UseCoins(120, "test");
  const std::vector<int> groups = DrawnGroups();
  const int played = SaveData::PlayedDays();

  app.Restart();
  ASSERT_TRUE(Started(app));
  EXPECT_EQ(UserMgr::S().Coins(), 180) << "no second gift";
  EXPECT_EQ(DrawnGroups(), groups);
  EXPECT_EQ(AppVersionMgr::S().State(), UserState::New);
  EXPECT_EQ(SaveData::PlayedDays(), played) << "the same calendar day";
  EXPECT_EQ(AnalyticsEvents("start_app").size(), 2u);

  // The stored version code is an older build's: this start is the first after an update.
  const int current = Tarvo::Tools::AppUtilities::GetAppVersionCode();
  CPlayerPrefs::SetInt(Constants::KEY_APP_VERSION, current - 1, true);
  app.Restart();
  ASSERT_TRUE(Started(app));
  EXPECT_EQ(AppVersionMgr::S().State(), UserState::Old);
  EXPECT_EQ(CPlayerPrefs::GetInt(Constants::KEY_USER_STATE, 0, true), 1);
  app.Restart();
  ASSERT_TRUE(Started(app));
  EXPECT_EQ(AppVersionMgr::S().State(), UserState::Old) << "old from then on";
  EXPECT_EQ(UserMgr::S().Coins(), 180);

  // A new calendar day counts one more day played.
  app.AdvanceWallClock(24 * 3600);
  app.Restart();
  ASSERT_TRUE(Started(app));
  EXPECT_EQ(SaveData::PlayedDays(), played + 1);
}

TEST_F(Startup, AReturnFromTheBackgroundLogsTheTimeAway) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  app.engine().SetPaused(true);
  app.AdvanceWallClock(60);
  ApplicationMgr::S()->OnApplicationPause(true);  // a repeated pause moves the pause time on
  app.AdvanceWallClock(90.5);
  app.engine().SetPaused(false);
  app.Step(2);
  auto back = AnalyticsEvents("Hot_Return");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0].Find("params")->Find("gap")->AsDouble(), 90.5, 0.05);
  ApplicationMgr::S()->OnApplicationPause(false);
  app.Step(2);
  EXPECT_EQ(AnalyticsEvents("Hot_Return").size(), 1u) << "a resume without a pause logs nothing";
}

TEST_F(Startup, DamagedTablesAndBackgroundsAreLoggedAndTheGameGoesOn) {
  TestAppOptions options;
  // A name map left damaged by an earlier run: it is there, so nothing is unpacked again.
  options.prefill = [](const std::string& folder) {
    std::filesystem::create_directories(folder + "/Scenes");
    std::ofstream(folder + "/Scenes/config_5.json") << "{\"scene_1\": ";
  };
  options.expectedErrors = {"json to obj error", "name map"};
  TestApp app(Shipped(options));
  ASSERT_TRUE(Started(app));
  // What the start-up screen does once the first level is in.
  ConfigMgr::S()->Init();
  SceneMgr::S()->Init();
  ConfigMgr::S()->InitRewardList(std::string("[{\"type\": 0, \"level\": "));
  // The name map is read on a thread of its own: wait in real time.
  for (int i = 0; i < 3000 && !(ConfigMgr::S()->loaded() && SceneMgr::S()->configsRead()); ++i) {
    app.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(ConfigMgr::S()->loaded() && SceneMgr::S()->configsRead());
  EXPECT_TRUE(app.log().Saw("damaged"));
  EXPECT_TRUE(ConfigMgr::S()->rewards().empty());
  EXPECT_EQ(ConfigMgr::S()->GetRewardInfo(5).level, 10) << "gifts beyond an empty table";
  EXPECT_TRUE(SceneMgr::S()->LoadSceneImage("scene_1")) << "the fallback picture";
  EXPECT_EQ(SceneMgr::S()->decodedCount(), 0u);
  app.Step(5);
}
