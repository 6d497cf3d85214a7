/*
 * Sets up a level's box when its board is built and follows it through play in one optional
 * record, stored again after each change. FixKeyTile replaces or drops that record; the later
 * updates go through Change, which does nothing without one. Two daily counters, wins and claimed
 * boxes, feed the choice in HasLevelRandomReward. Reading a counter can also write, since a count
 * from another day is reset on the spot.
 */
#include "GameScripts/Manager/LevelRandomRewardMgr.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Random.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Rules/SpecialTiles.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace MainGame {

namespace {
constexpr bool kCrypto = Constants::EncryptionPrefs;

int32_t CurrentLevel() {
  LevelMgr* levels = LevelMgr::S();
  // 0 lies below FirstBoxLevel, so without a level manager no box is offered and no win is
  // counted.
  return levels ? levels->Level() : 0;
}

// A count that belongs to today; another day's count reads as 0, stored so.
int32_t DailyCount(const char* countKey, const char* dayKey) {
  // Taken once, so the date compared and the date stored agree even when midnight passes in
  // between.
  const std::string today = TimeUtilities::GetTodayDate();
  if (CPlayerPrefs::GetString(dayKey, "", kCrypto).value_or("") != today) {
    CPlayerPrefs::SetInt(countKey, 0, kCrypto);
    CPlayerPrefs::SetString(dayKey, today, kCrypto);
    return 0;
  }
  return CPlayerPrefs::GetInt(countKey, 0, kCrypto);
}

void SetDailyCount(const char* countKey, const char* dayKey, int32_t value) {
  CPlayerPrefs::SetInt(countKey, value, kCrypto);
  // The date goes with the value; without it the next DailyCount would reset the new count to 0.
  CPlayerPrefs::SetString(dayKey, TimeUtilities::GetTodayDate(), kCrypto);
}
}  // namespace

void LevelRandomRewardMgr::LoadLevelRandomRewardInfo() {
  _info = CPlayerPrefs::GetRecord<LevelRandomRewardInfo>(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO);
}

void LevelRandomRewardMgr::UpdateLevelRandomRewardInfo() {
  if (_info)
    CPlayerPrefs::SetRecord(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO, *_info);
  else
    CPlayerPrefs::DeleteKey(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO);
}

void LevelRandomRewardMgr::FixKeyTile(int32_t level, LevelLayers& layers, const Rules::IconCounts& counts,
                                      const std::vector<int32_t>& used) {
  // A box comes only with a level's first attempt; a retry builds it without keys.
  const bool retry = LevelCacheMgr::S().GetSeedIndex() >= 1;
  const bool sameLevel = _info && _info->level == level;
  // The draw stands last in the condition, so a retry or a second build of the same level uses up
  // no random number.
  const std::optional<int32_t> icon =
      retry || sameLevel || !HasLevelRandomReward() ? std::nullopt : Rules::FewestTilesIcon(counts, used);
  if (!icon) {
    _info.reset();
    UpdateLevelRandomRewardInfo();
    return;
  }
  LevelRandomRewardInfo info;
  info.level = level;
  info.date = TimeUtilities::GetTodayDate();
  // The count is the target for current: with 9 keys, IsNeedShowReward can first be true when
  // current reaches 9.
  info.count = Rules::MarkIconTiles(layers, *icon, CardType(CardType::Key, 0), INT32_MAX);
  _info = info;
  UpdateLevelRandomRewardInfo();
}

bool LevelRandomRewardMgr::HasLevelRandomReward() {
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TestKeyRewardNo) < 2) return false;
  const int32_t claimed = RewardCount();
  const int32_t won = PassedCount();
  ZorvFramework::Log::i("RewardCount = " + std::to_string(claimed) + ", PassedCount = " + std::to_string(won));
  const int32_t level = CurrentLevel();
  if (level < FirstBoxLevel || claimed >= MaxBoxesPerDay) return false;
  if (level == FirstBoxLevel) return true;
  // Example for level 30 with fewer than 5 boxes claimed today: 1, 6 or 14 wins give a certain
  // box, 15 or more need a draw below 0.1, and 0, 2 to 5 or 7 to 13 give none.
  if (won == 1 || won == 6 || won == 14) return true;
  return won > 14 && Kivra::Random::Current().Value() < 0.1f;
}

bool LevelRandomRewardMgr::MayHaveLevelRandomReward() {
  // The level asked about is the one after the current, so level 24 already qualifies. Wins are
  // left out, so true is no promise of a box.
  return ABTestMgr::S().GetABTestGroup(ABTestMgr::TestKeyRewardNo) >= 2 && CurrentLevel() + 1 >= FirstBoxLevel &&
         RewardCount() < MaxBoxesPerDay;
}

bool LevelRandomRewardMgr::IsRandomRewardLevel(int32_t level) const {
  return _info && _info->level == level && LevelCacheMgr::S().GetSeedIndex() < 2;
}

bool LevelRandomRewardMgr::IsNeedShowReward(int32_t level) const {
  return _info && _info->level == level && !_info->failed && !_info->reward && _info->current >= _info->count;
}

void LevelRandomRewardMgr::ShowedGuide() {
  Change([](LevelRandomRewardInfo& i) { i.guide = true; });
}

void LevelRandomRewardMgr::HandleMergeKeyTile(int32_t count) {
  Change([count](LevelRandomRewardInfo& i) { i.current += count; });
}

void LevelRandomRewardMgr::UpdateTime() {
  Change([](LevelRandomRewardInfo& i) { i.time += Kivra::Clock::Current().deltaTime(); });
}

void LevelRandomRewardMgr::UpdateFailed() {
  Change([](LevelRandomRewardInfo& i) { i.failed = true; });
}

void LevelRandomRewardMgr::UpdateReward() {
  // A box already claimed stops here, so a repeated call can't raise today's count twice.
  if (!_info || _info->reward) return;
  SetRewardCount(RewardCount() + 1);
  Change([](LevelRandomRewardInfo& i) { i.reward = true; });
}

void LevelRandomRewardMgr::UpdatePassedLevel() {
  // The level has already moved on: a win on level 24 leaves 25 here and isn't counted, a win on
  // level 25 leaves 26 and is.
  if (CurrentLevel() > FirstBoxLevel) SetPassedCount(PassedCount() + 1);
}

int32_t LevelRandomRewardMgr::PassedCount() {
  return DailyCount(Constants::KEY_USER_LEVEL_RANDOM_REWARD_LEVEL_COUNT,
                    Constants::KEY_USER_LEVEL_RANDOM_REWARD_LEVEL_TIME);
}
void LevelRandomRewardMgr::SetPassedCount(int32_t value) {
  SetDailyCount(Constants::KEY_USER_LEVEL_RANDOM_REWARD_LEVEL_COUNT, Constants::KEY_USER_LEVEL_RANDOM_REWARD_LEVEL_TIME,
                value);
}
int32_t LevelRandomRewardMgr::RewardCount() {
  return DailyCount(Constants::KEY_USER_LEVEL_RANDOM_REWARD_COUNT, Constants::KEY_USER_LEVEL_RANDOM_REWARD_TIME);
}
void LevelRandomRewardMgr::SetRewardCount(int32_t value) {
  SetDailyCount(Constants::KEY_USER_LEVEL_RANDOM_REWARD_COUNT, Constants::KEY_USER_LEVEL_RANDOM_REWARD_TIME, value);
}

}  // namespace MainGame
