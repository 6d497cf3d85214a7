#pragma once
// The slot-machine turntable's rules and its two tables.
#include <optional>
#include <string_view>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Value.h"

namespace MainGame {

// TODO: planned header of the turntable, not written yet. Until its records
// exist, the tables are kept as read.
class TurnTableActivity_Handle {
 public:
  static inline std::optional<Kivra::Value> turnTableActivityDataList;
  static inline std::optional<Kivra::Value> turnTableActivityRewardPool;
  // TODO: the slot-machine entry shows on home and after a win.
  static bool IsShowEntry() { return false; }
  // TODO: the daily automatic entry after a win is due.
  static bool IsAutoShowEntry() { return false; }
  // TODO: the end of the stored cool-down; none without a record.
  static std::optional<Kivra::DateTime> CoolDownTime() { return std::nullopt; }
  // TODO: the spin state is CoolDown (0).
  static bool IsCoolingDown() { return false; }
};

// TODO: planned header of the turntable's table reader, not written yet.
class TurnTableJsonParse {
 public:
  // TODO: the rows of "tbturntablereward", with their reward strings split.
  static std::optional<Kivra::Value> Parse(std::string_view json) { return Kivra::Json::Parse(json); }
  // TODO: the two result pools of "tbturntablepool".
  static std::optional<Kivra::Value> ParseRewardPool(std::string_view json) { return Kivra::Json::Parse(json); }
};

}  // namespace MainGame
