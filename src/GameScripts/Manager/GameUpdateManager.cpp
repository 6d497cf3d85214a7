/*
 * Carries an update offer from the store's answer to the install request as a chain of coroutines,
 * any of which can end the chain early. OpenUpDate starts CheckForUpdate, which asks WithinLimits
 * and then awaits StartFlexibleUpdate, which in turn awaits WaitForDownloadAndComplete. The chain
 * shares versionCode and startUpdateRequest through members, and the pause listener looks at the
 * same request. Pop-up counts, refusals and the last refusal time live in preferences and so
 * outlast the run.
 */
#include "GameScripts/Manager/GameUpdateManager.h"

#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UserData.h"
#include "Host/Preferences.h"
#include "Host/Reachability.h"
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"
#include "device/NativePlugin/DeviceUtilities.h"

namespace MainGame {

namespace {
constexpr const char* kStampFormat = "yyyyMMddHHmmss";
std::string RefusalKey(int code) { return std::string(GameUpdateManager::AvailableVersionCode) + std::to_string(code); }
}  // namespace

// FristCheck is set after the Wi-Fi test, so a call made off Wi-Fi uses nothing up and a later
// call can still start the check.
void GameUpdateManager::OpenUpDate() {
  if (Host::NetworkReachability().Current() != Host::Reachability::WiFi || FristCheck) return;
  FristCheck = true;
  if (!std::exchange(_listening, true))
    if (auto* behaviour = ZorvFramework::KivraBehaviour::S())
      behaviour->AddAppPauseListener({this, &GameUpdateManager::OnApplicationPause});
  CheckForUpdate();
}

void GameUpdateManager::Log(const char* event, std::string data) {
  EventParamMap args;
  // Before a pop-up has been counted this reports 1, the default given here, although
  // CheckForUpdate counts from 0.
  args["time"] = Kivra::Value(Host::Preferences().GetInt(Update_Pop_Show, 1));
  args["version"] = Kivra::Value(Tarvo::Tools::AppUtilities::GetAppVersionName());
  if (!data.empty()) args["Updata_Data"] = Kivra::Value(std::move(data));
  EventHelper::LogEvent(event, std::move(args));
}

Kivra::Task<> GameUpdateManager::CheckForUpdate() {
  // The callback and this coroutine share ownership of the answer, so the callback has somewhere
  // to write whenever the store replies.
  auto answer = std::make_shared<std::optional<Host::AppUpdateInfo>>();
  Host::AppUpdate().RequestInfo([answer](Host::AppUpdateInfo info) { *answer = info; });
  co_await Kivra::Until([answer] { return answer->has_value(); });
  const Host::AppUpdateInfo info = answer->value_or(Host::AppUpdateInfo{});
  Log("Update_UpdateInfoOperation", std::string(Kivra::EnumName(info.error)));
  if (info.error != Host::UpdateError::NoError) co_return;
  Log("Update_UpdateAvailability", std::string(Kivra::EnumName(info.availability)));
  // Kept in the member because StartFlexibleUpdate builds the refusal key from it.
  versionCode = info.availableVersionCode;
  if (!WithinLimits(versionCode)) co_return;
  if (int(info.availability) < int(Host::UpdateAvailability::UpdateAvailable)) co_return;
  Host::Preferences().SetInt(Update_Pop_Show, Host::Preferences().GetInt(Update_Pop_Show, 0) + 1);
  Log("Update_Pop_Show");
  co_await StartFlexibleUpdate(info);
}

bool GameUpdateManager::WithinLimits(int offeredCode) {
  const int installed = Tarvo::Tools::AppUtilities::GetAppVersionCode();
  // The experiment's rule needs a gap of at least 3: with 10 installed, 13 takes this branch and
  // 12 falls through to the refusal rules. It allows one offer a day while the counter is 0 to 3,
  // so four offers pass before a finished download has to set it back to 0.
  if (ABTestMgr::S().GetABTestGroupBool(ABTestMgr::TEST_Update_Tips_More) && offeredCode - installed >= 3) {
    UserData* user = UserData::S();
    if (!user || user->HasEventOccurredToday(UserData::DailyEvent::ShowUpdatePanel) ||
        SaveData::UserUpdateShowNumber() > 3)
      return false;
    user->MarkEventAsDoneToday(UserData::DailyEvent::ShowUpdatePanel);
    SaveData::SetUserUpdateShowNumber(SaveData::UserUpdateShowNumber() + 1);
    return true;
  }
  const std::string refusals = RefusalKey(offeredCode);
  // Refusals are counted per version code: the second refusal of code 57 stores 2 and silences 57,
  // while 58 has a key of its own.
  if (Host::Preferences().HasKey(refusals) && Host::Preferences().GetInt(refusals, 0) > 1) return false;
  if (Host::Preferences().HasKey(OpenTimekay)) {
    // The stamp is plain local time, as it has always been stored.
    auto refused = Kivra::DateTime::ParseExact(Host::Preferences().GetString(OpenTimekay), kStampFormat);
    // The 48 hours run from the last refusal, whichever version it was for; a stamp that does not
    // parse imposes no wait.
    if (refused && (Kivra::DateTime::Now() - *refused).TotalSeconds() < 48 * 3600.0) return false;
  }
  return true;
}

Kivra::Task<> GameUpdateManager::StartFlexibleUpdate(Host::AppUpdateInfo info) {
  startUpdateRequest = Host::AppUpdate().StartFlexibleUpdate(info, true);
  Kivra::Own<Host::UpdateRequest> request = startUpdateRequest;
  if (!request) co_return;
  co_await Kivra::Until([request] { return request->isDone(); });
  Log("Update_AppUpdateErrorCode", std::string(Kivra::EnumName(request->error())));
  const Host::UpdateStatus status = request->status();
  if (status == Host::UpdateStatus::Pending) Log("Update_Click");
  if (status == Host::UpdateStatus::Failed) {
    Log("Update_failure");
    co_return;
  }
  if (status == Host::UpdateStatus::Canceled) {
    // A cancel for another reason leaves no stamp and no count, so it does not hold back later
    // offers.
    if (request->error() == Host::UpdateError::ErrorUserCanceled) {
      Host::Preferences().SetString(OpenTimekay, Kivra::DateTime::Now().ToString(kStampFormat));
      Log("Update_Close");
      const std::string key = RefusalKey(versionCode);
      Host::Preferences().SetInt(key, Host::Preferences().GetInt(key, 0) + 1);
    }
    co_return;
  }
  co_await WaitForDownloadAndComplete();
}

Kivra::Task<> GameUpdateManager::WaitForDownloadAndComplete() {
  Kivra::Own<Host::UpdateRequest> request = startUpdateRequest;
  while (request) {
    const Host::UpdateStatus status = request->status();
    if (status == Host::UpdateStatus::Failed || status == Host::UpdateStatus::Canceled) co_return;
    if (status == Host::UpdateStatus::Downloaded) {
      // Reset before the install is requested, so it does not depend on the answer arriving.
      SaveData::SetUserUpdateShowNumber(0);
      auto answer = std::make_shared<std::optional<Host::UpdateError>>();
      Host::AppUpdate().CompleteUpdate([answer](Host::UpdateError e) { *answer = e; });
      co_await Kivra::Until([answer] { return answer->has_value(); });
      if (answer->value_or(Host::UpdateError::ErrorUnknown) == Host::UpdateError::NoError) Log("Update_Suc");
      co_return;
    }
    co_await Kivra::NextFrame();
  }
}

void GameUpdateManager::OnApplicationPause(bool paused) {
  if (!paused) CheckIfUpdateDownloadedAndComplete();
}

void GameUpdateManager::CheckIfUpdateDownloadedAndComplete() {
  if (!startUpdateRequest || startUpdateRequest->status() != Host::UpdateStatus::Downloaded) return;
  Kivra::Ref<GameUpdateManager> self(this);
  Host::AppUpdate().CompleteUpdate([self](Host::UpdateError e) {
    if (self && e == Host::UpdateError::NoError) self->Log("Update_Suc");
  });
}

void GameUpdateManager::CompleteFlexibleUpdate() {
  // Logged first because Log reads the pop-up count that the next line sets to 0.
  Log("Update_Suc");
  Host::Preferences().SetInt(Update_Pop_Show, 0);
  Host::AppUpdate().CompleteUpdate(nullptr);
}

}  // namespace MainGame
