// The level-complete view: the bar towards the next gift, its box, and the plain
// or doubled claim that grants it.
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.Internal.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace MainGame {

using namespace passedlevel;
using Kivra::Tween;
using ZorvFramework::I18NMgr;
using ZorvFramework::LanguageDefine;

// Grants the gift as soon as the view is set up, before any animation, so leaving early does not
// lose it. The claim buttons only add the doubling or play the flight.
Kivra::Routine GamePassedLevel::InitReward() {
  co_await Kivra::NextFrame();
  if (!ConfigMgr::S()) co_return;
  _info = ConfigMgr::S()->GetRewardInfo(_level);
  if (reward) reward->InitRewardInfo(_info);
  // Once per view, however often it is shown.
  if (_info.level == _level && !std::exchange(_granted, true)) AddReward();
  const int p = Progress(_info);
  // Shows the bar as it stood before this level: with a progress of 3 and a step of 5 it reads
  // 2/5, and ProgressAnim then moves it to 3/5.
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", p - 1, _info.step);
  if (progress) progress->fillAmount = Fill(p - 1, _info.step);
}

// Grants one plain share. InitReward calls it once and a doubled claim calls it again, so a gift
// of 20 coins comes to 40 in two grants.
void GamePassedLevel::AddReward() {
  if (_info.level != _level) return;
  // The counters show it through the flight, not at once.
  if (_info.type == RewardType::Coins)
    UserMgr::S().AddCoins(_info.count, "level", false);
  else if (_info.type == RewardType::Undo || _info.type == RewardType::Solve || _info.type == RewardType::Shuffle)
    UserMgr::S().AddProp(_info.type, _info.count, "passgift");
  EventHelper::LogEvent("Pass_Level_Reward_Get");
}

void GamePassedLevel::ShowProgress() { ProgressAnim(); }

Kivra::Routine GamePassedLevel::ProgressAnim() {
  const int p = Progress(_info);
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", p - 1, _info.step);
  if (progress) progress->fillAmount = Fill(p - 1, _info.step);
  co_await Kivra::Seconds(0.25f);
  if (progress) co_await Tween::Fill(progress.Get(), Fill(p, _info.step), 0.25f);
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", p, _info.step);
  // The gift is due only when the entry's level is the one just passed; otherwise the entry serves
  // only to fill the bar.
  const bool gift = _info.level == _level;
  if (gift) co_await PlayBoxAnim();
  co_await Kivra::Seconds(0.25f);
  // With a gift, Next is left to PlayBoxAnim or, where claim buttons are offered, to the end of
  // DelayNextClick.
  if (!gift) ShowNextBtn(false, Token());
  if (button) button->SetEnabled(true);
}

Kivra::Task<> GamePassedLevel::PlayBoxAnim() {
  if (anim) anim->SetEnabled(false);
  Show(boxImg, false);
  Show(box, true);
  if (progressCanvas) Tween::Fade(progressCanvas.Get(), 0, 0.15f);
  const int gift = Group(ABTestMgr::TEST_PassGift_Reward);
  // Level 15 still gets the plain Next; in group 2 the claim buttons begin at level 16.
  const bool claims = gift == 2 && _level > 15;
  // A group that offers no claim buttons gets the delayed Next, whatever the level.
  if (!claims) ShowNextBtn(true, Token());
  if (reward) reward->ShowReward();
  co_await Kivra::Seconds(1.0f);
  AudioHelper::S().PlaySoundShoot("open_box");
  co_await Kivra::Seconds(0.75f);
  Show(box, false);
  co_await Kivra::Seconds(0.5f);
  if (!claims) {
    CheckDailyRushPanel();
    co_return;
  }
  for (auto* b : {claim.Get(), claim2.Get()}) {
    if (!b) continue;
    // Starts at scale 0 and transparent, so the button pops up and fades in together.
    Arm(b->node(), 0);
    Tween::Scale(b->node(), 1, 0.5f).SetEase(Kivra::Ease::OutBack);
    if (Kivra::CanvasGroup* g = GroupOf(b->node())) Tween::Fade(g, 1, 0.35f);
  }
  if (claim2)
    if (Kivra::Node* first = claim2->node()->child(0)) {
      // Either kind of advertisement will do; with neither ready the button shows its loading mark
      // instead of the picture.
      const bool ready = AdsHelper::S().IsRewardReady() || AdsHelper::S().IsInterstitialReady();
      if (Kivra::Node* img = first->Find("Image")) img->SetActive(ready);
      if (Kivra::Node* loading = first->Find("Loading")) loading->SetActive(!ready);
    }
  CheckDailyRushPanel();
}

void GamePassedLevel::claimClick() {
  EventHelper::LogEvent("Game_Pass_Reward_Claim");
  // Refused while a claim is playing or an advertisement has yet to answer, so the plain claim
  // cannot overtake a doubled one.
  if (_claiming || _adPending || std::exchange(DoubleClickState, true)) return;
  DelayNextClick(false);
}

void GamePassedLevel::claim2Click() {
  EventHelper::LogEvent("Game_Pass_Reward_Claim_Double");
  if (_claiming || _adPending || CakeFristOpen) return;
  AdsHelper& ads = AdsHelper::S();
  if (!ads.IsRewardReady() && !ads.IsInterstitialReady()) {
    PanelHelper::ShowAdsFailed();
    return;
  }
  // An advertisement may have become ready since PlayBoxAnim chose between the two marks.
  if (Kivra::Node* first = claim2->node()->child(0)) {
    if (Kivra::Node* img = first->Find("Image")) img->SetActive(true);
    if (Kivra::Node* loading = first->Find("Loading")) loading->SetActive(false);
  }
  // Set before the call, because an answer given during it would clear the flag too early and
  // leave it stuck. It is taken back when nothing was started.
  _adPending = true;
  if (!ads.ShowRewardADS_Check_Replace(5, false,
                                       Kivra::Callback<bool, std::string>(this, &GamePassedLevel::OnDoubledAd)))
    _adPending = false;
}

void GamePassedLevel::OnDoubledAd(bool rewarded, std::string format) {
  _adPending = false;
  // A failed advertisement leaves both claims live.
  if (!rewarded || _claiming) return;
  EventHelper::LogEvent("Game_Pass_Reward_Get", "format", Kivra::Value(format));
  DelayNextClick(true);
}

// The common end of both claims: the buttons go, the reward flies to its counter, and the bar
// starts again for the next gift. _claiming is taken here and from then on turns away both click
// handlers.
Kivra::Task<> GamePassedLevel::DelayNextClick(bool doubled) {
  if (CakeFristOpen || std::exchange(_claiming, true)) co_return;
  Kivra::Button* buttons[] = {claim.Get(), claim2.Get()};
  for (auto* b : buttons)
    if (b) {
      b->interactable = false;
      // A claim during the pop-in: its growing tween would outlast the shrink.
      Tween::KillTarget(b->node());
    }
  if (doubled) {
    // Gone at once: a button left in place would take the taps meant for Next.
    for (auto* b : buttons)
      if (b) {
        b->node()->SetLocalScale({0, 0, 1});
        if (Kivra::CanvasGroup* g = GroupOf(b->node())) g->alpha = 0;
      }
    co_await Kivra::Seconds(0.5f);
    // Grant first: the view may go while the rest plays.
    AddReward();
    if (reward) {
      // Off and on again, so that the node is activated anew even if it was already showing.
      if (reward->anim) {
        reward->anim->SetActive(false);
        reward->anim->SetActive(true);
      }
      reward->GoldDoubleAnim();
    }
    co_await Kivra::Seconds(1.2f);
  } else {
    for (auto* b : buttons) {
      if (!b) continue;
      if (Kivra::CanvasGroup* g = GroupOf(b->node())) Tween::Fade(g, 0, 0.25f);
      Tween::Scale(b->node(), 0, 0.35f).SetEase(Kivra::Ease::OutBack);
    }
  }
  // For a plain claim this is only the picture of the gift; InitReward has already granted it.
  co_await FlyReward();
  if (progressCanvas) Tween::Fade(progressCanvas.Get(), 1, 0.5f);
  if (boxImg) {
    boxImg->SetActive(true);
    if (auto* img = boxImg->GetComponent<Kivra::UIImage>()) {
      img->color.a = 0;
      Tween::Fade(img, 1, 0.5f);
    }
  }
  // Must come after AddReward and FlyReward, which still need the entry of the gift just claimed.
  // From here the bar shows the way to the next one, starting at 0.
  if (ConfigMgr::S()) _info = ConfigMgr::S()->GetRewardInfo(_level + 1);
  if (progressText) progressText->text = Kivra::Format("{0}/{1}", 0, _info.step);
  if (progress) progress->fillAmount = 0;
  ShowNextBtn(false, Token());
}

Kivra::Task<> GamePassedLevel::FlyReward() {
  if (!reward) co_return;
  // The starting point is read before the node is switched off, from the inner reward picture if
  // there is one, else from the whole reward node.
  const Kivra::Vec3 from = reward->reward ? reward->reward->node()->position() : reward->node()->position();
  reward->node()->SetActive(false);
  if (_info.type == RewardType::Coins) {
    co_await CoinsView::FlyCoinsIn(coinsView, from);
  } else {
    // Props have no flight to wait for here, so a fixed second stands in for it before the caller
    // goes on.
    PanelHelper::ShowGameReward(_info.type, nullptr, from, false);
    AudioHelper::S().PlaySoundShoot("add_prop");
    co_await Kivra::Seconds(1.0f);
  }
}

}  // namespace MainGame
