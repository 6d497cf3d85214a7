/*
 * Changes coins and props, writes the result to the save data and logs an event. The coin balance
 * lives in _coins, loaded by OnSingletonInit and written back whole at each change, so a balance
 * saved elsewhere would be overwritten by the next one. Prop counters have no copy here and are
 * read again each time. Grant sorts a reward into AddCoins or AddProp.
 */
#include "GameScripts/Manager/UserMgr.h"

#include "Engine/Core/EnumNames.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/SaveData.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

void UserMgr::OnSingletonInit() { _coins = SaveData::UserCoins(); }

void UserMgr::AddCoins(int coins, std::string_view source, bool notify) {
  _coins += coins;
  SaveData::SetUserCoins(_coins);
  // Without notify only the screen event is left out; the balance is still saved and logged.
  if (notify) NotifyUpdateCoins();
  EventHelper::LogEvent("Coin_Get", {{"num", Kivra::Value(coins)}, {"source", Kivra::Value(source)}});
}

void UserMgr::UseCoins(int coins, std::string_view way) {
  _coins -= coins;
  SaveData::SetUserCoins(_coins);
  // Sent after the change, so a listener that asks for Coins gets the new balance.
  NotifyUpdateCoins();
  EventHelper::LogEvent("Coin_Spend", {{"num", Kivra::Value(coins)}, {"way", Kivra::Value(way)}});
}

void UserMgr::NotifyUpdateCoins() { ZorvFramework::EnumEventSystem::S().Send(GameEvent::CoinsUpdate); }

void UserMgr::AddProp(RewardType Type, int count, std::string_view path) {
  switch (Type) {
    case RewardType::Shuffle:
      SaveData::SetShuffleCount(SaveData::ShuffleCount() + count);
      break;
    case RewardType::Solve:
      SaveData::SetSolveCount(SaveData::SolveCount() + count);
      break;
    case RewardType::Undo:
      SaveData::SetBackCount(SaveData::BackCount() + count);
      break;
    default:
      break;
  }
  // Logged for a type that changed no counter too; Grant lets only the three props through.
  EventHelper::LogEvent("Prop_Get", {{"source", Kivra::Value(path)}, {"type", Kivra::Value(Kivra::EnumName(Type))}});
}

void UserMgr::Grant(const RewardInfo& reward, std::string_view path, bool notify) {
  switch (reward.type) {
    case RewardType::Coins:
      AddCoins(reward.count, path, notify);
      break;
    case RewardType::Undo:
    case RewardType::Solve:
    case RewardType::Shuffle:
      AddProp(reward.type, reward.count, path);
      break;
    default:
      break;
  }
}

// The list and path are taken by value because the routine uses them a frame later, when the
// caller's own may be gone. A null list ends at once, without the wait.
Kivra::Task<> UserMgr::AddReward(std::optional<std::vector<RewardInfo>> rewards, std::string path, bool notify) {
  if (!rewards) co_return;
  co_await Kivra::NextFrame();
  for (const RewardInfo& r : *rewards) Grant(r, path, notify);
}

Kivra::Task<> UserMgr::AddReward(RewardInfo reward, std::string path, bool notify) {
  co_await Kivra::NextFrame();
  Grant(reward, path, notify);
}

}  // namespace MainGame
