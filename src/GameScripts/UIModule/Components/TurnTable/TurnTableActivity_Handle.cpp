/*
 * Runs the rules of a prize wheel: who sees it, when a spin is free, what it lands on and what
 * that pays. Initialize needs both tables in place, then loads or creates the saved record and
 * works out spinState, which the other methods rely on until it is renewed. A spin goes through
 * StartSpinByFree or StartSpinByCoin to Draw, which returns a row id, and GrantResult turns that
 * id into coins, props or more spins. When the free spins are gone, a rewarded ad can refill them
 * through OnAdRefill. TurnTableJsonParse reads the tables.
 */
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"

#include <charconv>

#include "Engine/Core/Format.h"
#include "Engine/Core/Value.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/UIPanels/Dialog/TurnTablePanel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using Kivra::DateTime;
using ZorvFramework::Log;

KIVRA_REGISTER_COMPONENT(TurnTableActivity_Handle)

namespace {

constexpr int kRewardAdTypeTurnTable = 11;
constexpr int kRefillSpins = 3;

std::string DateText(const DateTime& t) {
  // The smallest date has no offset to speak of.
  return t.ticks() == 0 ? std::string("0001-01-01T00:00:00") : t.ToIso8601();
}

int Level() {
  LevelMgr* levels = LevelMgr::S();
  return levels ? levels->Level() : SaveData::GameLevel();
}

int TurntableGroup() { return ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Turntable); }

TurnTablePanel* OpenDialog() {
  auto* ui = ZorvFramework::UIMgr::S();
  return ui ? ui->FindPanel<TurnTablePanel>() : nullptr;
}

int ParseInt(std::string_view text, std::string_view what) {
  int v = 0;
  // The whole text must be one number in int range: "12" passes, while "", "12x" and " 12" throw.
  // The message quotes the full reward entry, passed as what.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument(Kivra::Format("turntable reward \"{0}\" is not an integer", what));
  return v;
}

}  // namespace

// ---- the record --------------------------------------------------------------------------

TurnTableData::TurnTableData(const std::vector<int32_t>& freelist, const std::vector<int32_t>& coinreward) {
  (void)freelist;
  (void)coinreward;
  // Dating the last auto show to yesterday lets the wheel open by itself on the first day. A
  // cool-down end of midnight today has already passed, so the first refill needs no wait.
  const DateTime today = DateTime::Today();
  CoolDownTime = today;
  TurnCount = 5;
  LastGetFreeTime = today;
  LastAutoShowTime = today.AddDays(-1);
}

SpinState TurnTableData::FreshState() {
  // More than three spins in stock skip the daily grant and leave its date alone. The grant tops
  // up to three rather than adding: one spin left from yesterday becomes three, not four.
  if (TurnCount > 3) return SpinState::FreeCount;
  const DateTime today = DateTime::Today();
  if (LastGetFreeTime.Date() < today) {
    TurnCount = 3;
    LastGetFreeTime = today;
  }
  if (TurnCount > 0) return SpinState::FreeCount;
  // The cool-down is over at the very instant it ends.
  if (CoolDownTime <= DateTime::Now())
    return AdsHelper::S().IsRewardReady() ? SpinState::WaitAdFill : SpinState::NoAdFill;
  // Sent each time the state comes out as CoolDown, not just on entering it, so listeners must
  // bear repeats.
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::TurnTableCoolDownStart);
  return SpinState::CoolDown;
}

bool TurnTableData::StartTurn() {
  if (TurnCount <= 0) return false;
  --TurnCount;
  return true;
}

std::string TurnTableData::ToJson() const {
  Kivra::Value v = Kivra::Value::Object();
  v["CoolDownTime"] = DateText(CoolDownTime);
  v["TurnCount"] = TurnCount;
  v["LastGetFreeTime"] = DateText(LastGetFreeTime);
  v["LastAutoShowTime"] = DateText(LastAutoShowTime);
  v["FreeRewardIndex"] = FreeRewardIndex;
  v["CoinRewardIndex"] = CoinRewardIndex;
  return Kivra::Json::Write(v);
}

// All six fields must be there with the right kind; one bad field rejects the whole record, and
// Initialize then starts a new one.
std::optional<TurnTableData> TurnTableData::FromJson(std::string_view text) {
  auto v = Kivra::Json::Parse(text);
  if (!v || !v->IsObject()) return std::nullopt;
  TurnTableData d;
  auto date = [&](const char* key, DateTime& out) {
    const Kivra::Value* m = v->Find(key);
    if (!m || !m->IsString()) return false;
    auto t = DateTime::ParseIso8601(m->AsString());
    if (!t) return false;
    out = *t;
    return true;
  };
  auto number = [&](const char* key, int32_t& out) {
    const Kivra::Value* m = v->Find(key);
    if (!m || !m->IsNumber()) return false;
    out = int32_t(m->AsInt());
    return true;
  };
  if (!date("CoolDownTime", d.CoolDownTime) || !number("TurnCount", d.TurnCount) ||
      !date("LastGetFreeTime", d.LastGetFreeTime) || !date("LastAutoShowTime", d.LastAutoShowTime) ||
      !number("FreeRewardIndex", d.FreeRewardIndex) || !number("CoinRewardIndex", d.CoinRewardIndex))
    return std::nullopt;
  return d;
}

// ---- the rules ---------------------------------------------------------------------------

void TurnTableActivity_Handle::Initialize() {
  // Returning here leaves InitializeFinish unset, which keeps the entry hidden; Initialize can be
  // called again once both tables are set.
  if (!turnTableActivityDataList || !turnTableActivityRewardPool) {
    Log::e("转盘活动配置未加载完成");
    return;
  }
  if (CPlayerPrefs::HasKey(Constants::KEY_TURNTABLE_DATA)) {
    auto text = CPlayerPrefs::GetString(Constants::KEY_TURNTABLE_DATA, "", true);
    if (text) turnTableData = TurnTableData::FromJson(*text);
    // Reported under its key as other stored values are; a new record takes its place.
    if (!turnTableData)
      CPlayerPrefs::ReportBadValue(Constants::KEY_TURNTABLE_DATA,
                                   text ? "is not the wheel's record" : "does not decrypt");
  }
  if (!turnTableData) {
    turnTableData.emplace(turnTableActivityRewardPool->freerewards, turnTableActivityRewardPool->coinrewards);
    Save();
  }
  spinState = turnTableData->FreshState();
  InitializeFinish = true;
}

void TurnTableActivity_Handle::Save() {
  if (turnTableData) CPlayerPrefs::SetString(Constants::KEY_TURNTABLE_DATA, turnTableData->ToJson(), true);
}

bool TurnTableActivity_Handle::IsShowEntry() {
  if (!InitializeFinish) return false;
  // The group sets two things: 3 and 5 open at level 7, 4 and 6 at level 40, while OnAdRefill
  // starts a cool-down for 3 and 4 but not for 5 and 6.
  switch (TurntableGroup()) {
    case 3:
    case 5:
      return Level() >= 7;
    case 4:
    case 6:
      return Level() >= 40;
    default:
      return false;
  }
}

bool TurnTableActivity_Handle::IsAutoShowEntry() {
  if (!IsShowEntry()) return false;
  if (!turnTableData) {
    Log::e("TurnTableActivity_Handle SetTurnTableData is null, cant open turntablepanel");
    return false;
  }
  const DateTime today = DateTime::Today();
  // LastAutoShowTime holds a midnight, so this passes at most once a day. A true answer uses up
  // the day's showing, so ask only when ready to open the dialog; a false one leaves it for later.
  if (!(today > turnTableData->LastAutoShowTime && spinState == SpinState::FreeCount)) return false;
  turnTableData->LastAutoShowTime = today;
  Save();
  return true;
}

void TurnTableActivity_Handle::FreshState() {
  if (turnTableData) spinState = turnTableData->FreshState();
}

bool TurnTableActivity_Handle::StartSpinByFree(int& result) {
  result = 0;
  if (!turnTableData) return false;
  // Spends a spin unless the wheel is waiting for an ad. CoolDown and NoAdFill come from an empty
  // count, so there the check below refuses.
  if (spinState != SpinState::WaitAdFill) {
    if (turnTableData->TurnCount <= 0) return false;
    --turnTableData->TurnCount;
    result = GetFreeRandomResult();
    spinState = turnTableData->FreshState();
    return true;
  }
  if (AdsHelper::S().IsRewardReady()) {
    AdsHelper::S().ShowRewardADS_Check_Replace(
        kRewardAdTypeTurnTable, false, Kivra::Callback<bool, std::string>(this, &TurnTableActivity_Handle::OnAdRefill));
    // No spin starts here even when the ad succeeds; the refill arrives in OnAdRefill and the
    // player spins again.
    return false;
  }
  spinState = SpinState::NoAdFill;
  if (TurnTablePanel* panel = OpenDialog()) panel->UpdateView();
  return false;
}

void TurnTableActivity_Handle::OnAdRefill(bool success, std::string format) {
  (void)format;
  if (!success) {
    PanelHelper::ShowAdsFailed();
    return;
  }
  if (!turnTableData) return;
  turnTableData->TurnCount = kRefillSpins;
  const int group = TurntableGroup();
  // The five minutes run from the refill, not from the last spin: using the three spins in two
  // minutes leaves three to wait. In other groups the old, already passed end stands, so another
  // ad can follow as soon as the spins run out.
  if (group == 3 || group == 4) turnTableData->CoolDownTime = DateTime::Now().AddMinutes(5);
  // Stored at once: a kill before the next spin keeps the refill and its cool-down.
  Save();
  spinState = SpinState::FreeCount;
  if (TurnTablePanel* panel = OpenDialog()) {
    panel->UpdateView();
    panel->AdAnimCallBack();
  }
}

bool TurnTableActivity_Handle::StartSpinByCoin(int& result) {
  result = 0;
  // Having exactly the price is enough, and free spins stay untouched. Short of coins, the shop
  // opens instead and the caller gets false.
  if (UserMgr::S().Coins() >= Constants::TurnTableCoins) {
    UserMgr::S().UseCoins(Constants::TurnTableCoins, "turntable");
    EventHelper::LogEvent("Slot_Gold_Click", "type", Kivra::Value("Suc"));
    result = GetCoinRandomResult();
    Save();
    return true;
  }
  if (auto* ui = ZorvFramework::UIMgr::S()) ui->OpenPanel(ZorvFramework::UIDataTable::StringHash("ShopPanel"));
  EventHelper::LogEvent("Slot_Gold_Click", "type", Kivra::Value("Shop"));
  return false;
}

// Nothing here is random: results come from the pool in order. With a pool of 4 and index 3, it
// returns the last entry and stores 4, which the next call wraps to 0. The index refers to the
// record's own field, so it must move on before Save.
int TurnTableActivity_Handle::Draw(const std::vector<int32_t>& pool, int32_t& index, std::string_view type) {
  if (pool.empty()) return 0;
  if (index < 0 || index >= int32_t(pool.size())) index = 0;
  const int result = pool[size_t(index)];
  ++index;
  const int count = CPlayerPrefs::GetInt(Constants::KEY_TURNTABLE_COUNT, 0, true) + 1;
  CPlayerPrefs::SetInt(Constants::KEY_TURNTABLE_COUNT, count, true);
  Save();
  EventHelper::LogEvent(
      "Slot_Result", {{"count", Kivra::Value(count)}, {"type", Kivra::Value(type)}, {"result", Kivra::Value(result)}});
  return result;
}

int TurnTableActivity_Handle::GetFreeRandomResult() {
  if (!turnTableData || !turnTableActivityRewardPool) return 0;
  return Draw(turnTableActivityRewardPool->freerewards, turnTableData->FreeRewardIndex, "free");
}

int TurnTableActivity_Handle::GetCoinRandomResult() {
  if (!turnTableData || !turnTableActivityRewardPool) return 0;
  return Draw(turnTableActivityRewardPool->coinrewards, turnTableData->CoinRewardIndex, "coin");
}

bool TurnTableActivity_Handle::AddTurnCount(int count) {
  if (count <= 0 || !turnTableData) return false;
  turnTableData->TurnCount += count;
  Save();
  return true;
}

const TurnTableActivity_Data* TurnTableActivity_Handle::FindRow(int result) {
  if (!turnTableActivityDataList) return nullptr;
  for (const auto& row : *turnTableActivityDataList)
    if (row.id == result) return &row;
  return nullptr;
}

void TurnTableActivity_Handle::GrantResult(int result) {
  // 0 is a result of its own that needs no table row: it pays the base reward. The two StartSpin
  // methods also leave 0 in result when they fail, so check their return value before granting.
  if (result == 0) {
    UserMgr::S().AddCoins(Constants::TurnTableBaseReward, "turntable", true);
    return;
  }
  const TurnTableActivity_Data* row = FindRow(result);
  if (!row) {
    Log::e("[Turntable]ShowReward data is null");
    return;
  }
  for (const auto& reward : row->rewards) {
    // 1 to 3 are cast straight to RewardType, so its values must match the table's numbers. 4 and
    // 5 add one and three spins whatever Count says; other numbers pay nothing.
    switch (reward.Name) {
      case 0:
        UserMgr::S().AddCoins(reward.Count, "turntable", true);
        break;
      case 1:
      case 2:
      case 3:
        UserMgr::S().AddProp(RewardType(reward.Name), reward.Count, "turntable");
        break;
      case 4:
        AddTurnCount(1);
        // Renews spinState, so a spin won when the count was at zero can be used at once instead
        // of waiting for an ad or the cool-down.
        FreshState();
        break;
      case 5:
        AddTurnCount(3);
        FreshState();
        break;
      default:
        break;
    }
  }
}

// ---- the tables --------------------------------------------------------------------------

std::optional<std::vector<TurnTableActivity_Data>> TurnTableJsonParse::Parse(std::string_view json) {
  std::string error;
  auto v = Kivra::Json::Parse(json, &error);
  // Broken data throws, while a JSON null gives nullopt.
  if (!v) throw std::invalid_argument("tbturntablereward: " + error);
  if (v->IsNull()) return std::nullopt;
  if (!v->IsArray()) throw std::invalid_argument("tbturntablereward: not a list");
  std::vector<TurnTableActivity_Data> rows;
  for (const auto& item : v->Items()) {
    TurnTableActivity_Data row;
    auto number = [&](const char* key) {
      const Kivra::Value* m = item.Find(key);
      if (!m || !m->IsInt())
        throw std::invalid_argument(Kivra::Format("tbturntablereward: \"{0}\" is not an integer", key));
      return int32_t(m->AsInt());
    };
    row.id = number("id");
    row.icon = number("icon");
    row.count = number("count");
    row.index = number("index");
    // A row without a rewards list is kept and pays nothing.
    if (const Kivra::Value* rewards = item.Find("rewards"); rewards && rewards->IsArray()) {
      for (const auto& r : rewards->Items()) {
        const std::string& text = r.AsString();
        const auto split = text.find(';');
        if (split == std::string::npos) throw std::invalid_argument("turntable reward \"" + text + "\" has no ';'");
        // The order turns round: in "3;1" the 1 after the separator goes into the first field and
        // the 3 into the second.
        row.rewards.push_back({ParseInt(std::string_view(text).substr(split + 1), text),
                               ParseInt(std::string_view(text).substr(0, split), text)});
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<TurnTableActivity_RewardPool> TurnTableJsonParse::ParseRewardPool(std::string_view json) {
  TurnTableActivity_RewardPool pool;
  std::string error;
  if (!Kivra::FromJson(pool, json, &error)) throw std::invalid_argument("tbturntablepool: " + error);
  // Draw has nothing to take from an empty pool, so one empty pool rejects both.
  if (pool.freerewards.empty() || pool.coinrewards.empty()) {
    Log::e("[Turntable] a result pool is empty; the turntable stays closed");
    return std::nullopt;
  }
  return pool;
}

}  // namespace MainGame
