/*
 * Runs a repeating timed event whose dates, scores and prize flag sit in stored preferences and
 * save data, so a round survives a restart. OpenCake starts a round by storing its dates and
 * clearing the scores, LeveCacheHandle turns ordinary cards of a board into cakes, and
 * LevelEndHandle moves the cakes won in a level into the round's sum and records what the result
 * screens should show. Once the end date has passed, a non-zero sum makes the level-end and home
 * checks hold back the next OpenCake until PayPrize has set the gift flag and cleared the sum.
 */
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/BoardCache.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "Host/Store/PlayerStore.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(CakeChallenge_Handle)
KIVRA_REGISTER_COMPONENT(DragonLevel_Handle)

namespace {
constexpr bool kCrypto = Constants::EncryptionPrefs;
// Whole seconds only: an opening at 12:00:00.7 is stored as 12:00:00, so the start does not lie
// ahead of the clock and the event counts as running at once. ReadDate parses with the same
// pattern, so changing it makes dates already stored unreadable.
constexpr const char* kDateFormat = "yyyyMMddHHmmss";
}  // namespace

// The flags are static and outlive the component, hence the explicit reset. GroupsColor and
// _cakeData are left out because LeveCacheHandle rebuilds both before reading them.
void CakeChallenge_Handle::OnSingletonInit() {
  // One engine is one run of the game: the level-end flags start clear.
  UserHaveCakeNumber = 0;
  ShowCakeViewState = false;
  FristOpenCake = false;
  UserLevelHaveCakeNumber = 0;
  CakeRankViewOpenPathIsHome = false;
}

// ---- stored state ------------------------------------------------------------------

Kivra::DateTime CakeChallenge_Handle::ReadDate(const char* key) {
  const std::optional<std::string> text = CPlayerPrefs::GetString(key, "", kCrypto);
  // Empty text means no date was stored, which is normal and goes unreported. The largest date
  // works for both ends: as a start it lies ahead of now, so no event runs, and as an end it has
  // not passed, so the "event is over" branches stay closed.
  if (text && text->empty()) return Kivra::DateTime::MaxValue();
  if (text)
    if (auto date = Kivra::DateTime::ParseExact(*text, kDateFormat)) return *date;
  // A damaged date must not stop the home screen: the event counts as never opened.
  CPlayerPrefs::ReportBadValue(key, "is not a date");
  return Kivra::DateTime::MaxValue();
}

Kivra::DateTime CakeChallenge_Handle::CakeChallengeStartTime() {
  return ReadDate(Constants::KEY_CakeChallengeStartTime_Kay);
}
void CakeChallenge_Handle::SetCakeChallengeStartTime(Kivra::DateTime value) {
  CPlayerPrefs::SetString(Constants::KEY_CakeChallengeStartTime_Kay, value.ToString(kDateFormat), kCrypto);
}
Kivra::DateTime CakeChallenge_Handle::CakeChallengeEndTime() {
  return ReadDate(Constants::KEY_CakeChallengeEndTime_Kay);
}
void CakeChallenge_Handle::SetCakeChallengeEndTime(Kivra::DateTime value) {
  CPlayerPrefs::SetString(Constants::KEY_CakeChallengeEndTime_Kay, value.ToString(kDateFormat), kCrypto);
}

int32_t CakeChallenge_Handle::CakeSuccessLevelNumber() {
  return CPlayerPrefs::GetInt(Constants::KEY_CakeChallengeSuccessLevel_Kay, 0, kCrypto);
}
void CakeChallenge_Handle::SetCakeSuccessLevelNumber(int32_t value) {
  CPlayerPrefs::SetInt(Constants::KEY_CakeChallengeSuccessLevel_Kay, value, kCrypto);
}
int32_t CakeChallenge_Handle::CakeSuccessLevelNumber_Ing() {
  return CPlayerPrefs::GetInt(Constants::KEY_CakeChallengeSuccessLevel_Number, 0, kCrypto);
}
void CakeChallenge_Handle::SetCakeSuccessLevelNumber_Ing(int32_t value) {
  CPlayerPrefs::SetInt(Constants::KEY_CakeChallengeSuccessLevel_Number, value, kCrypto);
}
bool CakeChallenge_Handle::CakeChallengeGift_Kay() {
  // Defaults to true so that a player who has had no event owes no prize; OpenCake sets it to
  // false for each new round.
  return CPlayerPrefs::GetBool(Constants::KEY_CakeChallengeGift_Kay, true, kCrypto);
}
void CakeChallenge_Handle::SetCakeChallengeGift_Kay(bool value) {
  CPlayerPrefs::SetBool(Constants::KEY_CakeChallengeGift_Kay, value, kCrypto);
}
int32_t CakeChallenge_Handle::CakeOpenNumber() {
  return CPlayerPrefs::GetInt(Constants::CakeOpenNumber_Kay, 0, kCrypto);
}
void CakeChallenge_Handle::SetCakeOpenNumber(int32_t value) {
  CPlayerPrefs::SetInt(Constants::CakeOpenNumber_Kay, value, kCrypto);
}

// ---- rules -------------------------------------------------------------------------

bool CakeChallenge_Handle::OpenCkaeTest() {
  ABTestMgr& ab = ABTestMgr::S();
  return ab.GetABTestGroupBool(ABTestMgr::TEST_Cake_Challenge) ||
         ab.GetABTestGroupBool(ABTestMgr::TEST_Cake_Challenge_V2);
}

// Without a LevelMgr the level is 0, which fails the level 29 gates in this class.
int32_t CakeChallenge_Handle::CurrentLevel() {
  LevelMgr* levels = LevelMgr::S();
  return levels ? levels->Level() : 0;
}

bool CakeChallenge_Handle::CheckStartCakeState() {
  if (!OpenCkaeTest() || CurrentLevel() <= kFirstEventLevel - 1) return false;
  const Kivra::DateTime now = Kivra::DateTime::Now();
  return CakeChallengeStartTime() <= now && now <= CakeChallengeEndTime();
}

// A round that ended with a sum of 0 is not pending, so it cannot hold up the next one. "Not
// running" comes from CheckStartCakeState, so it also holds when the test switch is off.
bool CakeChallenge_Handle::PrizePending() {
  return SaveData::UserCakeNumberSum() != 0 && !CakeChallengeGift_Kay() && !CheckStartCakeState();
}

// Wipes the previous round's score without looking at it, so callers test PrizePending first.
// Setting the gift flag to false is what lets this round be paid later.
void CakeChallenge_Handle::OpenCake() {
  SetCakeChallengeEndTime(GetRandomTimeBetween20And22());
  SetCakeChallengeStartTime(Kivra::DateTime::Now());
  SetCakeSuccessLevelNumber(0);
  SaveData::SetUserCakeNumber(0);
  SaveData::SetUserCakeNumberMAX(0);
  SaveData::SetUserCakeNumberSum(0);
  SetCakeChallengeGift_Kay(false);
  CleanLevelCache();
  SetCakeSuccessLevelNumber_Ing(-1);
  SetCakeOpenNumber(CakeOpenNumber() + 1);
}

// Expects the number of the level just passed. A pass of level 29 with no end date stored opens
// the first round at once; later rounds go through the counter below.
void CakeChallenge_Handle::Cake_CheckLevelEndState(int32_t levelID) {
  if (levelID < kFirstEventLevel) return;
  if (levelID == kFirstEventLevel && !CPlayerPrefs::HasKey(Constants::KEY_CakeChallengeEndTime_Kay)) {
    OpenCake();
    ShowCakeViewState = true;
    FristOpenCake = true;
    return;
  }
  if (Kivra::DateTime::Now() <= CakeChallengeEndTime()) return;
  // The counter is tested before it is raised: four passes after the end take it from 0 to 4, and
  // the fifth finds 4 and goes on to open.
  if (CakeSuccessLevelNumber() < 4) {
    SetCakeSuccessLevelNumber(CakeSuccessLevelNumber() + 1);
    return;
  }
  // A new event would wipe the ended one's score: it waits until the ranking has paid it.
  if (PrizePending()) return;
  OpenCake();
  ShowCakeViewState = true;
  FristOpenCake = true;
}

// Books the level's cakes. With a sum of 14 and 6 cakes won, the sum becomes 20 and both per-level
// counts return to 0, so a second call adds nothing.
void CakeChallenge_Handle::LevelEndHandle() {
  if (!OpenCkaeTest()) return;
  const bool running = CheckStartCakeState();
  // A round that has ended but still holds a score passes this gate, so cakes from a level
  // finished after the end are still added.
  if (!running && SaveData::UserCakeNumberSum() == 0) return;
  const int32_t cakes = SaveData::UserCakeNumber();
  // Must run before the sum is written below, since a sum of 0 is how the first cakes of a round
  // are recognised.
  if (SaveData::UserCakeNumberSum() == 0 && cakes != 0) SetCakeState(CakeState::UserFirstHaveCake);

  const int32_t oldScore = SaveData::UserCakeNumberSum();
  UserHaveCakeNumber = cakes;
  UserLevelHaveCakeNumber = cakes;
  SaveData::SetUserCakeNumberSum(oldScore + cakes);
  SaveData::SetUserCakeNumber(0);
  SaveData::SetUserCakeNumberMAX(0);
  // First cakes have no earlier rank to compare with, and SetCakeState has already asked for the
  // ranking.
  if (GetCakeState(CakeState::UserFirstHaveCake)) return;

  const int32_t newRank = GetUserRank(true);
  // The old score is ranked in the current list and lowered by one before comparing. If it ranks
  // 12, a new rank of 10 counts as a change (10 < 11), while 11 does not.
  const int32_t oldPosition = GetRankByScore(oldScore) - 1;
  if (newRank < oldPosition)
    SetCakeState(CakeState::UserHaveRankChange);
  else if (UserHaveCakeNumber != 0)
    _currentState = CakeState::UserHaveRankNoChange;
  // Asks for the ranking even without a rank change, so the ended round gets shown and paid.
  if (!CakeChallengeGift_Kay() && !running) ShowCakeViewState = true;
}

// Only the failed level's cakes are lost; the sum of earlier levels stays.
void CakeChallenge_Handle::GameFail() { SaveData::SetUserCakeNumber(0); }

void CakeChallenge_Handle::EndCakeState() { SaveData::SetUserCakeNumberSum(0); }

void CakeChallenge_Handle::SetCakeState(CakeState state) {
  _currentState = state;
  if (state == CakeState::UserFirstHaveCake || state == CakeState::UserHaveRankChange) ShowCakeViewState = true;
}

void CakeChallenge_Handle::ShowCakeView(bool isPopUp, bool ISFromHome) {
  ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S();
  // Returning here leaves ShowCakeViewState raised, so the request is not lost when no dialog
  // could be opened.
  if (!ui || ui->FindPanel<RankingListPanel>()) return;
  ui->OpenDialogPanel<RankingListPanel>(ZorvFramework::UIArgs{isPopUp && !ISFromHome, int32_t(1)});
  ShowCakeViewState = false;
  CakeRankViewOpenPathIsHome = ISFromHome;
  EventHelper::LogEvent(isPopUp ? "Ranking_Page_Show_Auto" : "Ranking_Page_Show_Manual", "from",
                        Kivra::Value(ISFromHome ? "homepage" : "ending"));
}

bool CakeChallenge_Handle::Cake_CheckHomeOpenState() {
  // One check per component life. The flag is taken before the level test, so a call below level
  // 29 uses it up too.
  if (std::exchange(Cake_CheckHomeOpen, true)) return false;
  if (CurrentLevel() <= kFirstEventLevel - 1) return false;
  if (OLDUserOpenHandle) {
    OLDUserOpenHandle = false;
    if (PrizePending()) return false;
    OpenCake();
    ShowCakeView(true, true);
    return true;
  }
  if (Kivra::DateTime::Now() <= CakeChallengeEndTime()) return false;
  // The first home check after an end only notes the fact. A later one finds the counter at 1 or
  // more, raised here or by a level pass, and opens the round.
  if (CakeSuccessLevelNumber() <= 0) {
    SetCakeSuccessLevelNumber(1);
    return false;
  }
  // The prize check that follows pops the ranking up to pay the ended event first.
  if (PrizePending()) return false;
  OpenCake();
  ShowCakeView(true, true);
  return true;
}

void CakeChallenge_Handle::Cake_CheckHomeState() {
  if (PrizePending()) ShowCakeView(true, true);
}

// Prepares a board in place. One special card, matched or not, leaves the whole board alone, which
// also keeps a board that already has cakes from being marked twice.
void CakeChallenge_Handle::LeveCacheHandle(BoardCache& cache) {
  for (auto& [layer, cards] : cache.cards)
    for (const CardCache& card : cards)
      if (KindOf(card.cardtype) != CardType::Normal) return;

  GroupsColor.clear();
  for (auto& [layer, cards] : cache.cards)
    for (const CardCache& card : cards)
      if (!card.matched) GroupsColor[card.id] += 1;
  _cakeData = FindReplacement(GroupsColor);
  auto [icon, count] = _cakeData;
  if (count <= 0) {
    // No icon fits, so no card is marked and the maximum is drawn instead: 6 to 11, the upper
    // bound being excluded as Shuffle also relies on.
    SaveData::SetUserCakeNumberMAX(Kivra::Random::Current().Range(6, 12));
    return;
  }
  SaveData::SetUserCakeNumberMAX(count);
  for (auto& [layer, cards] : cache.cards)
    for (CardCache& card : cards) {
      if (count <= 0) return;
      if (card.matched || card.id != icon) continue;
      // The count equals the icon's unmatched cards, so all of them become cakes. Each card gets
      // its own CardType object rather than sharing one.
      card.cardtype = std::make_shared<CardType>(CardType::Cake, 1);
      Kivra::Log::Warning(Kivra::Format("设置了 ColorID{0} 蛋糕数量{1}", icon, count));
      --count;
    }
}

// Exact counts only, tried in list order, with the favoured icons first. Given 9 cards of icon 1
// and 6 of icon 4, the first pass returns {1, 9}, since 4 is not favoured; without icon 1 the
// second pass returns {4, 6}. No match gives {-1, 0}.
std::pair<int32_t, int32_t> CakeChallenge_Handle::FindReplacement(const Rules::IconCounts& groups) {
  const auto preferred = [](int32_t id) { return std::ranges::find(SelfColorIds, id) != std::end(SelfColorIds); };
  const auto first = [&](bool onlyPreferred, int32_t count) -> std::optional<std::pair<int32_t, int32_t>> {
    for (auto& [id, n] : groups)
      if (n == count && (!onlyPreferred || preferred(id))) return std::pair{id, n};
    return std::nullopt;
  };
  for (int32_t count : {6, 3, 9})
    if (auto hit = first(true, count)) return *hit;
  for (int32_t count : {6, 3, 9, 12, 15, 18, 21, 24, 27, 30})
    if (auto hit = first(false, count)) return *hit;
  Kivra::Log::Warning("未找到满足条件的砖块替换项");
  return {-1, 0};
}

// Ranks count from 1, and 0 or less earns an empty list. Ranks 7 to 20 get 50 coins, and 21
// onwards get 20.
std::vector<RewardInfo> CakeChallenge_Handle::CakeChallengeRewards(int32_t rankIndex) {
  using R = RewardType;
  const auto coins = [](int32_t n) { return RewardInfo(R::Coins, 0, n); };
  const auto one = [](R type) { return RewardInfo(type, 0, 1); };
  if (rankIndex <= 0) return {};
  switch (rankIndex) {
    case 1:
      return {coins(300), one(R::Shuffle), one(R::Solve)};
    case 2:
      return {coins(300), one(R::Shuffle)};
    case 3:
      return {coins(200), one(R::Shuffle)};
    case 4:
      return {coins(200), one(R::Undo)};
    case 5:
      return {coins(150), one(R::Undo)};
    case 6:
      return {coins(150)};
    default:
      return {coins(rankIndex <= 20 ? 50 : 20)};
  }
}

// From 20 hours up to one second short of 22, as the draw is 0 to 7199 seconds.
Kivra::DateTime CakeChallenge_Handle::GetRandomTimeBetween20And22() {
  return Kivra::DateTime::Now().AddHours(20).AddSeconds(Kivra::Random::Current().Range(0, 7200));
}

void CakeChallenge_Handle::CleanLevelCache() { CPlayerPrefs::DeleteKey(Constants::KEY_ROOTLIST_CACHE); }

Kivra::Task<> CakeChallenge_Handle::PayPrize(int32_t rank) {
  // The grant lands a frame later; the hold keeps the flag and the cleared
  // score from being stored without it.
  if (CakeChallengeGift_Kay()) co_return;
  Host::StoreHold hold = Host::KeyValueStore().Hold("cake prize");
  // Set before the first suspension, so a second call made while the reward is still being granted
  // returns at the check above. The reward depends on the rank passed in, not on the score cleared
  // next.
  SetCakeChallengeGift_Kay(true);
  EndCakeState();
  co_await UserMgr::S().AddReward(CakeChallengeRewards(rank), "cake", true);
}

// ---- the switched-off dragon levels --------------------------------------------------

bool DragonLevel_Handle::IsUnlock() const {
  // Opens from level 71, and stays locked while there is no LevelMgr.
  LevelMgr* levels = LevelMgr::S();
  return levels && levels->Level() > 70;
}

// Reports true even when there is no turntable to credit.
bool DragonLevel_Handle::GetReward() {
  if (TurnTableActivity_Handle* turnTable = TurnTableActivity_Handle::S()) turnTable->AddTurnCount(1);
  return true;
}

}  // namespace MainGame
