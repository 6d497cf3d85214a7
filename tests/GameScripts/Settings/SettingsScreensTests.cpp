// The settings, language, skin, notification and debug screens on the
// shipped game, drawn in a few languages to settings_*.png in the build folder.
#include <gtest/gtest.h>

#include "Engine/Scene/Scene.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/UIPanels/DebugPanel/DebugPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SkinPanel.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

using namespace MainGame;
using Kivra::Testing::Open;
using Kivra::Testing::Shipped;
using Kivra::Testing::Started;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;
using ZorvFramework::AllLanguage;
using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;

namespace {

// Runs the whole game in a TestApp and captures its dialogs through one cycle: open with
// arguments, take a screenshot, close, then run half a second before the next. The first test
// repeats that cycle in four languages, and changes the language before opening a dialog so that
// its texts are built in it. The second test starts the game with a replaced configuration and
// works the debug controls by taps, checking the frame counter's text and the player's level.
struct SettingsScreens : Kivra::Testing::ShippedGame {};

}  // namespace

TEST_F(SettingsScreens, EachScreenDrawsInLongAndNonLatinLanguages) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  // The coins badge shows on the notification switch.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestPushCoin, 2);
  for (AllLanguage lan : {AllLanguage::English, AllLanguage::German, AllLanguage::Thai, AllLanguage::Japanese}) {
    ZorvFramework::I18NMgr::S().ChangeLanguage(lan);
    const std::string suffix = std::string(Kivra::EnumName(lan)) + ".png";
    // The dialog type is a template parameter of the lambda itself, so callers must name it
    // through operator(). A failed ASSERT_TRUE leaves only the lambda: the remaining screens are
    // still tried, and the one that failed is neither captured nor closed.
    auto shoot = [&]<class P>(const char* name, UIArgs args) {
      ASSERT_TRUE(Open<P>(app, std::move(args))) << name;
      EXPECT_TRUE(app.Screenshot(std::string("settings_") + name + "_" + suffix));
      UIMgr::S()->ClosePanel<P>();
      app.Run(0.5);
    };
    shoot.operator()<SettingsPanel>("settings", UIArgs{1});
    shoot.operator()<LanguagePanel>("language", UIArgs{1});
    shoot.operator()<SkinPanel>("skin", UIArgs{1});
    shoot.operator()<PushSmallGuidePanel>("push_small", UIArgs{1});
    shoot.operator()<PushGuidePanel>("push_big", UIArgs{});
    shoot.operator()<OverlaySmailPanel>("overlay_small", UIArgs{});
    shoot.operator()<OverlayBigPanel>("overlay_big", UIArgs{});
    if (lan == AllLanguage::English) {
      shoot.operator()<PushRewardPanel>("push_reward", UIArgs{});
      shoot.operator()<DebugPanel>("debug", UIArgs{GameMode::Normal});
      // The buttons folded away and the first section unfolded.
      DebugPanel* debug = Open<DebugPanel>(app, UIArgs{GameMode::Normal});
      ASSERT_TRUE(debug);
      std::vector<DebugAbTestItem*> rows;
      debug->testItems->GetComponentsInChildren(rows, true);
      debug->OnFolding();
      // The loop stops at the first title row, so one section is toggled and the rest stay as they
      // were.
      for (DebugAbTestItem* row : rows)
        if (row->IsTitle) {
          row->ToggleSection();
          break;
        }
      app.Run(0.2);
      EXPECT_TRUE(app.Screenshot("settings_debug_rows_English.png"));
      UIMgr::S()->ClosePanel<DebugPanel>();
      app.Run(0.5);
    }
  }
}

TEST_F(SettingsScreens, TheDebugToolsShowTheirButtonAndFrameCounterWhenOpen) {
  // The reader ignores its argument and gives this text for whatever is asked. It is installed
  // before the app is built, so that start-up already finds the debug tools open.
  ZorvFramework::AppConfig::SetResourceReader([](std::string_view) -> std::optional<std::string> {
    return R"({"appMode": "DebugMode", "debugToolMode": "Open", "logFlag": ["Warning", "Error"]})";
  });
  // Clears the static reader even when an ASSERT ends the test early, so that later tests don't
  // inherit it. Being declared before the app, it is destroyed after it, and the app keeps its
  // configuration to the end.
  struct Restore {
    ~Restore() { ZorvFramework::AppConfig::SetResourceReader(nullptr); }
  } restore;
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  app.Run(1);
  auto* tools = Kivra::Scene::Current().FindObjectOfType<DebugGame>();
  ASSERT_TRUE(tools);
  EXPECT_TRUE(tools->tools->activeSelf());
  // Searching backwards from position 0 can match only at the very start, so 0 means the text has
  // this prefix.
  EXPECT_EQ(tools->FPS->text.rfind("FPS: ", 0), 0u) << tools->FPS->text;
  EXPECT_TRUE(app.Screenshot("settings_debug_tools.png"));
  // The pass control moves the player on by one level.
  LevelMgr* levels = LevelMgr::S();
  ASSERT_TRUE(levels);
  // Read before the tap because the target is relative to it: from level 1 the wait is for 2.
  const int before = levels->Level();
  ASSERT_TRUE(app.Tap(tools->node()->Find("Tools/PassLevel")->PathFrom()));
  EXPECT_TRUE(app.WaitFor([&] { return levels->Level() == before + 1; }, 5, "the next level"));
  ASSERT_TRUE(app.Tap(tools->node()->Find("Tools/Floating")->PathFrom()));
  EXPECT_TRUE(Open<DebugPanel>(app, UIArgs{GameMode::Normal}));
}
