/*
 * Works out whether this install is new or old by comparing the version code of the last start
 * with the running one, then picks the experiment batches to match. Init must come before
 * InitAbTest, which reads m_State.
 */
#include "GameScripts/App/AppVersionMgr.h"

#include "Engine/Core/DateTime.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "device/NativePlugin/DeviceUtilities.h"

namespace MainGame {

int32_t AppVersionMgr::UserStateCache() { return CPlayerPrefs::GetInt(Constants::KEY_USER_STATE, 2, true); }
void AppVersionMgr::SetUserStateCache(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_USER_STATE, v, true); }
int32_t AppVersionMgr::AppVersion() { return CPlayerPrefs::GetInt(Constants::KEY_APP_VERSION, 0, true); }
void AppVersionMgr::SetAppVersion(int32_t v) { CPlayerPrefs::SetInt(Constants::KEY_APP_VERSION, v, true); }

void AppVersionMgr::Init() {
  // Anything but 1 is read as new: the state has no value 0.
  m_State = UserStateCache() == int32_t(UserState::Old) ? UserState::Old : UserState::New;
  const int32_t stored = AppVersion();
  const int32_t current = Tarvo::Tools::AppUtilities::GetAppVersionCode();
  // With 12 stored, running 12 keeps the stored state, so a new player stays new across restarts;
  // running 13 makes it old, and so would 11.
  if (stored == 0) {
    m_State = UserState::New;
    SetUserStateCache(int32_t(UserState::New));
    HandlerNewUser();
  } else if (stored != current) {
    m_State = UserState::Old;
    SetUserStateCache(int32_t(UserState::Old));
  }
  // Once a nonzero code is stored, the first-start branch and its 300 coins are not reached again.
  SetAppVersion(current);
}

void AppVersionMgr::InitAbTest() {
  ABTestMgr& ab = ABTestMgr::S();
  if (m_State == UserState::New)
    ab.GroupNewUserABTest();
  else
    ab.GroupOldUserABTest();
  ab.GroupAllUserABTest();
}

void AppVersionMgr::HandlerNewUser() {
  CPlayerPrefs::SetString(Constants::KEY_APP_INSTALL_DATE, Kivra::DateTime::Now().ToString("yyyyMMddHHmmss"), true);
  UserMgr::S().AddCoins(300, "initial", true);
  CPlayerPrefs::SetBool(Constants::KEY_USER_NEW_INCREASE_EVENT, true, true);
}

}  // namespace MainGame
