// Tray capacity: the extra slot of the slot experiment, its countdown, the
// eight-slot layout, and the add-count tile.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Game/GameBoard.h"
#include "GameScripts/UIModule/Components/Game/GameCardUtilities.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PlayDialogs.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "GameScripts/UserData.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "SdkAdapter/Ads/BaseAd.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using ZorvFramework::Show;

namespace {

// Gates the button and layout methods below; outside the experiment they return at once and leave
// the tray as it is.
bool ExperimentOn() { return ABTestMgr::S().GetABTestGroupBool("TEST_SpaceRv"); }
bool Six() { return UserData::S()->Card_Is_Six(); }
bool Timed() { return UserData::S()->Card_Is_Time(); }

}  // namespace

// The slot is tied to the level it was earned on: the save holds that level's number, so on
// another level the comparison fails without any reset.
bool GameBoard::SlotOwned() const { return SaveData::Ads_Add_CardsCountState() == LevelMgr::S()->Level(); }

void GameBoard::SetButtonMarks(Kivra::Button* button) {
  if (!button) return;
  Kivra::Node* n = button->node();
  Kivra::Node* ready = n->child(0);
  Kivra::Node* none = n->child(1);
  // Timed groups show neither mark. For the others, child 0 means an advertisement is ready and
  // child 1 that none is.
  if (Timed()) {
    if (ready) ready->SetActive(false);
    if (none) none->SetActive(false);
    return;
  }
  const bool available = AdsHelper::S().IsRewardReady() || AdsHelper::S().IsInterstitialReady();
  if (ready) ready->SetActive(available);
  if (none) none->SetActive(!available);
}

void GameBoard::Cards_Btn_Handle() {
  if (!ExperimentOn()) return;
  Kivra::Button* button = Six() ? Cards_Seven_image_btn.Get() : Cards_Eight_image_btn.Get();
  if (button) {
    // Removing this board's listener first keeps repeated calls from stacking up, which would make
    // one tap act several times.
    button->onClick.RemoveAll(this);
    button->onClick.Add(this, [this] { CardBtnAddClick(); });
  }
  SetButtonMarks(Cards_Seven_image_btn.Get());
  SetButtonMarks(Cards_Eight_image_btn.Get());
}

void GameBoard::Card_Btn_Refresh() {
  if (!ExperimentOn() || Timed()) return;
  SetButtonMarks(Cards_Seven_image_btn.Get());
  SetButtonMarks(Cards_Eight_image_btn.Get());
}

void GameBoard::Card_Check_Handle(SdkAdapter::BaseAd* ad) {
  if (!ad || !ExperimentOn() || Timed()) return;
  const SdkAdapter::AdType type = ad->adConfig().adType();
  // The marks depend on reward and interstitial advertisements alone, so other types need no
  // refresh.
  if (type == SdkAdapter::AdType::Interstitial || type == SdkAdapter::AdType::Reward) Card_Btn_Refresh();
}

// Sets the tray for the level from the save. It assigns MatchedMaxCount outright, so calling it
// after an add-count tile would drop what that tile gave.
void GameBoard::Cards_Handle() {
  if (!ExperimentOn()) return;
  const bool owned = SlotOwned();
  if (Six())
    Cards_ShowSixCount(owned);
  else
    Cards_ShowEightCount(owned);
  if (owned) Cards_StartTime();
}

void GameBoard::Cards_ShowSixCount(bool owned) {
  Show(Cards_Cards, true);
  Show(Cards_Eight, false);
  Show(Cards_Seven_image_btn, !owned);
  Show(Cards_Get_Seven, owned);
  // The six-slot layout holds 6, or 7 with the extra slot; the other layout below holds 7, or 8.
  MatchedMaxCount = owned ? 7 : 6;
}

void GameBoard::Cards_ShowEightCount(bool owned) {
  Show(Cards_Cards, false);
  Show(Cards_Eight, true);
  Show(Cards_Eight_image_btn, !owned);
  Show(Cards_Get_Eight, owned);
  MatchedMaxCount = owned ? 8 : 7;
}

void GameBoard::CardBtnAddClick() {
  // A trace of which way the tap goes, not a fault: the Normal channel, off in release logs.
  ZorvFramework::Log::i(Timed() ? "True" : "False");
  if (Timed()) {
    // The extra-slot dialog offers the advertisement and sends AddCardsCountState when it has paid.
    if (ZorvFramework::UIMgr* ui = ZorvFramework::UIMgr::S()) ui->OpenDialogPanel<AddCardsPanel>();
    return;
  }
  // Groups without a time limit go straight to the advertisement. Both a refusal to show it and a
  // failed result end in the same notice.
  UserData::S()->Event_Cards_Handle("Ads_Extra_Slot_Rv_Prepare");
  Kivra::Ref<GameBoard> self(this);
  const bool shown = AdsHelper::S().ShowRewardADS_Check_Replace(13, 0, [self](bool ok, std::string format) {
    // The grant goes over the bus, so it never needs this board.
    if (ok)
      ZorvFramework::EnumEventSystem::S().Send(GameEvent::AddCardsCountState);
    else
      PanelHelper::ShowAdsFailed();
    (void)self, (void)format;
  });
  if (!shown) PanelHelper::ShowAdsFailed();
}

void GameBoard::Card_Click_Event(bool ok, std::string format) {
  (void)format;
  if (ok)
    ZorvFramework::EnumEventSystem::S().Send(GameEvent::AddCardsCountState);
  else
    PanelHelper::ShowAdsFailed();
}

void GameBoard::Cards_AddCount() {
  // Saved before anything is shown, so SlotOwned is already true for code that asks during the
  // update.
  SaveData::SetAds_Add_CardsCountState(LevelMgr::S()->Level());
  // A grant never lowers what an add-count tile gave.
  MatchedMaxCount = std::max(MatchedMaxCount, Six() ? 7 : 8);
  if (Timed()) {
    // The end time is extended before the countdown starts, because CheckTimeRange reads it to
    // work out what is left.
    UserData::S()->AddCardsTime();
    Cards_StartTime();
    return;
  }
  if (Six()) {
    Show(Cards_Seven_image_btn, false);
    Show(Cards_Get_Seven, true);
  } else {
    Show(Cards_Eight_image_btn, false);
    Show(Cards_Get_Eight, true);
  }
}

void GameBoard::Cards_StartTime() {
  if (Six()) {
    Show(Cards_Seven_image_btn, false);
    Show(Cards_Get_Seven, true);
  } else {
    Show(Cards_Eight_image_btn, false);
    Show(Cards_Get_Eight, true);
  }
  CheckTimeRange();
}

Kivra::Routine GameBoard::CheckTimeRange() {
  co_await Kivra::NextFrame();
  startTimeStr = Kivra::DateTime::Now();
  nextRefreshTimeStr = UserData::S()->GetCardsTime();
  // An end time already reached hides the clocks and starts no countdown.
  if (nextRefreshTimeStr <= startTimeStr) {
    TimeEnd();
    co_return;
  }
  if (!isActiveAndEnabled()) co_return;
  Show(Six() ? Cards_Get_Seven_time : Cards_Get_time_Eight, true);
  // Starting a new countdown ends the previous one through _countdownRun, so a second grant leaves
  // one clock writing the label.
  time = CountdownRoutine((nextRefreshTimeStr - startTimeStr).TotalSeconds());
}

Kivra::Routine GameBoard::CountdownRoutine(double duration) {
  const uint64_t run = ++_countdownRun;
  // Whole seconds only: 125.7 becomes 125 and shows as 02:05, while anything under 1 becomes 0 and
  // ends at once.
  double total = std::floor(duration);
  const Kivra::DateTime end = Kivra::DateTime::Now().AddSeconds(total);
  Kivra::Text* label = Six() ? Card_Time_Text.Get() : Card_Time_Text_Eight.Get();
  while (run == _countdownRun) {
    if (total <= 0) {
      TimeEnd();
      co_return;
    }
    const int seconds = int(total);
    if (label) label->text = Kivra::Format("{0:D2}:{1:D2}", seconds / 60, seconds % 60);
    co_await Kivra::Seconds(1);
    total -= 1;
    // The real clock is checked as well as the counter, so waits that ran longer than a second
    // can't stretch the countdown past its end.
    if (Kivra::DateTime::Now() >= end) {
      TimeEnd();
      co_return;
    }
  }
}

// Hides the two clocks and nothing else: the capacity and the saved level stay as they are.
void GameBoard::TimeEnd() {
  Show(Cards_Get_Seven_time, false);
  Show(Cards_Get_time_Eight, false);
}

void GameBoard::Cards_Failed_Handel() {
  if (!UserData::S()->CheckCardsTime()) return;
  // Overwrites the saved level, so SlotOwned no longer matches the level on which the slot was
  // earned.
  SaveData::SetAds_Add_CardsCountState(0);
  SaveData::SetAds_Add_CardsCountTime("null");
}

void GameBoard::Cards_PlayTouchCardAnim(GameCard* card) {
  const CardList order = GroupedTray();
  const auto at = std::find(order.begin(), order.end(), CardRef(card));
  // A card missing from the grouped tray gets the index one past its last tile, and the loop below
  // then moves nothing.
  const int i = int(at - order.begin());
  PlayCardFlyAnim(card, {Cards_GetMatchedIndexPos(i), _holderOffsetY});
  card->PlayFlyAnim();
  card->UpdateContentScale(CardScale, 0.3f);
  // Tiles after the new card shift to their places in the grouped order; those before it keep
  // theirs.
  for (size_t k = size_t(i) + 1; k < order.size(); ++k)
    if (order[k]) TweenTrayTile(order[k].Get(), Cards_GetMatchedIndexPos(int(k)), CardScaleViwe, CardScale);
}

void GameBoard::CardsGuidTips() {
  if (CPlayerPrefs::GetBool(Constants::KEY_SHOWED_FULL_GUIDE, false, true)) {
    StartBreathing();
    return;
  }
  const bool owned = SlotOwned();
  int type = 0;
  // The guide appears with two slots left: at 4 of 6, 5 of 7, or 6 of 8 tiles. The type also tells
  // layout and ownership apart, so 5 tiles give type 1 in the owned six-slot layout and type 4 in
  // the unowned seven-slot one.
  if (Six())
    type = owned ? (_matchCount >= 5 ? 1 : 0) : (_matchCount >= 4 ? 2 : 0);
  else
    type = owned ? (_matchCount >= 6 ? 3 : 0) : (_matchCount >= 5 ? 4 : 0);
  if (type != 0 && _panel) _panel->NewShowFullGuide(holder.Get(), type);
}

void GameBoard::CheckCardMerge_Handle(GameCard* card) {
  if (card && card->cardType()) Eliminate_Handle(card);
}

void GameBoard::Eliminate_Handle(GameCard* card) {
  if (KindOf(card->cardType()) != CardType::AddCount) return;
  if (auto* basket = VictoryBasketMgr::S()) basket->SetLevelISAddMatchedNumber();
  CheckMatchaed(true);
  // An add-count tile lifts the tray to 8 in every group, and a second one adds nothing more.
  MatchedMaxCount = std::max(MatchedMaxCount, 8);
  // The new places are laid out a quarter of a second later, under the current game's token.
  RelayoutAfter(0.25f, _game.Token());
}

Kivra::Task<> GameBoard::RelayoutAfter(float seconds, Kivra::CancelToken token) {
  co_await Wait(seconds, token);
  UpdateMatchedPos();
}

void GameBoard::CheckMatchaed(bool StartOpen) {
  Show(BasketPropAddTile, true);
  Show(StartOpen ? BasketPropAddTile_TL : BasketPropAddTile_TLBasket8, true);
}

}  // namespace MainGame
