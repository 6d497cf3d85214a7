// The cake challenge's robot leaderboard: generation, score growth, storage
// and the player's place in it. A simulation of our own; nothing leaves the device.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace MainGame {

namespace {

constexpr const char* kNameTable = "RootUserName_config";
constexpr const char* kSortable = "s";

Kivra::Random& Rnd() { return Kivra::Random::Current(); }

// Every failure, be it a missing asset, a wrong type or bad JSON, ends as an empty table, and
// GetUsernames then makes up all the names.
std::vector<std::string> LoadNameTable() {
  Kivra::Own<ZorvFramework::ResLoader> res = ZorvFramework::ResLoader::Allocate("ConfigMgr");
  Kivra::Own<Kivra::Object> asset = res->LoadSync(kNameTable);
  auto text = asset ? Kivra::AssetCast<Kivra::TextAsset>(asset) : nullptr;
  if (!text) return {};
  return ZorvFramework::JsonHelper::ToObject<std::vector<std::string>>(text->text())
      .value_or(std::vector<std::string>{});
}

// Minutes from `lo` to `hi`, both included.
int StepMinutes(int lo, int hi) { return Rnd().Range(lo, hi + 1); }

}  // namespace

// ---- the stored list ------------------------------------------------------------

RobotListRef CakeChallenge_Handle::GetLeveCache() {
  // Three cases: a key with an empty text means there is deliberately no list, a readable list is
  // loaded, and a missing or damaged one is replaced by a fresh draw that is stored at once.
  if (CPlayerPrefs::HasKey(Constants::KEY_ROOTLIST_CACHE)) {
    const std::optional<std::string> text = CPlayerPrefs::GetString(Constants::KEY_ROOTLIST_CACHE, "", true);
    if (text && text->empty()) {
      myRobots = nullptr;
      return myRobots;
    }
    if (text)
      if (auto list = ZorvFramework::JsonHelper::ToObject<RobotList>(*text)) {
        // Each call builds a new list object, so references from earlier calls keep the old one.
        // It also sheds a player entry that GetUserRank had appended.
        myRobots = std::make_shared<RobotList>(std::move(*list));
        return myRobots;
      }
    // A damaged list counts as none: a new one is drawn rather than stopping the screen.
    CPlayerPrefs::ReportBadValue(Constants::KEY_ROOTLIST_CACHE, "is not a robot list");
  }
  auto list = std::make_shared<RobotList>(GenerateRobotData());
  UpdateLevelCache(list.get());
  myRobots = list;
  return myRobots;
}

void CakeChallenge_Handle::UpdateLevelCache(const RobotList* list) {
  // Null removes the key, so the next GetLeveCache draws a new list.
  if (!list) {
    CPlayerPrefs::DeleteKey(Constants::KEY_ROOTLIST_CACHE);
    return;
  }
  // The player's own entry lives in memory only.
  RobotList robots;
  for (const RobotData& r : *list)
    if (r.Type != RobotType::None) robots.push_back(r);
  // With no robots left after the filter, the stored list stays as it was; an empty list does not
  // clear it.
  if (robots.empty()) return;
  CPlayerPrefs::SetString(Constants::KEY_ROOTLIST_CACHE, ZorvFramework::JsonHelper::ToJson(robots), true);
}

// ---- generation -------------------------------------------------------------------

std::vector<int32_t> CakeChallenge_Handle::GenerateRobotScores() {
  // The upper bound of Range is excluded, so the top score is 55 to 65. With s0 = 60, a = 4, c =
  // 2, d = 6 and e = 3 the first five are 60, 56, 54, 48 and 45.
  const int s0 = Rnd().Range(55, 66);
  const int a = Rnd().Range(1, 9);
  const int c = Rnd().Range(1, 4);
  const int d = Rnd().Range(5, 8);
  const int e = Rnd().Range(1, 6);
  std::vector<int32_t> scores{s0, std::max(s0 - a, 1), std::max(s0 - a - c, 1), std::max(s0 - a - c - d, 1),
                              std::max(s0 - a - c - d - e, 1)};
  int lastDrop = scores[4] - scores[3];
  // Extends the list downwards, each score equal to or below the one before. Seventy rounds on top
  // of the five leaders make the maximum of 75; a score that would fall below 1 ends the loop
  // early, and the list is then padded with ones to at least 55.
  for (int round = 0; round < 70; ++round) {
    const int o = scores.back();
    const float v = Rnd().Value();
    int r;
    // From 40 scores on, the drops get smaller, at most 2 and mostly 0, which stretches the tail
    // before it reaches 1.
    if (scores.size() >= 40)
      r = v < 0.6f ? o : v < 0.95000005f ? o - 1 : o - 2;
    else if (lastDrop == 3)
      r = v < 0.5f ? o : o - 1;
    else
      r = v < 0.2f ? o : v < 0.75f ? o - 1 : v < 0.95f ? o - 2 : o - 3;
    if (r < 1) break;
    scores.push_back(r);
    if (scores.size() == 75) return scores;
    lastDrop = o - r;
  }
  while (scores.size() < 55) scores.push_back(1);
  return scores;
}

const std::vector<std::string>& CakeChallenge_Handle::NameTable() {
  // Loaded on first use and kept. An empty result is not remembered as done, so a failed load is
  // tried again on the next call.
  if (_initialNames.empty()) _initialNames = LoadNameTable();
  return _initialNames;
}

std::vector<std::string> CakeChallenge_Handle::GetUsernames(int number) {
  std::vector<std::string> pool = NameTable();
  // Between 30 and 40 percent of the names come from the table, the rest are generated. For 61
  // robots the bounds are 19 and 24, capped by the size of the table.
  const int lo = int(std::ceil(number * 0.3));
  const int hi = int(std::floor(number * 0.4));
  const int k = std::min(Rnd().Range(lo, hi + 1), int(pool.size()));
  std::vector<std::string> names;
  for (int i = 0; i < k; ++i) {
    const int pick = Rnd().Range(0, int(pool.size()));
    names.push_back(std::move(pool[size_t(pick)]));
    // pool is a copy, so the shared table stays whole, while removing the pick keeps one entry
    // from being drawn twice.
    pool.erase(pool.begin() + pick);
  }
  while (int(names.size()) < number) names.push_back(GenerateRandomUsername());
  return names;
}

std::string CakeChallenge_Handle::GenerateRandomUsername() {
  static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = "Player";
  // Three to six characters after the prefix, as 7 is excluded. Nothing checks for a repeat of an
  // earlier name.
  const int length = Rnd().Range(3, 7);
  for (int i = 0; i < length; ++i) name += kChars[size_t(Rnd().Range(0, int(kChars.size())))];
  return name;
}

// Expects the list sorted by falling score, since index ranges stand for places. The order of the
// steps matters: Idle and Growth are dealt first, and the later steps only fill places still
// untyped.
RobotList& CakeChallenge_Handle::AssignTypes(RobotList& list) {
  const int n = int(list.size());
  if (n == 0) {
    Kivra::Log::Warning("机器人列表为空！");
    return list;
  }
  std::vector<bool> typed(size_t(n), false);
  const auto give = [&](int i, RobotType type) {
    list[size_t(i)].Type = type;
    typed[size_t(i)] = true;
  };
  give(Rnd().Range(0, std::min(n, 10)), RobotType::Idle);

  std::vector<int> later;
  // Growth starts at index 3, so the first three places never get it, but indices 3 and 4 can.
  for (int i = 3; i < n; ++i) later.push_back(i);
  Shuffle(later);
  int growth = 0;
  for (int i : later) {
    if (growth == 3) break;
    if (typed[size_t(i)]) continue;
    give(i, RobotType::Growth);
    ++growth;
  }

  std::vector<int> top;
  for (int i = 0; i < std::min(n, 5); ++i)
    if (!typed[size_t(i)]) top.push_back(i);
  Shuffle(top);
  // The three strong types are given together or not at all. If Idle sits at index 1 and Growth at
  // 3 and 4, only 0 and 2 are free, and both become Normal below.
  if (top.size() >= 3) {
    give(top[0], RobotType::Super);
    give(top[1], RobotType::Advanced);
    give(top[2], RobotType::Intermediate);
  }
  for (int i = 0; i < std::min(n, 5); ++i)
    if (!typed[size_t(i)]) give(i, RobotType::Normal);
  for (int i = 5; i < n; ++i)
    if (!typed[size_t(i)]) give(i, RobotType::Junior);
  return list;
}

RobotList CakeChallenge_Handle::GenerateRobotData() {
  try {
    const std::vector<int32_t> scores = GenerateRobotScores();
    const int n = int(scores.size());
    std::vector<std::string> names = S()->GetUsernames(n);
    // GetUsernames puts the table names first; without this mix they would all go to the highest
    // scores.
    Shuffle(names);
    RobotList list;
    for (int i = 0; i < n; ++i)
      list.emplace_back(i, RobotType::None, names[size_t(i)], Rnd().Range(1, 13), scores[size_t(i)]);
    // Has to come before the list is logged or stored: the robots are built with type None, and
    // UpdateLevelCache drops entries of that type.
    AssignTypes(list);
    const int32_t challenge = S()->CakeOpenNumber();
    for (const RobotData& r : list)
      EventHelper::LogEvent("Robot_Data_Start", {{"Robotid", Kivra::Value(r.Username)},
                                                 {"def", Kivra::Value(std::string(Kivra::EnumName(r.Type)))},
                                                 {"Iscore", Kivra::Value(r.InitScore)},
                                                 {"Irank", Kivra::Value(r.OldIndex)},
                                                 {"challenge", Kivra::Value(challenge)}});
    return list;
  } catch (const std::exception& ex) {
    Kivra::Log::Error(Kivra::Format("robot list: {0}", ex.what()));
    throw;
  }
}

// ---- growth -------------------------------------------------------------------------

void CakeChallenge_Handle::CalculateCurrentScore(RobotData& robot) {
  CalculateCurrentScore(robot, Kivra::DateTime::Now(), S()->CakeChallengeEndTime());
}

// Catches a robot up from its HistoryTime to now in random time steps, each of which may add
// points. An unreadable time reads as now, so nothing changes, and from the end of the challenge
// on scores stand still.
void CakeChallenge_Handle::CalculateCurrentScore(RobotData& robot, Kivra::DateTime now, Kivra::DateTime end) {
  const Kivra::DateTime t0 =
      Kivra::DateTime::ParseExact(robot.HistoryTime, "yyyy'-'MM'-'dd'T'HH':'mm':'ss").value_or(now);
  if (now <= t0 || now >= end) return;
  const double hoursLeft = (end - now).TotalHours();
  // Stretches the steps of the Super, Advanced, Intermediate and Junior types. With 6 hours left f
  // is 3, so Advanced, with b = 20, steps every 60 to 90 minutes in place of 20 to 30. The factor
  // taken from now applies to the whole catch-up.
  const int f = hoursLeft > 12 ? 1 : hoursLeft > 4 ? 3 : 2;

  int stepLo = 40;
  int stepHi = 80;
  switch (robot.Type) {
    case RobotType::Idle:
      return;
    case RobotType::Growth:
    case RobotType::Normal:
      break;
    case RobotType::Super:
    case RobotType::Advanced:
    case RobotType::Intermediate:
    case RobotType::Junior: {
      const int b = robot.Type == RobotType::Super          ? 15
                    : robot.Type == RobotType::Advanced     ? 20
                    : robot.Type == RobotType::Intermediate ? 25
                                                            : 35;
      stepLo = b * f;
      stepHi = (b + 10) * f;
      break;
    }
    default:
      // A type without a growth rule, such as the player's None, only has its time moved on.
      robot.HistoryTime = now.ToString(kSortable);
      return;
  }

  Kivra::DateTime t = t0;
  int score = robot.CurrentScore;
  while (true) {
    const Kivra::DateTime next = t.AddMinutes(StepMinutes(stepLo, stepHi));
    if (next > now || next > end) {
      // Keeps the moment of the next step, usually in the future. Calls before that moment return
      // at the top, so refreshing often neither draws the step again nor speeds up growth.
      t = next;
      break;
    }
    if (robot.Type == RobotType::Growth) {
      score += Rnd().Range(1, 3);
    } else if (robot.Type == RobotType::Normal) {
      const int g = score - robot.InitScore;
      // Normal robots gain at most 10 points in all: at a gain of 8 a step adds up to 2, at 9 up
      // to 1, and at 10 growth ends here with the time left at the last completed step.
      if (g > 9) break;
      const float v = Rnd().Value();
      if (g >= 9)
        score += v < 0.25f ? 1 : 0;
      else
        score += v < 0.2f ? 1 : v < 0.25f ? 2 : 0;
    } else {
      const float v = Rnd().Value();
      score += v < 0.5f ? 1 : v < 0.95f ? 2 : 3;
    }
    t = next;
  }
  robot.CurrentScore = score;
  robot.HistoryTime = t.ToString(kSortable);
}

// ---- ranking ------------------------------------------------------------------------

void CakeChallenge_Handle::SortRobotsByScore(RobotList* list) {
  if (!list || list->empty()) return;
  std::stable_sort(list->begin(), list->end(), [](const RobotData& a, const RobotData& b) {
    // On equal scores the player, of type None, goes ahead of the robots; robots that tie keep
    // their order. RankIdex is then renumbered from 0.
    if (a.CurrentScore != b.CurrentScore) return a.CurrentScore > b.CurrentScore;
    return a.Type == RobotType::None && b.Type != RobotType::None;
  });
  for (size_t i = 0; i < list->size(); ++i) (*list)[i].RankIdex = int32_t(i);
}

int32_t CakeChallenge_Handle::GetUserRank(bool RefreshTime) {
  // Reads the list afresh, so the player entry appended below is the only one. The list is shared
  // with myRobots, which afterwards holds the player too and is sorted by score.
  RobotListRef list = GetLeveCache();
  if (!list) return 0;
  if (RefreshTime) {
    const Kivra::DateTime now = Kivra::DateTime::Now();
    const Kivra::DateTime end = CakeChallengeEndTime();
    for (RobotData& r : *list) CalculateCurrentScore(r, now, end);
    // Stores the grown scores together with their new times; otherwise the next load would grow
    // the robots again from the old ones.
    UpdateLevelCache(list.get());
  }
  UserData* user = UserData::S();
  list->emplace_back(-1, RobotType::None, user ? user->UserName() : std::string(), user ? user->UserIconID() : 1,
                     SaveData::UserCakeNumberSum());
  SortRobotsByScore(list.get());
  for (const RobotData& r : *list)
    if (r.Type == RobotType::None) return r.RankIdex + 1;
  return 0;
}

// One more than the number of strictly higher scores, so equal scores share the better place.
// Among 60, 56, 56 and 54, a score of 56 ranks 2 and 55 ranks 4. Without a list the answer is -1,
// where GetUserRank gives 0.
int32_t CakeChallenge_Handle::GetRankByScore(const RobotList* list, int32_t score) {
  if (!list || list->empty()) return -1;
  return 1 + int32_t(std::ranges::count_if(*list, [score](const RobotData& r) { return r.CurrentScore > score; }));
}

int32_t CakeChallenge_Handle::GetRankByScore(int32_t score) const { return GetRankByScore(myRobots.get(), score); }

void CakeChallenge_Handle::MoveRobot(RobotList& list, int32_t oldIndex, int32_t newIndex) {
  const int32_t n = int32_t(list.size());
  if (oldIndex == newIndex || n == 0 || oldIndex < 0 || oldIndex >= n || newIndex < 0 || newIndex > n) return;
  RobotData moved = std::move(list[size_t(oldIndex)]);
  list.erase(list.begin() + oldIndex);
  // newIndex refers to the list before the removal, which shifts later entries down by one. Moving
  // A from 0 to 3 in A, B, C, D gives B, C, A, D; newIndex equal to the size moves it to the end.
  const int32_t at = oldIndex < newIndex ? newIndex - 1 : newIndex;
  list.insert(list.begin() + at, std::move(moved));
}

// Takes the current order as the truth and rewrites the ranks from it, as is needed after
// MoveRobot, which leaves RankIdex alone. SortRobotsByRank goes the other way and orders the list
// by the ranks.
void CakeChallenge_Handle::ReftRankIndex() {
  if (!myRobots) return;
  for (size_t i = 0; i < myRobots->size(); ++i) (*myRobots)[i].RankIdex = int32_t(i);
}

void CakeChallenge_Handle::SortRobotsByRank(RobotList& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const RobotData& a, const RobotData& b) { return a.RankIdex < b.RankIdex; });
}

}  // namespace MainGame
