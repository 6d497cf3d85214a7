#include "GameScripts/App/ApplicationMgr.h"

#include "Engine/App/App.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Core/Log.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/App/AppVersionMgr.h"
#include "GameScripts/DebugMode/DebugTools.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/GameUpdateManager.h"
#include "GameScripts/Net/FCMMgr.h"
#include "GameScripts/Net/RemoteConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Main/LaunchPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/LogoPanel.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "SdkAdapter/Firebase/FirebaseMgr.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "device/KeyValueStore/MMKV.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(ApplicationMgr)
KIVRA_REGISTER_COMPONENT(AppLoader)

namespace {
// The executable and the tests start the same game: a first scene holding the loader.
[[maybe_unused]] const bool kStartRegistered =
    (Kivra::App::RegisterStart([](Kivra::App&) { ApplicationMgr::BuildFirstScene(); }), true);
}  // namespace

void ApplicationMgr::BuildFirstScene() {
  // The start-up screen's pictures (a 2048x2048 page among them) take longer
  // to decode than the stages take to ask for the screen: they begin now.
  // The launch screen, the other test group's, shares most of them.
  Kivra::Assets::Get().Prefetch("LogoPanel");
  Kivra::Node::Create("AppLoader")->AddComponent<AppLoader>();
}

void AppLoader::Awake() {
  if (ApplicationMgr* app = ApplicationMgr::S()) app->Init();
}

void ApplicationMgr::Init() {
  if (std::exchange(m_Inited, true)) return;
  Run();
}

Kivra::Routine ApplicationMgr::Run() {
  co_await StartApp();
  m_Started = true;
}

void ApplicationMgr::ShowLogoPanel() {
  // The screen's template loads on later frames; the open answers nothing until then.
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  if (!ui) return;
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Loading) == 2)
    ui->OpenPanel<LaunchPanel>();
  else
    ui->OpenPanel<LogoPanel>();
}

Kivra::Routine ApplicationMgr::InitAppEnvironment() {
  // The desktop window keeps the screen awake and takes every pointer, so the
  // frame rate is all there is to set.
  if (Kivra::App* app = Kivra::App::Current()) app->SetTargetFps(60);
  co_await Kivra::NextFrame();
}

Kivra::Routine ApplicationMgr::InitFramework() {
  if (ZorvFramework::AppConfig* config = ZorvFramework::AppConfig::S()) config->InitAppConfig();
  ZorvFramework::ResMgr::S()->Init();
  ZorvFramework::I18NMgr::S().Init();
  Tarvo::MMKV::MMKV::Init();
  co_await Kivra::NextFrame();

  AppVersionMgr::S().Init();
  // The router is ready before this stage's first event.
  co_await SdkAdapter::EventReportMgr::S().Init(kEventConfig);
  EventHelper::LogAppOpen();
  SaveData::SetPlayedDays(SaveData::PlayedDays() + 1);
  AppVersionMgr::S().InitAbTest();
  ShowLogoPanel();
  co_await Kivra::NextFrame();
}

Kivra::Routine ApplicationMgr::InitThirdSDK() {
  SdkAdapter::FirebaseMgr::S().Init();
  co_await Kivra::NextFrame();
  PanelHelper::InitEffectPanel();
  co_await Kivra::Seconds(0.1f);
  AdsHelper::S().Init();
  co_await Kivra::NextFrame();
  PurchaseHelper::S().Init();
  co_await Kivra::NextFrame();
  FCMMgr::S().Init();
  co_await Kivra::NextFrame();
  RemoteConfigMgr::S().Init();
  co_await Kivra::NextFrame();
  GameUpdateManager::S().OpenUpDate();
  co_await Kivra::NextFrame();
  Tarvo::MMKV::MMKV::SetLogLevel(Tarvo::MMKV::LogLevel::LevelNone);
}

Kivra::Routine ApplicationMgr::StartGame() {
  co_await Kivra::NextFrame();
  DebugGame::CreateTools();
}

void ApplicationMgr::OnApplicationPause(bool pauseStatus) {
  if (_paused && !pauseStatus) {
    const float seconds = float(TimeUtilities::CurrentTimeMillis() - _time) / 1000.0f;
    EventHelper::LogEvent("Hot_Return", "gap", Kivra::Value(seconds));
  }
  _paused = pauseStatus;
  if (pauseStatus)
    _time = TimeUtilities::CurrentTimeMillis();
  else
    AudioHelper::S().PlayBGM();
}

}  // namespace MainGame
