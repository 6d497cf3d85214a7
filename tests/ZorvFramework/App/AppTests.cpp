/*
 * Runs the application layer on a real engine and compares what it leaves behind, in a stage list,
 * a listener trace or captured log lines, with exact expected sequences. The AppTest fixture owns
 * the engine, a hand-moved wall clock and the trace that Listener objects append to; a test
 * registers its listeners or sets up its input, steps frames of 1/60 s, then checks. Singletons
 * are reached through S() while an engine is alive, and a second engine gets its own AppConfig.
 * The log channel set and the config reader are static, so the fixture puts both back when it
 * ends.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Engine/Assets/Assets.h"

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/App/AbstractApplicationMgr.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/App/AppLoopMgr.h"
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"
#include "ZorvFramework/Scripts/Framework/ThreadModule/ThreadMgr.h"

using namespace ZorvFramework;

namespace {
// Collects engine log lines while it lives.
struct LogLines {
  std::vector<std::pair<Kivra::LogLevel, std::string>> lines;
  int hook;
  // The hook captures this, so the object must stay where it was built; the destructor takes the
  // hook out before the vector it writes to is gone.
  LogLines() {
    Kivra::Log::SetEcho(false);
    hook =
        Kivra::Log::AddHook([this](Kivra::LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
  }
  ~LogLines() {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
  std::vector<std::string> Texts(Kivra::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& [l, m] : lines)
      if (l == level) out.push_back(m);
    return out;
  }
};

// Start-up manager whose stages only record their names, so the order in which the base class runs
// them can be read from stages.
class TestAppMgr : public AbstractApplicationMgr<TestAppMgr> {
  KIVRA_COMPONENT(TestAppMgr, AbstractApplicationMgr<TestAppMgr>)
 public:
  std::vector<std::string> stages;
  bool failFramework = false;
  // Points at the fixture's clock. It must be set before Init, because Stage writes through it
  // without a null check.
  int64_t* wallMs = nullptr;
  void Init() { StartApp(); }

 protected:
  void ShowLogoPanel() override { stages.push_back("logo"); }
  // A coroutine that logs its name, moves the wall clock on by 250 ms and then waits one frame.
  // The name is taken by value so that the coroutine owns it; a reference to the caller's
  // temporary would dangle if the body ran after the caller returned.
  Kivra::Routine Stage(std::string name) {
    stages.push_back(name);
    *wallMs += 250;
    co_await Kivra::NextFrame();
  }
  Kivra::Routine InitAppEnvironment() override { return Stage("env"); }
  // There is no co_await here, so this is a plain function and the throw leaves the call itself,
  // before any Routine exists.
  Kivra::Routine InitFramework() override {
    if (failFramework) throw std::runtime_error("framework stage failed");
    return Stage("framework");
  }
  Kivra::Routine InitThirdSDK() override { return Stage("third"); }
  Kivra::Routine StartGame() override { return Stage("game"); }
};
KIVRA_REGISTER_COMPONENT(TestAppMgr)

struct Listener : Kivra::Object {
  // Borrowed from the fixture; Make fills it in, and On, OnPause and Throw all write through it.
  std::vector<std::string>* trace;
  std::string name;
  void On() { trace->push_back(name); }
  void OnPause(bool p) { trace->push_back(name + (p ? ":paused" : ":resumed")); }
  void Throw() {
    trace->push_back(name);
    throw std::runtime_error("listener failed");
  }
  void ThrowPause(bool) { throw std::runtime_error("pause failed"); }
};

struct AppTest : ::testing::Test {
  Kivra::Engine engine;
  // Wall time in milliseconds. It moves only when a stage adds to it, which makes the logged costs
  // exact, however fast the test runs.
  int64_t wallMs = 1'700'000'000'000;
  std::vector<std::string> trace;
  AppTest() {
    engine.clock.wallSource = [this] { return wallMs; };
    // Opens every channel so that framework messages reach the captured log.
    Log::SetCurLogFlag(Log::LogFlag::ALL);
  }
  ~AppTest() override {
    // The channel set outlives the fixture. 7 is Normal, Warning and Error, the set LogTest
    // expects to find at its start.
    Log::SetCurLogFlag(Log::LogFlag(7));
    // A reader set by a test captures that test's locals by reference, so it must not stay
    // installed after the test.
    AppConfig::SetResourceReader(nullptr);
  }
  // The caller has to keep the returned owner for as long as the listener is registered, since the
  // tests register it by the raw pointer from Get().
  Kivra::Own<Listener> Make(std::string name) {
    auto l = Kivra::Make<Listener>();
    l->trace = &trace;
    l->name = std::move(name);
    return l;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
};
}  // namespace

TEST_F(AppTest, StartAppRunsTheStagesInOrderAndLogsCumulativeTimes) {
  LogLines log;
  TestAppMgr* app = TestAppMgr::S();
  app->wallMs = &wallMs;
  app->Init();
  // Four stages wait one frame each, so six frames are enough to finish them all.
  Frames(6);
  EXPECT_EQ(app->stages, (std::vector<std::string>{"env", "framework", "third", "game"}));
  // Costs count from the start of the app, not from the previous stage: 250 ms a stage gives 0.25,
  // 0.5 and 0.75.
  EXPECT_EQ(log.Texts(Kivra::LogLevel::Info),
            (std::vector<std::string>{"init app env cost:0.25", "init framework cost:0.5", "init third lib cost:0.75"}))
      << "nothing after the game stage";
}

TEST_F(AppTest, AStageThatThrowsEndsTheStartUp) {
  LogLines log;
  TestAppMgr* app = TestAppMgr::S();
  app->wallMs = &wallMs;
  app->failFramework = true;
  app->Init();
  Frames(6);
  // The throw comes before Stage("framework") is called, so that name is missing too, and the
  // later stages are not started.
  EXPECT_EQ(app->stages, (std::vector<std::string>{"env"}));
  EXPECT_EQ(log.Texts(Kivra::LogLevel::Info), (std::vector<std::string>{"init app env cost:0.25"}));
}

TEST_F(AppTest, KivraBehaviourFansOutAndAThrowEndsOnlyThatList) {
  LogLines log;
  KivraBehaviour& k = *KivraBehaviour::S();
  auto a = Make("a"), bad = Make("bad"), c = Make("c");
  k.AddUpdateListener({a.Get(), &Listener::On});
  k.AddUpdateListener({bad.Get(), &Listener::Throw});
  k.AddUpdateListener({c.Get(), &Listener::On});
  k.AddLateUpdateListener({c.Get(), &Listener::On});
  Frames(1);
  // The one "c" comes from the late update list. Had the update list gone on after the throw,
  // there would be two.
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "bad", "c"})) << "late update still ran";
  EXPECT_EQ(log.Texts(Kivra::LogLevel::Error), std::vector<std::string>{"mono update error:listener failed"});
  trace.clear();
  k.RemoveUpdateListener({bad.Get(), &Listener::Throw});
  k.RemoveUpdateListener({bad.Get(), &Listener::On});  // never added: nothing changes
  k.AddUpdateListener({a.Get(), &Listener::On});       // twice is twice
  Frames(1);
  // The update list is now a, c, a, and the late list adds the final c.
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "c", "a", "c"}));
  trace.clear();
  k.RemoveUpdateListener({a.Get(), &Listener::On});  // the last of the two
  Frames(1);
  // Removing the first "a" instead would have left c, a and then the late c.
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "c", "c"}));
}

TEST_F(AppTest, APauseListenerThatThrowsKeepsThePanelListFromRunning) {
  LogLines log;
  KivraBehaviour& k = *KivraBehaviour::S();
  auto app = Make("app"), panel = Make("panel");
  k.AddAppPauseListener({app.Get(), &Listener::OnPause});
  k.AddPanelPauseListener({panel.Get(), &Listener::OnPause});
  Frames(1);
  engine.SetPaused(true);
  engine.SetPaused(false);
  EXPECT_EQ(trace, (std::vector<std::string>{"app:paused", "panel:paused", "app:resumed", "panel:resumed"}));
  trace.clear();
  // Added behind the listener that works, so "app:paused" is still recorded before the throw cuts
  // off both the rest of this list and the panel list.
  k.AddAppPauseListener({app.Get(), &Listener::ThrowPause});
  engine.SetPaused(true);
  EXPECT_EQ(trace, std::vector<std::string>{"app:paused"});
  EXPECT_EQ(log.Texts(Kivra::LogLevel::Error), std::vector<std::string>{"mono pause error:pause failed"});
  k.RemoveAllPanelPauseListener();
  engine.SetPaused(false);
}

TEST_F(AppTest, TheMainThreadHandlerRunsOnKivraBehavioursUpdate) {
  auto handler = Kivra::Make<MainThreadHandler>();
  int ran = 0;
  handler->PostAction([&] { ++ran; });
  // Two frames, to show that a posted action is taken off the queue and does not run again on the
  // second.
  Frames(2);
  EXPECT_EQ(ran, 1);
  handler->DestroyImmediate();
  handler.Reset();
  Frames(1);  // its listener went with it
}

TEST_F(AppTest, AppLoopMgrJoinsFromAnyThreadAndLogsAThrow) {
  LogLines log;
  AppLoopMgr& loop = *AppLoopMgr::S();
  auto a = Make("a"), bad = Make("bad");
  std::thread other([&] { loop.AddOnUpdate({a.Get(), &Listener::On}); });
  // Joining before the next add fixes the list order as a, bad, and keeps the trace free of races.
  other.join();
  loop.AddOnUpdate({bad.Get(), &Listener::Throw});
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "bad"}));
  // The message is logged bare at Exception level, unlike KivraBehaviour, which logs an Error with
  // a prefix.
  EXPECT_EQ(log.Texts(Kivra::LogLevel::Exception), std::vector<std::string>{"listener failed"});
  loop.RemoveOnUpdate({bad.Get(), &Listener::Throw});
  trace.clear();
  Frames(1);
  EXPECT_EQ(trace, std::vector<std::string>{"a"});
}

TEST_F(AppTest, AppConfigLoadsOnceAppliesTheChannelsAndNamesAMissingFile) {
  LogLines log;
  std::string text;
  // Captures text by reference, so changing text later changes what the next load reads. An empty
  // text plays the part of a missing file.
  AppConfig::SetResourceReader([&](std::string_view path) -> std::optional<std::string> {
    EXPECT_EQ(path, "Config/AppConfig");
    if (text.empty()) return std::nullopt;
    return text;
  });
  // A failed load is not remembered: the S() call further down tries again and succeeds once text
  // is filled.
  EXPECT_EQ(AppConfig::S(), nullptr);
  EXPECT_EQ(log.Texts(Kivra::LogLevel::Error),
            std::vector<std::string>{"Not Find App Config:Config/AppConfig, Please Create First"});
  EXPECT_EQ(Log::CurLogFlag(), Log::LogFlag::ALL) << "the set stays as it was";

  text =
      R"({"appMode": 0, "logFlag": "Normal, Warning, Framework", "debugToolMode": "Open", "uiAutomationPort": 6000})";
  log.lines.clear();
  AppConfig* c = AppConfig::S();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->appMode, APP_MODE::DebugMode);
  EXPECT_EQ(c->uiAutomationPort, 6000);
  EXPECT_FALSE(c->supportUIAutomation);
  // The names in the JSON become bits: Normal is 1, Warning is 2 and Framework is 4096.
  EXPECT_EQ(Log::CurLogFlag(), Log::LogFlag(1 | 2 | 4096));
  EXPECT_EQ(log.Texts(Kivra::LogLevel::Info),
            (std::vector<std::string>{"appMode:DebugMode logFlag:Normal, Warning, Framework debugmode:Open",
                                      "<color=#808080>app config load finish</color>",
                                      "<color=#808080>[AppConfig] init</color>"}));
  text = R"({"appMode": 1})";
  EXPECT_EQ(AppConfig::S(), c) << "loaded once";
  {
    // While this engine lives, S() builds a fresh config from the changed text instead of
    // returning c.
    Kivra::Engine restarted;
    EXPECT_EQ(AppConfig::S()->appMode, APP_MODE::ReleaseMode) << "a new engine reads it again";
  }
}

TEST_F(AppTest, AppConfigIsABuiltInResourceOfTheEnginesAssets) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  auto root = std::filesystem::temp_directory_path() / ("tercet-appconfig-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Resources/Config");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // config is loaded. Here logFlag is a number, which is accepted as well as a list of names;
  // 16384 is Game.
  std::ofstream(root / "Resources/Config/AppConfig.json") << R"({"appMode": 0, "logFlag": 16384})";
  // The root has to be set before the first S(), which is what triggers the load.
  Kivra::Assets::Get().SetRoot(root.string());
  AppConfig* c = AppConfig::S();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->appMode, APP_MODE::DebugMode);
  EXPECT_EQ(Log::CurLogFlag(), Log::LogFlag::Game);
  std::filesystem::remove_all(root);
}

TEST_F(AppTest, TheShippedConfigurationReads) {
  // ctest runs in the build folder, where the packer leaves app/assets.
  if (!std::filesystem::exists("app/assets/Resources/Config/AppConfig.json")) GTEST_SKIP() << "no packed assets here";
  Kivra::Assets::Get().SetRoot("app/assets");
  LogLines log;
  AppConfig* c = AppConfig::S();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(log.Texts(Kivra::LogLevel::Error).empty());
  // As shipped: warnings and errors only.
  EXPECT_TRUE(Log::Enabled(Log::LogFlag::Game_ERROR));
  // Game_ERROR passes while Game does not, so a channel's errors can be let through without its
  // ordinary lines.
  EXPECT_FALSE(Log::Enabled(Log::LogFlag::Game));
}
