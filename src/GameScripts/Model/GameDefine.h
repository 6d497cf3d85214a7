/*
 * Defines the enumerations that the managers and records share, each followed by its table of
 * names. A new entry belongs in both the enumeration and the table.
 */
#pragma once
// The game's shared enumerations. Values are the stored and sent forms: the
// event ids travel on the bus as integers, reward types are written in records.
#include <cstdint>

#include "Engine/Core/EnumNames.h"

namespace MainGame {

// Ids 0 to 32 of the game's events on the global bus, in this order.
enum class GameEvent : int32_t {
  // No entry has a number of its own, so the place decides: this is 0 and CoinsUpdate is 8. An
  // entry put in the middle would shift every id after it.
  PlayNext,
  PassedPuzzle,
  ReviveGame,
  ToHome,
  GameFailed,
  RewardEarned,
  ReviveRewardEarned,
  DebugChangeLevel,
  // UserMgr sends it without an amount, so a listener has to ask for the balance itself.
  CoinsUpdate,
  SceneChange,
  PassedLevel,
  PurchaseSucceed,
  PurchaseFailed,
  PurchaseClaim,
  RestoreSucceed,
  RestoreFailed,
  DialogClosed,
  UserProfileUpdated,
  UserClickGameCard,
  UserClickCakeGameCard,
  CakeSuccessClickNext,
  UserSkinHandle,
  ResurrectionHandle,
  RankViewClosed,
  DailyContinue,
  DailyRushPanelClose,
  ReceiveLevelRandomReward,
  LevelRandomReward,
  KeyTileGuideEnd,
  TurnTableAnim,
  TurnTableCoolDown,
  TurnTableCoolDownStart,
  // The last id, 32; an event added after it leaves the others unchanged.
  AddCardsCountState,
};
KIVRA_ENUM_NAMES(GameEvent, PlayNext, PassedPuzzle, ReviveGame, ToHome, GameFailed, RewardEarned, ReviveRewardEarned,
                 DebugChangeLevel, CoinsUpdate, SceneChange, PassedLevel, PurchaseSucceed, PurchaseFailed,
                 PurchaseClaim, RestoreSucceed, RestoreFailed, DialogClosed, UserProfileUpdated, UserClickGameCard,
                 UserClickCakeGameCard, CakeSuccessClickNext, UserSkinHandle, ResurrectionHandle, RankViewClosed,
                 DailyContinue, DailyRushPanelClose, ReceiveLevelRandomReward, LevelRandomReward, KeyTileGuideEnd,
                 TurnTableAnim, TurnTableCoolDown, TurnTableCoolDownStart, AddCardsCountState)

enum class GameMode : int32_t { Normal = 0, Daily = 1 };
KIVRA_ENUM_NAMES(GameMode, Normal, Daily)

enum class GameState : int32_t { None = 0, Pause = 1, Gaming = 2, Finished = 3, Guide = 4 };
KIVRA_ENUM_NAMES(GameState, None, Pause, Gaming, Finished, Guide)

enum class GameResult : int32_t {
  None = 0,
  // RateUsMgr passes this to the rating dialog after a normal level and PassedDaily after a daily
  // one.
  PassedLevel = 1,
  Revive = 2,
  PassedAll = 3,
  NextScene = 4,
  PassedDaily = 5
};
KIVRA_ENUM_NAMES(GameResult, None, PassedLevel, Revive, PassedAll, NextScene, PassedDaily)

enum class RewardType : int32_t { None = -1, Coins = 0, Undo = 1, Solve = 2, Shuffle = 3 };
// UserMgr::AddProp logs these names as the type, so renaming an entry changes the logged text.
// None is -1 because 0 is already a real reward, Coins.
KIVRA_ENUM_NAMES(RewardType, None, Coins, Undo, Solve, Shuffle)

enum class PurchaseState : int32_t {
  // These names also occur in GameEvent with other numbers: PurchaseSucceed is 2 here and 11
  // there, where 2 is ReviveGame. Convert by name, not by a cast.
  RestoreSucceed = 0,
  RestoreFailed = 1,
  PurchaseSucceed = 2,
  PurchaseFailed = 3,
  NetworkError = 4,
};
KIVRA_ENUM_NAMES(PurchaseState, RestoreSucceed, RestoreFailed, PurchaseSucceed, PurchaseFailed, NetworkError)

// The tile skins, as "KEY_USERSKIN" stores them.
enum class SkinType : int32_t { SkinDefault = 0, SkinMahjong = 1, SkinFlowers = 2, SkinSimilar = 3 };
// The number is what is stored, so renumbering would give players with a saved choice another
// skin.
KIVRA_ENUM_NAMES(SkinType, SkinDefault, SkinMahjong, SkinFlowers, SkinSimilar)

}  // namespace MainGame
