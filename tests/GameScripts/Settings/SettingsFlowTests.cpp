// The settings dialogs and the notification permission flows, played on the
// shipped game: switches that persist, the language and skin choices, the
// developer entry, the permission dialog and settings-page round trips, the
// retries and the overlay guide.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include <filesystem>
#include <fstream>

#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Automation/Automation.h"
#include "Engine/Core/Value.h"
#include "Engine/Scene/Scene.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/ApplicationMgr.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/Net/FCMMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/DebugPanel/DebugPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SkinPanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "Host/Desktop/Java/PluginClasses.h"
#include "Host/Desktop/Services/DeviceServices.h"
#include "Host/Java/JavaBridge.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/FirstScreen.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

using namespace MainGame;
using Host::Desktop::DesktopNotifications;
using Kivra::Value;
using Kivra::Testing::AnalyticsEvents;
using Kivra::Testing::Found;
using Kivra::Testing::Open;
using Kivra::Testing::Shipped;
using Kivra::Testing::Started;
using Kivra::Testing::TestApp;
using Kivra::Testing::TestAppOptions;
using ZorvFramework::AllLanguage;
using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;

namespace {

// Gives a parameter as text whatever its type, so a count of 1 compares as "1". A missing key
// gives an empty text, but the event itself must have its "params".
std::string Param(const Value& event, const char* key) {
  const Value* v = event.Find("params")->Find(key);
  return !v ? "" : v->IsString() ? v->AsString() : std::to_string(v->AsInt());
}

// Tap wants a path from the scene, while the tests name a piece by its path inside the panel. A
// piece that isn't found gives back the inner path, so no null node is followed.
std::string PathOf(ZorvFramework::AbstractPanel* panel, std::string_view inside) {
  Kivra::Node* n = panel->node()->Find(inside);
  return n ? n->PathFrom() : std::string(inside);
}

// Notifications on for this player, the system dialog's answer scripted.
void NotificationsOn() {
  // All three experiments are put in group 2 together; the first-run test checks that
  // HasNotification holds after this.
  for (const char* key : {"TEST_Push", "TEST_Push_V1", "TEST_Push_V_NewKay"}) ABTestMgr::S().SetAbTestGroup(key, 2);
}

struct SettingsFlow : Kivra::Testing::ShippedGame {};

// The start-up screen runs the permission check of its own start once it has
// opened, alongside the last stages; after the first screen that is done,
// and the check this test starts is the install's first, asked nothing yet.
bool AFirstRunWithNothingAsked(TestApp& app) {
  if (!Kivra::Testing::SettleOnHome(app)) return false;
  CPlayerPrefs::SetBool(NotificationNewMgr::CheckedPermissionKey, false, true);
  // Withdrawn along with the saved mark: with a permission already held there would be no request,
  // which is the very case that the test of the missing answer sets up.
  DesktopNotifications::Running().SetPermission(false);
  return true;
}

}  // namespace

// ---- the settings dialog ---------------------------------------------------------------------------

TEST_F(SettingsFlow, EverySwitchActsAndSurvivesARestart) {
  TestApp app(Shipped());
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestShock, 2);  // the vibration row shows
  // The argument tells the dialog where it was opened from: 2 is logged as "game", while the 7 of
  // the next test is logged as "None".
  SettingsPanel* settings = Open<SettingsPanel>(app, UIArgs{2});
  ASSERT_TRUE(settings);
  EXPECT_EQ(AnalyticsEvents("Setting_Show").size(), 1u);
  EXPECT_EQ(Param(AnalyticsEvents("Setting_Show")[0], "from"), "game");
  // Vibration is compared with its value before the tap, so the test does not depend on its
  // default. Music and sound are expected to be on at first.
  const bool vibration = SaveData::Vibration();
  for (const char* sw : {"+Content/Music/+Music", "+Content/Sound/+Sound", "+Content/+VibrationItem/+Vibration"}) {
    EXPECT_TRUE(app.Tap(PathOf(settings, sw))) << sw;
    // Lets the switch finish its slide before the next step, since a tap during a slide is
    // ignored.
    app.Run(0.3);
  }
  EXPECT_FALSE(ZorvFramework::AudioMgr::S()->isMusicEnable());
  EXPECT_FALSE(ZorvFramework::AudioMgr::S()->isSoundEnable());
  EXPECT_NE(SaveData::Vibration(), vibration);
  ASSERT_EQ(AnalyticsEvents("Setting_Music").size(), 1u);
  EXPECT_EQ(Param(AnalyticsEvents("Setting_Music")[0], "state"), "off");

  app.Restart();
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  EXPECT_FALSE(ZorvFramework::AudioMgr::S()->isMusicEnable());
  EXPECT_FALSE(ZorvFramework::AudioMgr::S()->isSoundEnable());
  EXPECT_NE(SaveData::Vibration(), vibration);
  settings = Open<SettingsPanel>(app, UIArgs{1});
  ASSERT_TRUE(settings);
  // The saved state must show on the switch as well, not just in AudioMgr.
  EXPECT_FALSE(settings->node()->Find("+Content/Music/+Music")->GetComponent<SettingSwitch>()->Enable());
  // Two taps within the slide: the second is ignored.
  const std::string music = PathOf(settings, "+Content/Music/+Music");
  app.Tap(music);
  app.Tap(music);
  // Music was off. Had both taps counted it would be off again, so finding it on shows that
  // exactly one did.
  app.Run(0.4);
  EXPECT_TRUE(ZorvFramework::AudioMgr::S()->isMusicEnable());
}

TEST_F(SettingsFlow, RowsAndTheBodyFollowTheExperiments) {
  // The number is that of the rows shown. The steps differ, 160 from two rows to three and 192
  // from three to four, so the height can't be worked out from one fixed row height.
  EXPECT_EQ(SettingsPanel::ContentSize(2), Kivra::Vec2(940, 988));
  EXPECT_EQ(SettingsPanel::ContentSize(3), Kivra::Vec2(940, 1148));
  EXPECT_EQ(SettingsPanel::ContentSize(4), Kivra::Vec2(940, 1340));
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  NotificationsOn();
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestShock, 1);
  // Both vibration experiments are in group 1 here, which hides that row; music, sound and
  // notifications remain, hence the height for three rows, 1148, below.
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Shockoff, 1);
  SettingsPanel* settings = Open<SettingsPanel>(app, UIArgs{7});
  ASSERT_TRUE(settings);
  // Both rows are in the dialog even when hidden, so the hidden vibration row can still give the
  // position that the notification row must have taken.
  Kivra::Node* vibration = settings->node()->Find("+Content/+VibrationItem");
  Kivra::Node* notification = settings->node()->Find("+Content/+NotificationItem");
  EXPECT_FALSE(vibration->activeSelf());
  EXPECT_TRUE(notification->activeSelf());
  EXPECT_EQ(notification->localPosition(), vibration->localPosition()) << "in the vibration row's place";
  EXPECT_EQ(settings->node()->Find("+Content")->rectTransform()->sizeDelta(), Kivra::Vec2(940, 1148));
  EXPECT_EQ(Param(AnalyticsEvents("Setting_Show")[0], "from"), "None");
}

TEST_F(SettingsFlow, ALanguageChoiceRetextsTheDialogsAndSurvivesARestart) {
  TestApp app(Shipped());
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  // A known language to start from, and not the first in the list, so the mark on its row can't be
  // a mere default.
  ZorvFramework::I18NMgr::S().ChangeLanguage(AllLanguage::Portuguese);
  SettingsPanel* settings = Open<SettingsPanel>(app, UIArgs{1});
  ASSERT_TRUE(settings);
  ASSERT_TRUE(app.Tap(PathOf(settings, "+Content/+Language")));
  LanguagePanel* languages = Found<LanguagePanel>(app);
  ASSERT_TRUE(languages);
  EXPECT_EQ(languages->selected(), AllLanguage::Portuguese);
  // The rows are the offered fifteen, the current one marked.
  Kivra::Node* rows = languages->node()->Find("Content/+Language_ScrollView/Viewport/+ItemContent");
  // Rows count from 0 and the test relies on their order: 3 is Portuguese, 5 Vietnamese and 7
  // Turkish. A change in the offered languages moves these numbers.
  ASSERT_EQ(rows->childCount(), 15u);
  EXPECT_TRUE(rows->child(3)->Find("Tick")->activeSelf());
  EXPECT_FALSE(rows->child(5)->Find("Tick")->activeSelf());
  // Vietnamese, then Turkish: only the last counts.
  ASSERT_TRUE(app.Tap(rows->child(5)->PathFrom()));
  ASSERT_TRUE(app.Tap(rows->child(7)->PathFrom()));
  app.Run(0.2);
  EXPECT_TRUE(rows->child(7)->Find("Tick")->activeSelf());
  EXPECT_FALSE(rows->child(5)->Find("Tick")->activeSelf());
  EXPECT_FALSE(rows->child(3)->Find("Tick")->activeSelf());
  ASSERT_TRUE(app.Tap(PathOf(languages, "Content/+Confirm")));
  // Found again instead of using the earlier pointer, as the dialog that the player comes back to
  // need not be the same object.
  settings = Found<SettingsPanel>(app);
  ASSERT_TRUE(settings);
  EXPECT_EQ(ZorvFramework::I18NMgr::S().language(), AllLanguage::Turkish);
  EXPECT_EQ(settings->node()->Find("+Content/Ribbon/Title")->GetComponent<Kivra::Text>()->text, "Ayarlar");
  ASSERT_EQ(AnalyticsEvents("Setting_Language_Confirm").size(), 1u);
  EXPECT_EQ(Param(AnalyticsEvents("Setting_Language_Confirm")[0], "language"), "Turkish");
  EXPECT_EQ(AnalyticsEvents("Setting_Show").size(), 1u) << "the way back logs no show";

  app.Restart();
  // The language is not set again after the restart, so Turkish can only come from what the
  // confirm has stored.
  ASSERT_TRUE(Started(app));
  EXPECT_EQ(ZorvFramework::I18NMgr::S().language(), AllLanguage::Turkish);
}

TEST_F(SettingsFlow, ASkinChoiceIsStoredAndAnnouncedOnConfirmOnly) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Tiles_715, 1);
  // Group 1 offers skins 0, 1 and 2, and group 4 puts skin 3 in the place of 0. The group then
  // goes back to 1, so that the rows tapped below have known skins.
  EXPECT_EQ(SkinPanel::OfferedSkins(), (std::vector<int32_t>{0, 1, 2}));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Tiles_715, 4);
  EXPECT_EQ(SkinPanel::OfferedSkins(), (std::vector<int32_t>{3, 1, 2}));
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Tiles_715, 1);

  int announced = 0;
  // Owns the receiver of the event until the test ends, so one count covers both visits to the
  // dialog.
  Kivra::Own<Kivra::Object> listener(new Kivra::Object());
  ZorvFramework::EnumEventSystem::S().Register(
      GameEvent::UserSkinHandle, Kivra::Delegate<void(int, const ZorvFramework::EventParams&)>::Bind(
                                     listener.Get(), [&](int, const ZorvFramework::EventParams&) { ++announced; }));
  SkinPanel* skins = Open<SkinPanel>(app, UIArgs{1});
  ASSERT_TRUE(skins);
  Kivra::Node* list = skins->node()->Find("Content/Scroll View/Viewport/+Content");
  // The hidden template first, then the three rows of ten tiles.
  ASSERT_EQ(list->childCount(), 4u);
  EXPECT_EQ(list->child(2)->Find("Tiles")->childCount(), 11u);
  // Child 0 is the template and child 1 the row of skin 0, so child 2 is the row of skin 1, the
  // value that marked() gives next.
  ASSERT_TRUE(app.Tap(list->child(2)->PathFrom()));
  app.Run(0.2);
  EXPECT_EQ(skins->marked(), 1);
  ASSERT_TRUE(app.Tap(PathOf(skins, "Content/+Close")));
  app.Run(0.6);
  EXPECT_EQ(SaveData::UserSkin(), 0) << "closing drops the mark";
  EXPECT_EQ(announced, 0);

  skins = Open<SkinPanel>(app, UIArgs{1});
  // The second visit opens the dialog afresh, so its list is looked up again; the old pointer
  // belongs to the dialog that was closed.
  list = skins->node()->Find("Content/Scroll View/Viewport/+Content");
  ASSERT_TRUE(app.Tap(list->child(2)->PathFrom()));
  ASSERT_TRUE(app.Tap(PathOf(skins, "Content/+Confirm")));
  app.Run(0.6);
  EXPECT_EQ(SaveData::UserSkin(), 1);
  EXPECT_EQ(announced, 1);
  ASSERT_EQ(AnalyticsEvents("Setting_Skin_Page_Confirm").size(), 1u);
  EXPECT_EQ(Param(AnalyticsEvents("Setting_Skin_Page_Confirm")[0], "skin"), "Mahjong");
}

TEST_F(SettingsFlow, TenTapsOpenTheDebugPanelOnlyOnTheTestersDevice) {
  constexpr const char* kTester = "38400000-8cf0-11bd-b23e-10b96e40000d";
  Host::JavaClassDef reader;
  reader.name = "com.tarvo.gaid.helper.GAIDReader";
  // Stands in for the device's id reader: the second argument is the callback, and it is answered
  // at once, inside the call, with the tester's id. It is registered before the app starts, so the
  // start-up meets it too.
  reader.staticMethods["getGAID"] = [](const Host::JavaArgs& a) {
    a[1].As<std::shared_ptr<Host::JavaProxy>>()->Invoke("onResult", {std::string(kTester), false});
    return Host::JavaValue();
  };
  Host::JavaBridge::RegisterClass(reader);
  // Classes and settings file are set for the whole process, so they must be put back for later
  // tests. A destructor does this even when a failed ASSERT returns early, and as it is declared
  // before app it runs after app is gone.
  struct Restore {
    ~Restore() {
      Host::Desktop::RegisterPluginClasses();
      GameSettings::UseFile("");
    }
  } restore;

  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  // Looks the icon up for each tap, so the settings dialog must still be open when this is called;
  // the half second then gives the debug panel time to open.
  auto tap = [&](SettingsPanel* s, int times) {
    for (int i = 0; i < times; ++i) app.Tap(PathOf(s, "+Content/Music/+GmOpenIcon"));
    app.Run(0.5);
  };
  SettingsPanel* settings = Open<SettingsPanel>(app, UIArgs{1});
  tap(settings, 10);
  EXPECT_FALSE(UIMgr::S()->FindPanel<DebugPanel>()) << "the tester id ships unset: it matches nobody";

  // A build whose tester id is this device's.
  std::ifstream in(TERCET_APP_DIR "/assets/config/settings.json");
  auto v = Kivra::Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
  (*v)["gmUnlockAdvertisingId"] = kTester;
  const auto path = std::filesystem::temp_directory_path() / "tercet-tester-settings.json";
  // The unnamed stream is closed at the end of this statement, so the text is fully on disk before
  // UseFile is given the path.
  std::ofstream(path) << Kivra::Json::Write(*v);
  GameSettings::UseFile(path.string());
  // The ten taps made before do not count towards these: nine open nothing and one more opens the
  // panel, though a half second's pause lies between them.
  tap(settings, 9);
  EXPECT_FALSE(UIMgr::S()->FindPanel<DebugPanel>()) << "nine taps";
  tap(settings, 1);
  EXPECT_TRUE(Found<DebugPanel>(app));
  // The debug panel takes the place of the settings dialog, so settings must not be used after the
  // tenth tap.
  EXPECT_FALSE(UIMgr::S()->FindPanel<SettingsPanel>());
  std::filesystem::remove(path);
}

// ---- the debug panel -------------------------------------------------------------------------------

TEST_F(SettingsFlow, TheDebugPanelListsTheExperimentsFoldedAndSetsGroups) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  EXPECT_EQ(DebugPanel::Experiments().size(), 50u);
  DebugPanel* debug = Open<DebugPanel>(app, UIArgs{GameMode::Normal});
  ASSERT_TRUE(debug);
  std::vector<DebugAbTestItem*> rows;
  // The true asks for inactive components as well; without it the rows of the folded sections
  // would be missing from the list.
  debug->testItems->GetComponentsInChildren(rows, true);
  int titles = 0, shown = 0;
  DebugAbTestItem* section19 = nullptr;
  DebugAbTestItem* wood = nullptr;
  for (DebugAbTestItem* r : rows) {
    // A bool adds 0 or 1, so these count the titles and the experiment rows that are switched on
    // themselves.
    titles += r->IsTitle && r->node()->activeSelf();
    shown += !r->IsTitle && r->node()->activeSelf();
    if (r->IsTitle && r->TitleText->text == "[1.0.19]") section19 = r;
    if (r->key() == "TEST_Wood_826") wood = r;
  }
  EXPECT_EQ(titles, 6);
  EXPECT_EQ(shown, 0) << "sections open folded";
  ASSERT_TRUE(section19 && wood);
  // Counts anew on each call, because folding switches the rows on and off and adds or removes
  // none.
  auto visible = [&] {
    int n = 0;
    for (DebugAbTestItem* r : rows) n += !r->IsTitle && r->node()->activeSelf();
    return n;
  };
  // Opens this one section while the others stay folded, so the 12 visible rows are all its own;
  // the second call hides them again.
  section19->ToggleSection();
  EXPECT_EQ(visible(), 12);
  section19->ToggleSection();
  EXPECT_EQ(visible(), 0);

  ASSERT_EQ(wood->buttons().size(), 7u);
  // The 3 is the group's number and not a button's index. Numbers are shown as letters from A for
  // 1, which makes 3 the C in the title.
  wood->OnItemClick(3);
  EXPECT_EQ(ABTestMgr::S().GetABTestGroup("TEST_Wood_826"), 3);
  EXPECT_EQ(wood->title->text, "木质版测试, Group: C");
  EXPECT_EQ(ABTestButton::GetGroupText(26), "Z");
  // With A for 1 the letters end with Z at 26, so 27 has no letter and gives an empty text.
  EXPECT_EQ(ABTestButton::GetGroupText(27), "");

  // A level name stays one name.
  for (auto [name, safe] : {std::pair{"hard", true}, {"../secret", false}, {"a/b", false}, {"a\\b", false}})
    EXPECT_EQ(DebugPanel::IsSafeLevelName(name), safe) << name;
}

// ---- notifications ---------------------------------------------------------------------------------

TEST_F(SettingsFlow, AFirstRunAsksWithTheSystemDialogAndSetsNotificationsUp) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  NotificationsOn();
  EXPECT_TRUE(NotificationNewMgr::HasNotification());
  NotificationNewMgr::Init();
  app.Run(1);
  // The start-up has a permission check of its own as well, so a count of exactly one also shows
  // that the player was not asked twice.
  ASSERT_EQ(AnalyticsEvents("Push_Pop_Show").size(), 1u);
  EXPECT_EQ(Param(AnalyticsEvents("Push_Pop_Show")[0], "from"), "start");
  EXPECT_EQ(Param(AnalyticsEvents("Push_Pop_Show")[0], "times"), "1");
  EXPECT_EQ(AnalyticsEvents("Push_Pop_Yes").size(), 1u);
  EXPECT_EQ(AnalyticsEvents("Push_Permission_Yes").size(), 1u);
  EXPECT_TRUE(SaveData::UserNotificationOpened());
  EXPECT_TRUE(NotificationNewMgr::S()->inited());
  // Reads the schedule anew on each call, so the same expression shows the wording before and
  // after the change of language.
  auto titles = [] {
    std::vector<std::string> out;
    for (auto& n : DesktopNotifications::Running().Scheduled()) out.push_back(n.title);
    return out;
  };
  // Guards the [0] below, which would read past the end of an empty schedule.
  ASSERT_FALSE(titles().empty());
  EXPECT_EQ(titles()[0], "Your daily puzzle is ready");
  // A new language reaches the plugin, which words the schedule in it.
  ZorvFramework::I18NMgr::S().ChangeLanguage(AllLanguage::German);
  NotificationNewMgr::S()->UpdateLanguage();
  EXPECT_EQ(titles()[0], "Dein tägliches Rätsel ist bereit");

  // Off and on again in one run: enabled and scheduled again.
  NotificationNewMgr::S()->CloseNotification();
  // Switching off must both empty the schedule and clear the saved choice; either one left behind
  // would have notifications come back or the switch show the wrong state.
  EXPECT_TRUE(DesktopNotifications::Running().Scheduled().empty());
  EXPECT_FALSE(SaveData::UserNotificationOpened());
  NotificationNewMgr::S()->OpenNotification();
  // Switching on goes through the permission request, whose answer comes in later frames, so the
  // result is read only after some have run.
  app.Run(0.5);
  EXPECT_TRUE(SaveData::UserNotificationOpened());
  EXPECT_FALSE(DesktopNotifications::Running().Scheduled().empty());
}

TEST_F(SettingsFlow, ARefusalIsAskedAgainAfter24And48HoursThroughTheSettingsPage) {
  // The start-up asks on every start: its answers are scripted before it runs.
  auto script = std::make_shared<DesktopNotifications::Script>();
  script->permitted = false;
  script->forGood = true;
  // Empty for the first two starts, and filled in before the third. The start function holds it by
  // reference, so it has to be declared before app and outlive it.
  std::function<void()> started;
  TestAppOptions options = Shipped();
  // The shipped start function is copied into the capture before options.start is overwritten. It
  // runs first, and the script is then set before the test runs any frames of its own.
  options.start = [script, &started, start = options.start](Kivra::App& a) {
    start(a);
    DesktopNotifications::Running().script = *script;
    if (started) started();
  };
  TestApp app(options);
  ASSERT_TRUE(Started(app));
  NotificationsOn();
  app.Run(1);
  EXPECT_EQ(AnalyticsEvents("Push_Pop_No").size(), 1u);
  EXPECT_EQ(AnalyticsEvents("Push_Permission_No").size(), 1u);
  EXPECT_FALSE(SaveData::UserNotificationOpened());

  // A later start: too early after 23 hours.
  app.AdvanceWallClock(23 * 3600);
  app.Restart();
  ASSERT_TRUE(Started(app));
  app.Run(1);
  EXPECT_EQ(AnalyticsEvents("Push_Setting_Page_Show").size(), 0u);

  // After 24: refused for good, so the app's settings page; the player
  // switches notifications on there and comes back.
  app.AdvanceWallClock(3600);
  script->permittedInSettings = true;
  script->settingsFrames = 20;
  int changes = 0;
  Kivra::Own<Kivra::Object> listener(new Kivra::Object());
  // Attached during the start itself, since the answer may come before Started returns. Adding
  // granted counts a grant as 1 and a refusal as 0.
  started = [&] {
    NotificationNewMgr::S()->OnNotificationPermissionChange.Add(listener.Get(),
                                                                [&](bool granted) { changes += granted; });
  };
  app.Restart();
  ASSERT_TRUE(Started(app));
  app.Run(2);
  ASSERT_EQ(AnalyticsEvents("Push_Setting_Page_Show").size(), 1u);
  // The refusal was the first ask and this is the second; the start after 23 hours asked nothing
  // and so did not count.
  EXPECT_EQ(Param(AnalyticsEvents("Push_Setting_Page_Show")[0], "times"), "2");
  EXPECT_EQ(AnalyticsEvents("Push_Setting_Page_Yes").size(), 1u);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(SaveData::UserNotificationOpened());
  EXPECT_TRUE(NotificationNewMgr::S()->inited());
}

TEST_F(SettingsFlow, TheSettingsSwitchFollowsARefusalAndThePromptsPayOnce) {
  TestAppOptions options = Shipped();
  options.start = [start = options.start](Kivra::App& a) {
    start(a);
    // Set within the start, before the start-up gets to its request. Set after SettleOnHome, it
    // would come too late for that first ask.
    DesktopNotifications::Running().script.permitted = false;  // the start-up's first ask is refused
  };
  TestApp app(options);
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  // The refusal arrives some frames after the home screen may be up. Waiting for it keeps the
  // start-up's event apart from the one that the switch causes below.
  ASSERT_TRUE(app.WaitFor([] { return AnalyticsEvents("Push_Pop_No").size() == 1; }, 5, "the start-up's refusal"));
  EXPECT_TRUE(CPlayerPrefs::GetBool(NotificationPermissionHelper::CheckedKey, false, true));
  NotificationsOn();
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestPushCoin, 3);
  DesktopNotifications::Running().script.rationale = true;
  SettingsPanel* settings = Open<SettingsPanel>(app, UIArgs{1});
  ASSERT_TRUE(settings);
  SettingSwitch* sw = settings->node()->Find("+Content/+NotificationItem/+Notification")->GetComponent<SettingSwitch>();
  // Puts the switch at off whatever it showed when the dialog opened, so the tap below is one that
  // asks for notifications.
  sw->Init(false);
  EXPECT_TRUE(settings->node()->Find("+Content/+NotificationItem/+Notification/+AddCoins")->activeSelf());
  ASSERT_TRUE(app.Tap(PathOf(settings, "+Content/+NotificationItem/+Notification")));
  app.Run(1);
  EXPECT_EQ(AnalyticsEvents("Notification_Click_Open").size(), 1u);
  ASSERT_EQ(AnalyticsEvents("Push_Pop_No").size(), 2u);
  // Entry 0 is the start-up's refusal, so entry 1 is the one that came from the switch.
  EXPECT_EQ(Param(AnalyticsEvents("Push_Pop_No")[1], "from"), "setting");
  EXPECT_FALSE(sw->Enable()) << "back to off";

  // The coins badge leads to the small prompt; allowing pays 50 coins once.
  const int coins = UserMgr::S().Coins();
  // The script answers the next request, so the change must come before the tap on Allow.
  DesktopNotifications::Running().script.permitted = true;
  ASSERT_TRUE(app.Tap(PathOf(settings, "+Content/+NotificationItem/+Notification/+AddCoins")));
  PushSmallGuidePanel* small = Found<PushSmallGuidePanel>(app);
  ASSERT_TRUE(small);
  ASSERT_EQ(AnalyticsEvents("Push_Small_Pop_Show").size(), 1u);
  EXPECT_EQ(Param(AnalyticsEvents("Push_Small_Pop_Show")[0], "from"), "setting");
  ASSERT_TRUE(app.Tap(PathOf(small, "Content/+Allow")));
  PushRewardPanel* reward = Found<PushRewardPanel>(app);
  ASSERT_TRUE(reward);
  // Sparks fly while the coins show.
  app.Run(0.8);
  // Looked for in the middle of the show: the panel closes itself within the 2.2 seconds that
  // follow, and sparks must not be used after that.
  auto* sparks = reward->node()->Find("Content/+Reward")->GetComponentInChildren<Kivra::UIParticleSystem>();
  ASSERT_TRUE(sparks);
  EXPECT_GT(sparks->particleCount(), 0);
  app.Run(2.2);
  EXPECT_EQ(UserMgr::S().Coins(), coins + 50);
  // The saved mark is what keeps the payment to one time; without it the same prompt could pay
  // again.
  EXPECT_TRUE(CPlayerPrefs::GetBool(PushRewardPanel::ReceivedKey, false, true));
  // The player never touched the switch this time. It follows the permission granted through the
  // small prompt, while the settings dialog stays open beneath.
  EXPECT_TRUE(sw->Enable());
  EXPECT_FALSE(UIMgr::S()->FindPanel<PushRewardPanel>()) << "it closes itself";
}

TEST_F(SettingsFlow, TheOverlayGuideOfAFirstRunAndItsRoundTrip) {
  TestApp app(Shipped());
  ASSERT_TRUE(AFirstRunWithNothingAsked(app));
  NotificationsOn();
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Popup14, 2);
  DesktopNotifications::Running().script.overlayInSettings = true;
  NotificationNewMgr::Init();
  // Init only notes that the overlay check is due. The guide opens later, and opening it clears
  // this flag and sets ShowedOverlayPermission, so the two are read on both sides of Found.
  EXPECT_TRUE(NotificationNewMgr::NeedCheckOverlayPermission);
  OverlayBigPanel* guide = Found<OverlayBigPanel>(app);
  ASSERT_TRUE(guide);
  EXPECT_TRUE(NotificationNewMgr::ShowedOverlayPermission);
  EXPECT_FALSE(NotificationNewMgr::NeedCheckOverlayPermission);
  // Its guide animation loops on two tracks.
  auto* skeleton = guide->node()->GetComponentInChildren<Kivra::SkeletonGraphic>();
  // The state is checked along with the component, since the loop below goes through it to reach
  // the tracks.
  ASSERT_TRUE(skeleton && skeleton->state());
  for (auto [track, name] : {std::pair{0, "loop"}, std::pair{1, "loop2"}}) {
    Kivra::TrackEntry* entry = skeleton->state()->GetCurrent(track);
    ASSERT_TRUE(entry) << track;
    EXPECT_EQ(entry->name(), name);
    EXPECT_TRUE(entry->loop);
  }
  ASSERT_TRUE(app.Tap(PathOf(guide, "Content/+Continue")));
  app.Run(1.5);
  EXPECT_EQ(AnalyticsEvents("Popup_Page_Continue").size(), 1u);
  EXPECT_EQ(AnalyticsEvents("Popup_Authorize_Yes").size(), 1u);
  // A later focus change without a new trip does nothing.
  app.engine().SetFocused(false);
  app.engine().SetFocused(true);
  app.Run(0.2);
  EXPECT_EQ(AnalyticsEvents("Popup_Authorize_Yes").size() + AnalyticsEvents("Popup_Authorize_Fail").size(), 1u);

  // Group 4 shows the guide at level 16 only, once.
  app.Restart();
  ASSERT_TRUE(Started(app));
  // The first half has used up the one showing and been granted the overlay. Both the mark and the
  // permission are taken back, so that only the level decides.
  CPlayerPrefs::SetBool(NotificationNewMgr::ShowedOverlayKey, false, true);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Popup14, 4);
  DesktopNotifications::Running().script.overlay = false;
  // Level 15 must neither show the guide nor set the mark, for a mark set too early would use up
  // the showing due at level 16.
  NotificationNewMgr::S()->ShowOverlayPermission(15);
  EXPECT_FALSE(CPlayerPrefs::GetBool(NotificationNewMgr::ShowedOverlayKey, false, true));
  NotificationNewMgr::S()->ShowOverlayPermission(16);
  EXPECT_TRUE(Found<OverlayBigPanel>(app));
  EXPECT_TRUE(CPlayerPrefs::GetBool(NotificationNewMgr::ShowedOverlayKey, false, true));
}

TEST_F(SettingsFlow, AFirstRunWhoseAnswerNeverComesDoesNotHoldTheStartUpScreen) {
  TestApp app(Shipped());
  ASSERT_TRUE(AFirstRunWithNothingAsked(app));
  // The start may have asked already, so the final check compares with this count instead of with
  // zero.
  const size_t asked = AnalyticsEvents("Push_Pop_Show").size();  // by the start's own check
  NotificationsOn();
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Popup14, 2);
  DesktopNotifications::Running().SetPermission(true);  // held already: no request, so no answer
  NotificationNewMgr::Init();
  EXPECT_TRUE(NotificationNewMgr::NeedCheckOverlayPermission);
  // No answer will come to end the wait, so half a second of frames must be enough for the flag to
  // clear by itself.
  app.Run(0.5);
  EXPECT_FALSE(NotificationNewMgr::NeedCheckOverlayPermission) << "the wait ends without an answer";
  EXPECT_TRUE(Found<OverlayBigPanel>(app)) << "the guide comes as after a grant";
  EXPECT_EQ(AnalyticsEvents("Push_Pop_Show").size(), asked);
}

TEST_F(SettingsFlow, ThePushTokenEventKeepsItsTokenAndNoLogLineShowsIt) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  // Every kind of log line is switched on before the token arrives; otherwise a line that shows it
  // could be filtered out and the search at the end would miss it.
  ZorvFramework::Log::SetCurLogFlag(ZorvFramework::Log::LogFlag::ALL);
  const std::string token = "fcm-TOKEN-0a1b2c3d4e5f";
  DesktopNotifications::Running().DeliverPushToken(token);
  app.Run(0.5);
  // The token is saved even though it could not be posted, which lets the later PostFcmToken send
  // it without a second delivery.
  EXPECT_EQ(SaveData::FCMToken(), token);
  ASSERT_EQ(AnalyticsEvents("User_FCM_Token").size(), 0u) << "no IP answer, no host: nothing posted, nothing logged";
  // Supplies the country that the first attempt lacked; posting is then started by hand, and the
  // event is logged once.
  SaveData::SetIpInfo(R"({"countryCode":"BR"})");
  FCMMgr::S().PostFcmToken();
  app.Run(0.5);
  ASSERT_EQ(AnalyticsEvents("User_FCM_Token").size(), 1u);
  EXPECT_EQ(Param(AnalyticsEvents("User_FCM_Token")[0], "token"), token);
  // Goes through the lines of the whole run, from both attempts, while the analytics event above
  // must still carry the token in full.
  for (auto& line : app.log().lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

TEST_F(SettingsFlow, TheDebugToolsStayHiddenAsShippedAndTheFloatingButtonOpensOnlyWhenNotDragged) {
  TestApp app(Shipped());
  ASSERT_TRUE(Started(app));
  app.Run(0.2);
  auto* debugGame = Kivra::Scene::Current().FindObjectOfType<DebugGame>();
  ASSERT_TRUE(debugGame) << "the tools' screen is made at start-up";
  EXPECT_FALSE(debugGame->debugMode());
  EXPECT_FALSE(debugGame->tools->activeSelf()) << "tools off as shipped";
  EXPECT_FALSE(ZorvFramework::AppConfig::S()->supportUIAutomation);
  EXPECT_FALSE(debugGame->node()->GetComponent<Kivra::AutomationServer>()) << "automation off as shipped";
  debugGame->HandleShake();
  app.Run(0.5);
  EXPECT_FALSE(UIMgr::S()->FindPanel<DebugPanel>()) << "a shake needs the tools";

  // The true includes inactive components, needed here because the tools are switched off as
  // shipped.
  auto* floating = debugGame->node()->GetComponentInChildren<FloatingPanel>(true);
  ASSERT_TRUE(floating);
  // Turns the panel's units into screen pixels, so the drag means the same at any window size: at
  // a scale of 0.5, 60 units move the pointer 30 pixels, from 500 to 530.
  const float scale = floating->content->node()->lossyScale().x;
  // Calls the handlers directly, in the order of a real press. The click is sent after a drag too,
  // so it is the button itself that must tell a drag from a click.
  auto press = [&](float drag) {
    Kivra::PointerEventData e;
    e.position = {500, 500};
    floating->OnPointerDown(e);
    e.position = {500 + drag * scale, 500};
    floating->OnDrag(e);
    floating->OnPointerUp(e);
    floating->OnPointerClick(e);
    app.Run(0.5);
  };
  press(60);
  EXPECT_TRUE(floating->moved());
  EXPECT_FALSE(UIMgr::S()->FindPanel<DebugPanel>()) << "a drag of 60 units is no click";
  // The press before left moved() true. It must be false after this one, so each press is judged
  // afresh, and the limit lies somewhere between 40 and 60 units.
  press(40);
  EXPECT_FALSE(floating->moved());
  EXPECT_TRUE(Found<DebugPanel>(app)) << "a drag of 40 units still is";
}
