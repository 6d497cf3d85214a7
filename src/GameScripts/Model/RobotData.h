/*
 * Keeps a rival's identity, rank and score in one plain record whose fields are listed for
 * KIVRA_FIELDS. A rival built from values starts with both ranks equal, both scores equal and the
 * current local time as its stamp. A default-built one has zeros, type None and an empty
 * HistoryTime.
 */
#pragma once
// One generated rival of the cake challenge's leaderboard.
#include <cstdint>
#include <string>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Fields.h"

namespace MainGame {

enum class RobotType : int32_t {
  None = 0,
  Idle = 1,
  Growth = 2,
  Super = 3,
  Advanced = 4,
  Intermediate = 5,
  Normal = 6,
  Junior = 7,
};
KIVRA_ENUM_NAMES(RobotType, None, Idle, Growth, Super, Advanced, Intermediate, Normal, Junior)

struct RobotData {
  int32_t RankIdex = 0;
  int32_t OldIndex = 0;
  RobotType Type = RobotType::None;
  std::string Username;
  int32_t Usericon = 0;
  int32_t CurrentScore = 0;
  int32_t InitScore = 0;
  // Local time of the last score update, "yyyy-MM-ddTHH:mm:ss".
  std::string HistoryTime;

  RobotData() = default;
  // Rank 4 and score 120 set RankIdex and OldIndex to 4, CurrentScore and InitScore to 120.
  RobotData(int32_t rank, RobotType type, std::string name, int32_t icon, int32_t score)
      : RankIdex(rank),
        OldIndex(rank),
        Type(type),
        Username(std::move(name)),
        Usericon(icon),
        CurrentScore(score),
        InitScore(score),
        HistoryTime(Kivra::DateTime::Now().ToString("s")) {}

  KIVRA_FIELDS(RobotData, RankIdex, OldIndex, Type, Username, Usericon, CurrentScore, InitScore, HistoryTime)
};

}  // namespace MainGame
