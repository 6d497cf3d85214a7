#pragma once
// The seven-day login award: whether it is on, when its dialog pops up by
// itself (on the home screen or after a won level), which day of the cycle is
// current, the rewards of each day and the recording of claims.
#include <cstdint>
#include <vector>

#include "Engine/Async/Task.h"
#include "GameScripts/Model/RewardInfo.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDefine.h"

namespace MainGame {

class DailyawardMgr {
 public:
  // Today's claim count.
  enum class GetDailyAwardState : int32_t { NotCollected = 0, Collected = 1, AdsCollected = 2 };

  // Set when a player first joins the login-award test; the first won level after it opens the award.
  static inline bool FristOpenDailyAwardPanel = false;

  static bool IsDailyAwardOpen_State();
  static bool HomeShowICon();
  // Whether the home screen pops the dialog up now.
  static bool CheckShowDailyAwardPanel();
  static bool CheckShowDailyAwardPanelB();
  static bool CheckShowDailyAwardPanelC();
  static void Home_SuccessCheckDailyAwardPanel();
  // After 0.5 s, queues the dialog with the close action.
  static Kivra::Task<> PopDailyAwardPanel_Home(ZorvFramework::UIAction action);
  // Asked when a won level finishes; true means the dialog takes over the rest of the win.
  static bool IsDailyAwardPanelPop_Home();
  static bool SuccessCheckDailyAwardPanel();
  static void PopDailyAwardPanel_Success(ZorvFramework::UIAction action);
  // The close action after a win: the win interstitial, then the level-passed screen.
  static Kivra::Task<> DailyAwardPanelEnd();

  static int IsDailyAwardGetState();
  static bool IsDailyAwardGet(bool ads);
  // Records one claim: the first of a day moves the cycle on.
  static void IsDailyAwardGet();
  static int GetDailyAwardCount();
  static std::vector<RewardInfo> GetDailyAwardPool(int day);
};

}  // namespace MainGame
