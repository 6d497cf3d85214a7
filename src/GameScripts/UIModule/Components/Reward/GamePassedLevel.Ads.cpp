// The level-complete view: the advertisement reward offered on ordinary levels,
// plain or drawn on the reel strip.
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.h"

#include "Engine/Assets/Assets.h"

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/UIModule/Components/Reward/GamePassedLevel.Internal.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

using namespace passedlevel;
using Kivra::Tween;
using ZorvFramework::I18NMgr;
using ZorvFramework::LanguageDefine;

// Brings up the advertisement button, plain or with a reel that ends on a prize already held in
// _reward. RewardAdsBtnState is set last on both paths, and GetRandomAdsRewardBtn_Event ignores
// taps until then.
Kivra::Routine GamePassedLevel::ShowAdReward(Kivra::Ref<Kivra::Button> btn, bool random) {
  if (!btn) co_return;
  // Clears what an earlier run may have left showing, since the tiers below switch on different
  // parts.
  Show(Ads_Btn_background, false);
  Show(btnGlowBlue, false);
  Show(btnGlowPurple, false);
  Show(Adstilmeline, false);
  Show(AdstilmelinePurple, false);
  Show(Ads_Btn_textimage, false);
  if (Ads_Btn_textimage) Place(Ads_Btn_textimage->node(), 0, 0);
  // Full scale but transparent, so the button fades in without growing.
  Arm(btn->node(), 1);
  if (Kivra::CanvasGroup* g = GroupOf(btn->node())) Tween::Fade(g, 1, 0.2f);
  if (!random) {
    RewardAdsBtnState = true;
    co_return;
  }
  // Any type other than the three props gets the coin picture.
  auto spriteOf = [this](RewardType t) -> const Kivra::Sprite& {
    return t == RewardType::Undo ? undo : t == RewardType::Solve ? solve : t == RewardType::Shuffle ? shuffle : coins;
  };
  if (AdsRewardSum) {
    const auto pool = UserData::GetRewardPool(_Tier);
    for (size_t i = 0; i < AdsRewardSum->childCount(); ++i) {
      Kivra::Node* cell = AdsRewardSum->child(i);
      // Only the cell named UserItems shows the real prize. The others are drawn by weight from
      // the tier's pool as filler and have no effect on what is granted.
      const RewardInfo r = cell->name() == "UserItems" ? _reward : UserData::RandomSelectByWeight(pool);
      if (Kivra::Node* label = cell->child(0))
        if (auto* t = label->GetComponent<Kivra::Text>()) t->text = Kivra::Format("x{0}", r.count);
      if (Kivra::Node* icon = cell->child(1))
        if (auto* img = icon->GetComponent<Kivra::UIImage>()) img->sprite = spriteOf(r.type);
    }
    // Back to the start of the strip, so the scroll below covers its full length again.
    Place(AdsRewardSum.Get(), 0, 0);
  }
  // Decoded on the workers while we wait.
  Kivra::Assets::Get().Prefetch("Rotation_M");
  co_await Kivra::Seconds(0.35f);
  AudioHelper::S().PlaySoundShoot("Rotation_M");
  if (AdsRewardSum) {
    // The scroll is not awaited; the waits below run beside it. Counted from here, taps are
    // accepted after 0.35 s for Low, 0.66 + 0.35 = 1.01 s for Normal and 0.66 + 0.84 + 0.35 = 1.85
    // s for High.
    auto scroll = Tween::LocalMoveY(AdsRewardSum.Get(), 2384, _Tier == "Low" ? 1.0f : 3.0f);
    if (AdsBtnEase.empty())
      scroll.SetEase(Kivra::Ease::OutCubic);
    else
      scroll.SetEase(AdsBtnEase);
  }
  if (_Tier == "Normal" || _Tier == "High") {
    const bool high = _Tier == "High";
    Show(high ? AdstilmelinePurple : Adstilmeline, true);
    Show(high ? btnGlowPurple : btnGlowBlue, true);
    // High starts with the same background and caption as Normal and swaps both after a further
    // 0.84 s, so until then only the glow and the timeline tell the two apart.
    if (Ads_Btn_background) Ads_Btn_background->sprite = Normal;
    if (Ads_Btn_textimage) {
      Ads_Btn_textimage->sprite = NICE_image;
      Ads_Btn_textimage->SetNativeSize();
      Show(Ads_Btn_textimage, true);
    }
    co_await Kivra::Seconds(0.66f);
    Show(Ads_Btn_background, true);
    if (high) {
      co_await Kivra::Seconds(0.84f);
      if (Ads_Btn_textimage) Ads_Btn_textimage->sprite = LUCKY_image;
      if (Ads_Btn_background) Ads_Btn_background->sprite = High;
    }
    AudioHelper::S().PlaySoundShoot("Rotation_nice");
  }
  co_await Kivra::Seconds(0.35f);
  if (_Tier == "High") AudioHelper::S().PlaySoundShoot("Rotation_lucky");
  RewardAdsBtnState = true;
}

void GamePassedLevel::GetAdsRewardBtn_Event() {
  EventHelper::LogEvent("Lv_WinReward_Tap");
  // A false result means that no advertisement was started, so the failure is shown here;
  // otherwise the outcome arrives in OnAdReward.
  if (!AdsHelper::S().ShowRewardADS_Check_Replace(
          7, false, Kivra::Callback<bool, std::string>(this, &GamePassedLevel::OnAdReward)))
    PanelHelper::ShowAdsFailed();
}

void GamePassedLevel::GetRandomAdsRewardBtn_Event() {
  // Tested before logging, so taps during the reel are not counted.
  if (!RewardAdsBtnState) return;
  EventHelper::LogEvent("Lv_WinReward_Tap", "num", Kivra::Value(_Tier));
  if (!AdsHelper::S().ShowRewardADS_Check_Replace(
          7, false, Kivra::Callback<bool, std::string>(this, &GamePassedLevel::OnAdReward)))
    PanelHelper::ShowAdsFailed();
}

void GamePassedLevel::OnAdReward(bool rewarded, std::string format) {
  (void)format;
  if (!rewarded) {
    PanelHelper::ShowAdsFailed();
    return;
  }
  // Both buttons share this callback, and the active one tells which offer was taken. It must be
  // read before the last line hides that button.
  const bool random = GetRandomAdsRewardBtn && GetRandomAdsRewardBtn->node()->activeSelf();
  const RewardInfo prize = random ? _reward : RewardInfo(RewardType::Coins, 0, 50);
  // The reward dialog grants; it opens a frame later.
  ZorvFramework::TweenHelper::Delay(1.0f / 60.0f, [prize] { UserData::ShowRewardPanel({prize}); });
  if (random) {
    EventParamMap p;
    p["num"] = Kivra::Value(_Tier);
    p["type"] = Kivra::Value(std::string(Kivra::EnumName(prize.type)));
    EventHelper::LogEvent("Lv_WinReward_Suc", std::move(p));
  } else {
    EventHelper::LogEvent("Lv_WinReward_Suc");
  }
  // Hiding the button that was used keeps the offer from being taken again.
  Show(random ? GetRandomAdsRewardBtn : GetAdsRewardBtn, false);
}

}  // namespace MainGame
