/*
 * Opens the start-up screen and runs two coroutines side by side: InitOthers starts the managers,
 * ToGameAnim fills the bar and leads to the next screen. They meet in TablesReady, which reads the
 * flags that InitOthers sets and the configuration's own state. _closed settles who leaves the
 * screen: ToGameAnim or ToNextPanel, whichever sets it first, and the other then gives up.
 */
#include "GameScripts/UIModule/Components/Logo/BaseLogoPanel.h"

#include "Engine/App/App.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/NotificationNewMgr.h"
#include "GameScripts/Manager/SceneMgr.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "device/NativePlugin/DeviceUtilities.h"

namespace MainGame {

KIVRA_REGISTER_ABSTRACT(BaseLogoPanel)

namespace {

// Marks the staged start-up as ended when its frame goes, however it ended.
struct EndMark {
  Kivra::Ref<BaseLogoPanel> panel;
  bool* flag;
  ~EndMark() { *flag = true; }
};

}  // namespace

void BaseLogoPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  UpdateProgress(0);
  ToGameAnim();
  InitOthers();

  ABTestMgr& ab = ABTestMgr::S();
  // Group 2 of either test is enough. A 120 Hz display gets a target of 120, while one at 60 or
  // below keeps the present target.
  if (ab.GetABTestGroup(ABTestMgr::TEST_Frame) == 2 || ab.GetABTestGroup(ABTestMgr::TEST_Frame_V2) == 2) {
    const int max = Tarvo::Tools::DeviceUtilities::GetDeviceMaxFrameRate();
    if (Kivra::App* app = Kivra::App::Current(); app && max > 60) app->SetTargetFps(max);
  }
  // Logged after the change above, so frame_rate reports the raised target.
  LogDeviceInfo();
  EventHelper::LogEvent("Loading_Page_Show");
}

void BaseLogoPanel::LogDeviceInfo() {
  using Tarvo::Tools::DeviceUtilities;
  const int max = DeviceUtilities::GetDeviceMaxFrameRate();
  // These values are what gets logged when there is no current App.
  int width = 1080, height = 1920, fps = 60;
  if (Kivra::App* app = Kivra::App::Current()) {
    width = app->window().screen().width;
    height = app->window().screen().height;
    fps = app->targetFps();
  }
  int64_t total = 0, avail = 0;
  DeviceUtilities::GetMemoryInfo(total, avail);
  EventParamMap p;
  // The desktop has one display mode in use: its rate is the highest it has.
  p["cur_rate"] = Kivra::Value(max);
  p["max_rate"] = Kivra::Value(max);
  p["screen_info"] = Kivra::Value(Kivra::Format("{0}x{1}", width, height));
  p["screen_safe_info"] = Kivra::Value(Kivra::Format("{0}x{1}", float(width), float(height)));
  p["system_font_scale"] = Kivra::Value(DeviceUtilities::GetSystemFontScale());
  p["frame_rate"] = Kivra::Value(fps);
  p["total_memory"] = Kivra::Value(total);
  p["avail_memory"] = Kivra::Value(avail);
  EventHelper::LogEvent("user_device_info", std::move(p));
}

// The waits spread the steps over frames, so the progress bar can move between them.
Kivra::Task<> BaseLogoPanel::InitOthers() {
  EndMark end{Kivra::Ref<BaseLogoPanel>(this), &_initEnded};
  co_await Kivra::NextFrame();
  if (LevelMgr* levels = LevelMgr::S()) levels->Init();
  co_await Kivra::NextFrame();
  if (LevelMgr* levels = LevelMgr::S()) levels->LoadLevelData();
  co_await Kivra::NextFrame();
  InitCardPool();
  co_await Kivra::Frames(6);
  if (ConfigMgr* config = ConfigMgr::S()) {
    // From here on TablesReady goes by config->loaded() alone; the end of this sequence no longer
    // counts as the end of the load.
    _configStarted = true;
    config->Init();
  }
  co_await Kivra::NextFrame();
  NotificationNewMgr::Init();
  co_await Kivra::NextFrame();
  if (SceneMgr* scenes = SceneMgr::S()) scenes->Init();
  co_await Kivra::NextFrame();
  ABTestMgr::S().GroupTestChallengeOldUser(LevelMgr::CurrentLevel());
}

void BaseLogoPanel::InitCardPool() {
  // Kept in a member so that the loader outlives this call. The card itself is handed over to the
  // pool, and is null when the template is absent.
  _cardLoader = ZorvFramework::ResLoader::Allocate("GameCard");
  // Without the tile template the pool has none; that is not this screen's to report.
  Kivra::Own<Kivra::Object> card;
  if (Kivra::Assets::Get().Contains(GameBoard::kCardTemplate)) card = _cardLoader->LoadSync(GameBoard::kCardTemplate);
  GameBoard::AddCardPool(std::move(card));
}

// With store set, _progress follows the bar, so a later run can start from where this one stands.
// The link and the Ref test cover a panel that goes away in mid-run.
Kivra::Tween BaseLogoPanel::RunProgress(float from, float to, float seconds, bool store) {
  Kivra::Ref<BaseLogoPanel> self(this);
  return Kivra::Tween::Float(from, to, seconds,
                             [self, store](float v) {
                               if (!self) return;
                               if (store) self->_progress = v;
                               self->UpdateProgress(v);
                             })
      .SetLink(this);
}

Kivra::Routine BaseLogoPanel::ToGameAnim() {
  // On level 1 the bar stops at 0.9 and covers the last tenth in 0.3 s once the tables are ready;
  // on other levels it fills completely within the delay time.
  const float target = LevelMgr::CurrentLevel() == 1 ? 0.9f : 1.0f;
  co_await RunProgress(0, target, GetDelayTime(), true);
  // The first screen reads the tables: wait for their load to end, loaded or
  // not, however slow the frames are.
  co_await Kivra::Until([this] { return TablesReady(); });
  // When a prompt holds the screen, _closed stays false so that ToNextPanel can still take it. No
  // wait stands between this test and the assignment, so no other sequence can slip in.
  if (SkipToNext() || _closed) co_return;
  _closed = true;
  if (LevelMgr::CurrentLevel() == 1) {
    co_await RunProgress(_progress, 1, 0.3f, true);
    PanelHelper::ShowGamePanel(GameMode::Normal);
  } else {
    OpenFirstScreen();
  }
  // The next screen is requested first and this one stays for another half second, so that the two
  // overlap.
  co_await Kivra::Seconds(0.5f);
  CloseSelfPanel();
}

bool BaseLogoPanel::TablesReady() const {
  // The middle case covers a start-up that ended before reaching the configuration: if
  // LoadLevelData fails, _initEnded is true and _configStarted false, and the screen moves on
  // instead of waiting forever.
  ConfigMgr* config = ConfigMgr::S();
  return (config && config->loaded()) || (_initEnded && !_configStarted) || !config;
}

void BaseLogoPanel::OpenFirstScreen() { PanelHelper::ShowHomePanel(); }

// True means that a prompt holds the screen: either permission flag is set, or the dialog is found
// among the panels.
bool BaseLogoPanel::SkipToNext() {
  if (NotificationNewMgr::NeedCheckOverlayPermission || NotificationNewMgr::ShowedOverlayPermission) return true;
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  // The pre-permission dialog is known by its registered name; it need not be built in.
  return ui && ui->FindPanel(ZorvFramework::UIDataTable::StringHash("PushSmallGuidePanel"));
}

void BaseLogoPanel::ToNextPanel() {
  // Committed on entry: a second prompt or the progress clock finds it taken.
  if (std::exchange(_closed, true)) return;
  MoveOn();
}

Kivra::Routine BaseLogoPanel::MoveOn() {
  // The value is not stored here, so progress() keeps the figure it had when the prompt answered.
  co_await RunProgress(_progress, 1, 0.3f, false);
  // A prompt may answer before the tables have loaded.
  co_await Kivra::Until([this] { return TablesReady(); });
  if (LevelMgr::CurrentLevel() == 1) {
    co_await Kivra::Seconds(0.3f);
    PanelHelper::ShowGamePanel(GameMode::Normal);
  } else {
    OpenFirstScreen();
  }
  co_await Kivra::Seconds(0.5f);
  CloseSelfPanel();
}

}  // namespace MainGame
