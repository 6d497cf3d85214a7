// The level-complete view: its buttons, and how it shows the passed level.
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"

#include "Engine/Animation/Clip/AnimationClip.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/VictoryBasketMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.Internal.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableEntry.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GamePassedLevel)
KIVRA_CLIP_EVENT(GamePassedLevel, ShowProgress)
KIVRA_CLIP_EVENT(GamePassedLevel, CheckFristView)

using namespace passedlevel;
using Kivra::Tween;
using ZorvFramework::I18NMgr;
using ZorvFramework::LanguageDefine;

// The casts keep this from being an integer division: 3 of 5 gives 0.6. The result is not clamped.
float GamePassedLevel::Fill(int done, int step) { return step > 0 ? float(done) / float(step) : 0.0f; }

// Shifts relative to the current position, so each further call adds up; callers that adjust the
// layout must run once per view. Place sets an absolute position and can be repeated.
void GamePassedLevel::Move(Kivra::Node* node, float dx, float dy) {
  if (!node || !node->rectTransform()) return;
  node->rectTransform()->SetAnchoredPosition(node->rectTransform()->anchoredPosition() + Kivra::Vec2(dx, dy));
}

void GamePassedLevel::Place(Kivra::Node* node, float x, float y) {
  if (!node || !node->rectTransform()) return;
  node->rectTransform()->SetAnchoredPosition({x, y});
}

// The source is made on first use and shared until ClosePanel cancels and drops it, so work
// started in a later showing gets a token that is not yet cancelled.
Kivra::CancelToken GamePassedLevel::Token() {
  if (!_cancellation) _cancellation.emplace();
  return _cancellation->Token();
}

void GamePassedLevel::Start() {
  // Handlers are added once per view; a second round of Add would bind each button again.
  if (std::exchange(_bound, true)) return;
  // Both Next buttons lead to the same handler and so share its _clickedNext latch, whichever of
  // them ShowNextBtn brings up.
  if (New_NextBtn) New_NextBtn->onClick.Add(this, &GamePassedLevel::OnNextClick);
  if (nextButton) nextButton->onClick.Add(this, &GamePassedLevel::OnNextClick);
  if (settings)
    settings->onClick.Add(this, [] {
      PanelHelper::OpenPanelByName("SettingsPanel", {3});
      EventHelper::LogEvent("Ending_Suc_Setting_Click");
    });
  if (claim) claim->onClick.Add(this, &GamePassedLevel::claimClick);
  if (claim2) claim2->onClick.Add(this, &GamePassedLevel::claim2Click);
  if (GetAdsRewardBtn) GetAdsRewardBtn->onClick.Add(this, &GamePassedLevel::GetAdsRewardBtn_Event);
  if (GetRandomAdsRewardBtn) GetRandomAdsRewardBtn->onClick.Add(this, &GamePassedLevel::GetRandomAdsRewardBtn_Event);
  if (btn_turntable)
    btn_turntable->onClick.Add(this, [] {
      EventHelper::LogEvent("Slot_Entry");
      PanelHelper::OpenPanelByName("TurnTablePanel");
    });
  if (coinsView) coinsView->OnCoinsViewClick = [] { PanelHelper::OpenPanelByName("ShopPanel"); };
}

// Returns true only when the cake view takes over the screen. On the other paths the home icon is
// at most animated or set up, and the level-complete view goes on.
bool GamePassedLevel::CakeHandle() {
  if (CakeHomeIconBtn) CakeHomeIconBtn->InitView(false);
  if (!CakeChallenge_Handle::OpenCkaeTest()) return false;
  CakeChallenge_Handle* cake = CakeChallenge_Handle::S();
  if (!cake) return false;
  // While CakeFristOpen is set, OnNextClick ignores taps.
  if (CakeChallenge_Handle::FristOpenCake) CakeFristOpen = true;
  // This ShowCakeViewState belongs to CakeChallenge_Handle and is separate from the member of the
  // same name that ShowPassedLevel uses. The cake view opens only if that flag is set, this is not
  // the first opening and the cake sum is above zero; a sum of zero falls through to the icon.
  if (!CakeChallenge_Handle::ShowCakeViewState || CakeChallenge_Handle::FristOpenCake) {
    if (cake->GetCakeState(CakeState::UserHaveRankNoChange) && CakeHomeIconBtn) CakeHomeIconBtn->FlyAnimation();
  } else if (SaveData::UserCakeNumberSum() > 0) {
    cake->ShowCakeView(true, false);
    return true;
  }
  if (CakeHomeIconBtn) CakeHomeIconBtn->InitView(cake->CheckStartCakeState());
  return false;
}

// Reads _level, _nextLevel and _toNextScene, so all three must be final before the call.
void GamePassedLevel::SetCaptions() {
  const std::string title = I18NMgr::GetCurStr(LanguageDefine::Ending_Suc_Title, {_level});
  if (level) level->text = title;
  if (New_Level) New_Level->text = title;
  if (Next_Old_Text) Next_Old_Text->text = I18NMgr::GetCurStr(LanguageDefine::Ending_Suc_Title, {_level + 1});
  if (nextText)
    nextText->text = _toNextScene ? I18NMgr::GetCurStr("Ending_Bg_Next")
                                  : I18NMgr::GetCurStr(LanguageDefine::Ending_Suc_Next, {_nextLevel});
  // The bytes C3 97 are the UTF-8 multiplication sign. The "2" needs its own literal because a \x
  // escape takes in every hex digit after it, so joining them would change the escape.
  if (claim2)
    if (Kivra::Node* first = claim2->node()->child(0))
      if (auto* caption = first->GetComponentInChildren<Kivra::Text>(true))
        caption->text = I18NMgr::GetCurStr("Shop_Suc_Next") +
                        " \xC3\x97"
                        "2";
}

// Can take two calls for one level. If the cake view takes over while ShowCakeViewState is true,
// the first call clears the flag and leaves before anything is set up; the next call then goes
// through even if CakeHandle returns true again, and sets the flag back for the following level.
void GamePassedLevel::ShowPassedLevel() {
  const bool tookOver = CakeHandle();
  if (tookOver && ShowCakeViewState) {
    ShowCakeViewState = false;
    return;
  }
  _BtnPos_VictoryBasket = VictoryBasketMgr::S() && VictoryBasketMgr::S()->IsShowVictoryBasket();
  ShowCakeViewState = true;
  if (coinsView) coinsView->UpdateCoins();

  _level = LevelMgr::CurrentLevel();
  _nextLevel = _level + 1;
  // These latches belong to one showing and are cleared for the next level. _shifted and _bound
  // are left alone, since they hold for the life of the view.
  _clickedNext = DoubleClickState = RewardAdsBtnState = ShowDailyRushPanelState = false;
  Show(New_NextBtn, false);
  Show(reward, false);
  Show(claim2, false);
  Show(claim, false);
  Show(GetAdsRewardBtn, false);
  Show(GetRandomAdsRewardBtn, false);
  Show(nextCanvas, false);
  Show(progressObj, true);
  if (Kivra::CanvasGroup* g = GroupOf(progressObj.Get())) g->alpha = 1;
  if (progressCanvas) progressCanvas->alpha = 1;
  if (box) {
    box->SetLocalScale({0.5217391f, 0.5217391f, 1});
    box->SetLocalPosition({361, -18, 0});
    box->SetActive(false);
  }
  Show(boxImg, true);

  _toNextScene = ConfigMgr::S() && ConfigMgr::S()->CheckToNextScene(_level);
  // Group 3 keeps the player on the level route even where the config asks for a scene change.
  // This has to be settled before SetCaptions picks the Next text; NextClick later routes by the
  // same flag.
  if (Group(ABTestMgr::TEST_Wood_826) == 3) _toNextScene = false;
  SetCaptions();

  InitReward();
  EventHelper::LogEvent("Ending_Suc_Pop_Show");
  AudioHelper::S().PlaySoundShoot("level_passed");
  // True on the first showing only. The layout changes below use relative moves, and repeating
  // them would push the buttons a further 110 each time.
  const bool shift = !std::exchange(_shifted, true);
  if (shift && Group(ABTestMgr::TEST_PassGift_Reward) == 2) Place(BannerView.Get(), 0, -508);
  ShowPassedLevelAsync();

  // Daily-rush icon.
  Show(DailIconBtn_DailIconBtn, false);
  if (UserData* data = UserData::S(); data && data->SuccessShowIconCheck() && DailIconBtn_DailIconBtn) {
    Show(DailIconBtn_DailIconBtn, true);
    DailIconBtn_DailIconBtn->InitLast();
    if (data->GetDailyRushShowA_count() < 50) DailIconBtn_DailIconBtn->PlayFlyAnim();
  }
  const bool slot = TurnTableEntry::Shown();
  Show(TurnTableActivity, slot);
  if (slot && !isTurntableCoolDown) FillTimeCoroutine();

  node()->SetActive(true);
  if (anim) anim->SetEnabled(true);
  if (shift) NewViewCheck();
  if (shift) CheckBtnPos_VictoryBasket();
}

// Places the progress bar from a freshly read gift, not from _info. With a gift at level 10 and a
// step of 5, level 5 gives progress 5 - 10 + 5 = 0 and the bar goes to 21.5. The level thresholds
// match those of the ad offer in ShowNextBtn and must change together: group 2 at level 8 puts the
// bar at 100, while group 3 at level 8 leaves it where it is.
Kivra::Routine GamePassedLevel::ShowPassedLevelAsync() {
  co_await Kivra::NextFrame();
  const int win = Group(ABTestMgr::TEST_WinReward);
  if (win <= 1 || !ConfigMgr::S()) co_return;
  const RewardInfo info = ConfigMgr::S()->GetRewardInfo(_level);
  const int lv = LevelMgr::CurrentLevel();
  if (Progress(info) == 0)
    Place(progressObj.Get(), 0, 21.5f);
  else if (((win == 2 || win == 4) && lv >= 6) || ((win == 3 || win == 5) && lv >= 16))
    Place(progressObj.Get(), 0, 100);
}

void GamePassedLevel::NewViewCheck() {
  // Groups above 1 swap Banner for NewTop and shift the daily icon and RightTop by -90; the title
  // fades in after a 0.6 s delay.
  if (Group(ABTestMgr::TEST_Turntable) > 1) {
    if (TitleTextSum) {
      TitleTextSum->alpha = 0;
      Tween::Fade(TitleTextSum.Get(), 1, 0.25f).SetDelay(0.6f);
    }
    Show(Banner, false);
    Show(NewTop, true);
    if (DailIconBtn_DailIconBtn) Move(DailIconBtn_DailIconBtn->node(), 0, -90);
    Move(RightTop.Get(), 0, -90);
  } else {
    Show(Banner, true);
    Show(NewTop, false);
  }
}

// Runs after _BtnPos_VictoryBasket is set and only on the first showing. Move skips null nodes, so
// buttons that are not assigned need no check of their own.
void GamePassedLevel::CheckBtnPos_VictoryBasket() {
  Show(DownContent, _BtnPos_VictoryBasket);
  if (!_BtnPos_VictoryBasket) return;
  for (Kivra::Node* n : {GetAdsRewardBtn ? GetAdsRewardBtn->node() : nullptr,
                         GetRandomAdsRewardBtn ? GetRandomAdsRewardBtn->node() : nullptr,
                         nextCanvas ? nextCanvas->node() : nullptr, claim2 ? claim2->node() : nullptr,
                         claim ? claim->node() : nullptr, New_NextBtn ? New_NextBtn->node() : nullptr})
    Move(n, 0, 110);
  if (TipsBtn)
    TipsBtn->onClick.Add(this, [] {
      if (VictoryBasketMgr* basket = VictoryBasketMgr::S()) basket->Success_ShowVictoryBasketPanel();
    });
  // S() needs no null check here: _BtnPos_VictoryBasket is true only if ShowPassedLevel found a
  // manager.
  const int count = VictoryBasketMgr::S()->GetVictoryBasketCount();
  // A count of 2 fills 0.66 and switches on child 1; a count of 5 is held to 3, which fills the
  // bar and switches on child 2. Only the mark of the step reached is switched on, and none at
  // zero.
  const float fills[] = {0, 0.33f, 0.66f, 1};
  if (VictoryBasketProgress) VictoryBasketProgress->fillAmount = fills[std::clamp(count, 0, 3)];
  if (count > 0 && lintSum)
    if (Kivra::Node* mark = lintSum->child(size_t(std::min(count, 3) - 1))) mark->SetActive(true);
}

}  // namespace MainGame
