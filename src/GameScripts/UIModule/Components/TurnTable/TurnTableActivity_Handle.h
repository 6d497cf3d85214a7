#pragma once
// The slot-machine turntable's rules: the player's spin record, whether the
// entry shows and whether the dialog opens by itself, the spin state, spins
// paid with a free spin or with coins, and the fixed cycles of results drawn
// from the two pools.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Fields.h"
#include "Engine/Scene/Component.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

// What a table row grants: `Name` is the reward code, `Count` its amount.
struct TurnTableRewardItem {
  int32_t Count = 0;
  int32_t Name = 0;
  friend bool operator==(const TurnTableRewardItem&, const TurnTableRewardItem&) = default;
};

// One row of "tbturntablereward": a result number, its reel symbol and what it grants.
struct TurnTableActivity_Data {
  int32_t id = 0;
  int32_t icon = 0;
  int32_t count = 0;
  std::vector<TurnTableRewardItem> rewards;
  // The reel row at which the reels stop for this result.
  int32_t index = 0;
};

// The two result cycles of "tbturntablepool"; 0 is "no match".
struct TurnTableActivity_RewardPool {
  std::vector<int32_t> freerewards;
  std::vector<int32_t> coinrewards;
  KIVRA_FIELDS(TurnTableActivity_RewardPool, freerewards, coinrewards)
};

enum class SpinState : int32_t { CoolDown = 0, WaitAdFill = 1, NoAdFill = 2, NoFreeCount = 3, FreeCount = 4 };

// The player's spin record, stored under "KEY_TURNTABLE_DATA".
struct TurnTableData {
  Kivra::DateTime CoolDownTime;
  int32_t TurnCount = 0;
  Kivra::DateTime LastGetFreeTime;
  Kivra::DateTime LastAutoShowTime;
  int32_t FreeRewardIndex = 0;
  int32_t CoinRewardIndex = 0;

  TurnTableData() = default;
  // A new player: five spins, the dialog may open by itself today.
  TurnTableData(const std::vector<int32_t>& freelist, const std::vector<int32_t>& coinreward);

  // The state of the record now; tops free spins up to three on a new day (not stored here).
  SpinState FreshState();
  bool StartTurn();

  // JSON with ISO 8601 dates (offset included, none for the smallest date).
  std::string ToJson() const;
  static std::optional<TurnTableData> FromJson(std::string_view text);
};

class TurnTableActivity_Handle : public ZorvFramework::TMonoSingleton<TurnTableActivity_Handle> {
  KIVRA_COMPONENT(TurnTableActivity_Handle, ZorvFramework::TMonoSingleton<TurnTableActivity_Handle>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/TurnTable";
  using SpinState = MainGame::SpinState;

  // Set by the configuration manager from the two tables.
  static inline std::optional<std::vector<TurnTableActivity_Data>> turnTableActivityDataList;
  static inline std::optional<TurnTableActivity_RewardPool> turnTableActivityRewardPool;

  bool InitializeFinish = false;
  SpinState spinState = SpinState::NoFreeCount;
  std::optional<TurnTableData> turnTableData;

  void OnSingletonInit() override { Initialize(); }
  void Initialize();
  static bool CheckConfigLoadFinish() { return turnTableActivityDataList && turnTableActivityRewardPool; }
  SpinState GetSpinState() const { return spinState; }
  static void SetTurnTableData(std::vector<TurnTableActivity_Data> list) {
    turnTableActivityDataList = std::move(list);
  }
  static void SetTurnTableRewardPool(TurnTableActivity_RewardPool pool) {
    turnTableActivityRewardPool = std::move(pool);
  }

  bool IsShowEntry();
  // True at most once a day, with free spins to use; records that it opened.
  bool IsAutoShowEntry();
  void FreshState();
  bool StartSpinByFree(int& result);
  bool StartSpinByCoin(int& result);
  int GetFreeRandomResult();
  int GetCoinRandomResult();
  bool AddTurnCount(int count);

  // The row of a result number, or null.
  static const TurnTableActivity_Data* FindRow(int result);
  // Grants what a result holds, in the frame its spin is drawn; the dialog only shows it.
  void GrantResult(int result);

  // Stores the record now.
  void Save();
  // The answer of the refill advertisement: three spins, stored at once with their cool-down.
  void OnAdRefill(bool success, std::string format);

 private:
  int Draw(const std::vector<int32_t>& pool, int32_t& index, std::string_view type);
};

class TurnTableJsonParse {
 public:
  // The rows of "tbturntablereward" with their "code;amount" strings split; throws on a malformed text.
  static std::optional<std::vector<TurnTableActivity_Data>> Parse(std::string_view json);
  // The pools of "tbturntablepool"; an empty pool cannot be drawn from, so such a table is refused (null).
  static std::optional<TurnTableActivity_RewardPool> ParseRewardPool(std::string_view json);
};

}  // namespace MainGame
