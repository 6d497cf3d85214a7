// The level-complete view: the Next button, and the way on to the next level
// or the scene change.
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"

#include "Engine/Animation/Skeleton/AnimationState.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/UIModule/Components/BackRewardActivity/BackRewardActivity_Handle.h"
#include "GameScripts/UIModule/Components/ItemIncentiveTip/ItemIncentiveTip_Handle.h"
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.Internal.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"
#include "GameScripts/UserData.h"

namespace MainGame {

using namespace passedlevel;
using Kivra::Tween;

// Ends in one of two ways: Next pops in by itself, or an ad button takes its place and nextCanvas
// fades in later as the way on. User state 0 shows Difficulty and 1 shows Expert; any other value
// hides both.
Kivra::Task<> GamePassedLevel::ShowNextBtn(bool delayed, Kivra::CancelToken token) {
  const int state = UserData::GetUserState();
  Show(Difficulty, state == 0);
  Show(Expert, state == 1);
  if (delayed) co_await Kivra::Seconds(2.0f);
  if (!New_NextBtn) co_return;
  Kivra::Node* next = New_NextBtn->node();
  Arm(next, 0.7f);
  if (Diffanimtion) {
    Diffanimtion->node()->SetActive(true);
    Kivra::Color c = Diffanimtion->color;
    c.a = 0;
    Diffanimtion->color = c;
    if (Diffanimtion->state()) Diffanimtion->state()->SetAnimation(0, state == -1 ? "normal" : "Challenge", true);
  }
  const int win = Group(ABTestMgr::TEST_WinReward);
  const int lv = LevelMgr::CurrentLevel();
  // The ad offer needs progress above zero and a level threshold per test group. Group 2 at level
  // 6 gives the plain button and group 5 at level 16 the random one; group 3 at level 10 gives
  // neither and falls through to the ordinary Next button.
  if (!delayed && Progress(_info) != 0 && win >= 2 && win <= 5) {
    const bool plain = (win == 2 && lv >= 6) || (win == 3 && lv >= 16);
    const bool random = (win == 4 && lv >= 6) || (win == 5 && lv >= 16);
    if (plain || random) {
      if (random) {
        _Tier.clear();
        UserData::GenerateRandomRewards(_Tier);
        _reward = UserData::RandomSelectByWeight(UserData::GetRewardPool(_Tier));
      }
      ShowAdReward(plain ? GetAdsRewardBtn : GetRandomAdsRewardBtn, random);
      next->SetActive(false);
      // plain is tested first, so _Tier matters only for the random button: 1.5 s for "Low", 3.2 s
      // for other tiers.
      co_await Kivra::Seconds(plain ? 1.0f : _Tier == "Low" ? 1.5f : 3.2f);
      if (!nextCanvas) co_return;
      nextCanvas->node()->SetActive(true);
      // With the basket shown, CheckBtnPos_VictoryBasket shifts this node by 110, and an absolute
      // position here would undo that.
      if (!_BtnPos_VictoryBasket) Place(nextCanvas->node(), 0, state == -1 ? 418 : 354);
      if (Kivra::Node* d = nextCanvas->node()->Find("Difficulty")) d->SetActive(state == 0);
      if (Kivra::Node* e = nextCanvas->node()->Find("Expert")) e->SetActive(state == 1);
      nextCanvas->alpha = 0;
      Tween::Fade(nextCanvas.Get(), 1, 0.5f);
      co_await Kivra::Seconds(0.2f);
      CheckDailyRushPanel();
      co_return;
    }
  }
  // The fades run beside the scale steps, which are awaited in turn: 0.3 + 0.1 + 0.2 = 0.6 s pass
  // before the daily-rush check.
  if (Kivra::CanvasGroup* g = GroupOf(next)) Tween::Fade(g, 1, 0.3f);
  if (Diffanimtion) Tween::Fade(Diffanimtion.Get(), 1, 0.3f);
  co_await Tween::Scale(next, 1.05f, 0.3f);
  co_await Tween::Scale(next, 0.96f, 0.1f);
  co_await Tween::Scale(next, 1.0f, 0.2f);
  CheckDailyRushPanel();
}

void GamePassedLevel::OnNextClick() {
  // The cake test comes first, so a tap it rejects does not use up the _clickedNext latch.
  if (CakeFristOpen || std::exchange(_clickedNext, true)) return;
  if (anim) anim->SetEnabled(false);
  AdsHelper::S().Level5_PlayInter();
  if ((TurnTableActivity_Handle::CheckConfigLoadFinish() && TurnTableActivity_Handle::S() &&
       TurnTableActivity_Handle::S()->IsAutoShowEntry())) {
    EventHelper::LogEvent("Slot_Auto_Entry");
    PanelHelper::OpenPanelByName("TurnTablePanel");
    // The view stays open here, so the latch is released; otherwise the next tap on Next would be
    // dropped.
    _clickedNext = false;
    return;
  }
  NextClick();
}

Kivra::Task<> GamePassedLevel::NextClick() {
  if (nextCanvas) Tween::Fade(nextCanvas.Get(), 0, 0.2f);
  // No claim ran: the gift still sits in its cell.
  if (_info.level == _level) co_await FlyReward();
  // Route first; the view closes last.
  BackRewardActivity_Handle::S()->UsePassAd();
  if (ItemIncentiveTip_Handle* tip = ItemIncentiveTip_Handle::S()) tip->StartListen();
  if (_toNextScene) {
    EventHelper::LogEvent("Ending_Suc_Scenery_Click");
    PanelHelper::ShowEffectPanel(GameResult::NextScene);
    co_await Kivra::Seconds(0.25f);
  } else {
    EventHelper::LogEvent("Ending_Suc_Level_Click");
    ZorvFramework::EnumEventSystem::S().Send(GameEvent::PlayNext);
  }
  ClosePanel();
}

// Cancels the current token and drops its source, so the next call to Token() makes a new one.
// OnClose runs last, when the node is already inactive.
void GamePassedLevel::ClosePanel() {
  if (_cancellation) {
    _cancellation->Cancel();
    _cancellation.reset();
  }
  node()->SetActive(false);
  if (OnClose) OnClose();
}

}  // namespace MainGame
