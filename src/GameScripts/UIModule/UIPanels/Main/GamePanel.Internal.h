/*
 * Small inline helpers over the saved preferences, the event bus and the current level record, so
 * that the screen's files read them in one way.
 */
#pragma once
// What the game screen's files share: its saved flags, its prices, and the
// level record's figures that its analytics events carry.
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame::gamepanel {

// These strings are the storage keys; renaming one loses what players have already saved.
constexpr const char* kUndoUnlocked = "undo_unlocked";
constexpr const char* kShuffleUnlocked = "shuffle_unlocked";
constexpr const char* kSolveUnlocked = "solve_unlocked";
constexpr const char* kGuideFullShowed = "guide_full_showed";
constexpr const char* kShowedPushGuide = "user_showed_push_guide";
// Prices in coins. PayProp accepts an exact match, so 150 coins buy a shuffle but not a solve.
constexpr int kUndoPrice = 100, kSolvePrice = 200, kShufflePrice = 150;

inline bool Flag(const char* key) { return CPlayerPrefs::GetBool(key, false, true); }
inline ZorvFramework::EnumEventSystem& Bus() { return ZorvFramework::EnumEventSystem::S(); }
// Takes a pointer to an int field and gives 0 when there is no level record, so events can be
// logged without a check.
inline int RecordValue(int LevelCache::* field) {
  const auto& record = LevelCacheMgr::S().GetLevelCache();
  return record ? (*record).*field : 0;
}
inline EventParamMap SeedRetryTime() {
  EventParamMap args;
  args["seed"] = LevelCacheMgr::S().GetSeedIndex();
  args["retry"] = RecordValue(&LevelCache::retry);
  // This "time" is backTime, while Game_Level_Fail sends the record's time field under the same
  // key.
  args["time"] = RecordValue(&LevelCache::backTime);
  return args;
}

}  // namespace MainGame::gamepanel
