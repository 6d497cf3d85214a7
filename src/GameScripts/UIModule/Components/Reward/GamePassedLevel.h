#pragma once
// The level-complete view of a won normal level. It shows the passed level,
// fills the bar towards the next level gift, opens the gift's box and grants
// it when this level is the gift's (a second time after an advertisement for
// the doubled claim), offers an ad reward on ordinary levels, and on "Next"
// flies the gift and moves on to the next level or the scene change.
//
// The pass clip drives it: it raises the view's alpha and then calls
// ShowProgress and CheckFristView.
#include <functional>
#include <optional>
#include <string>

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Async/Cancel.h"
#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Curve.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"
#include "GameScripts/UIModule/Components/Daily/DailyRushWidgets.h"
#include "GameScripts/UIModule/Components/Reward/RewardView.h"
#include "GameScripts/UIModule/Components/Widgets/CoinsView.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

class GamePassedLevel : public Kivra::Component {
  KIVRA_COMPONENT(GamePassedLevel, Kivra::Component, level, New_Level, Next_Old_Text, nextText, progressObj,
                  progressCanvas, progress, progressText, box, boxImg, reward, coinsView, New_NextBtn, nextCanvas,
                  nextButton, claim, claim2, settings, GetAdsRewardBtn, GetRandomAdsRewardBtn, AdsRewardSum,
                  Ads_Btn_background, btnGlowBlue, btnGlowPurple, Adstilmeline, AdstilmelinePurple, Ads_Btn_textimage,
                  AdsBtnEase, coins, undo, shuffle, solve, Normal, High, LUCKY_image, NICE_image, Difficulty, Expert,
                  Diffanimtion, anim, button, CakeHomeIconBtn, DailIconBtn_DailIconBtn, Banner, NewTop, TitleTextSum,
                  RightTop, BannerView, TurnTableActivity, img_turntable_bg, tex_turntable_time, btn_turntable,
                  DownContent, VictoryBasketProgress, TipsBtn, lintSum)
 public:
  Kivra::Ref<Kivra::Text> level, New_Level, Next_Old_Text, nextText;
  Kivra::Ref<Kivra::Node> progressObj;
  Kivra::Ref<Kivra::CanvasGroup> progressCanvas;
  Kivra::Ref<Kivra::UIImage> progress;
  Kivra::Ref<Kivra::Text> progressText;
  // The gift box (its timeline plays when it shows) and its closed picture.
  Kivra::Ref<Kivra::Node> box, boxImg;
  Kivra::Ref<RewardView> reward;
  Kivra::Ref<CoinsView> coinsView;
  Kivra::Ref<Kivra::Button> New_NextBtn;
  Kivra::Ref<Kivra::CanvasGroup> nextCanvas;
  Kivra::Ref<Kivra::Button> nextButton;
  Kivra::Ref<Kivra::Button> claim, claim2, settings, GetAdsRewardBtn, GetRandomAdsRewardBtn;
  Kivra::Ref<Kivra::Node> AdsRewardSum;
  Kivra::Ref<Kivra::UIImage> Ads_Btn_background;
  Kivra::Ref<Kivra::Node> btnGlowBlue, btnGlowPurple, Adstilmeline, AdstilmelinePurple;
  Kivra::Ref<Kivra::UIImage> Ads_Btn_textimage;
  // How the reel strip slows to its stop; none: a plain ease out.
  Kivra::Curve AdsBtnEase;
  Kivra::Sprite coins, undo, shuffle, solve, Normal, High, LUCKY_image, NICE_image;
  Kivra::Ref<Kivra::Node> Difficulty, Expert;
  // Behind the Next button: a soft glow, or flames for a hard level.
  Kivra::Ref<Kivra::SkeletonGraphic> Diffanimtion;
  // The pass clip and the Next button's pulse.
  Kivra::Ref<Kivra::Animator> anim, button;
  Kivra::Ref<CakeHomeIcon> CakeHomeIconBtn;
  Kivra::Ref<DailIconBtn> DailIconBtn_DailIconBtn;
  Kivra::Ref<Kivra::Node> Banner, NewTop;
  Kivra::Ref<Kivra::CanvasGroup> TitleTextSum;
  Kivra::Ref<Kivra::Node> RightTop, BannerView, TurnTableActivity, img_turntable_bg;
  Kivra::Ref<Kivra::Text> tex_turntable_time;
  Kivra::Ref<Kivra::Button> btn_turntable;
  Kivra::Ref<Kivra::Node> DownContent;
  Kivra::Ref<Kivra::UIImage> VictoryBasketProgress;
  Kivra::Ref<Kivra::Button> TipsBtn;
  Kivra::Ref<Kivra::Node> lintSum;

  // Invoked when the view closes.
  std::function<void()> OnClose;

  void ShowPassedLevel();
  // Entries of the pass clip.
  void ShowProgress();
  void CheckFristView();
  void ClosePanel();

  // The bar's fill for a progress of `done` out of `step` levels; 0 for an empty step.
  static float Fill(int done, int step);

  // Button handlers.
  void OnNextClick();
  void claimClick();
  void claim2Click();
  void GetAdsRewardBtn_Event();
  void GetRandomAdsRewardBtn_Event();

  const RewardInfo& info() const { return _info; }
  bool claiming() const { return _claiming; }
  const std::string& tier() const { return _Tier; }
  bool reelsStopped() const { return RewardAdsBtnState; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int Progress(const RewardInfo& info) const { return _level - info.level + info.step; }
  bool CakeHandle();
  void SetCaptions();
  Kivra::Routine ShowPassedLevelAsync();
  Kivra::Routine InitReward();
  Kivra::Routine ProgressAnim();
  Kivra::Task<> PlayBoxAnim();
  Kivra::Task<> ShowNextBtn(bool delayed, Kivra::CancelToken token);
  Kivra::Task<> DelayNextClick(bool doubled);
  Kivra::Task<> FlyReward();
  Kivra::Task<> NextClick();
  Kivra::Routine FillTimeCoroutine();
  Kivra::Routine ShowAdReward(Kivra::Ref<Kivra::Button> btn, bool random);
  void AddReward();
  void OnDoubledAd(bool rewarded, std::string format);
  void OnAdReward(bool rewarded, std::string format);
  void CheckDailyRushPanel();
  void CheckShowView();
  void CheckBtnPos_VictoryBasket();
  void NewViewCheck();
  void HandleEvent(int id, const ZorvFramework::EventParams& args);
  void CakeSuccessClickNextEvnet(int id, const ZorvFramework::EventParams& args);
  void TurnTableCoolDownEvent(int id, const ZorvFramework::EventParams& args);
  Kivra::CancelToken Token();
  static void Move(Kivra::Node* node, float dx, float dy);
  static void Place(Kivra::Node* node, float x, float y);

  int _level = 0;
  int _nextLevel = 0;
  RewardInfo _info;
  bool _toNextScene = false;
  bool _clickedNext = false;
  bool DoubleClickState = false;
  bool ShowCakeViewState = true;
  bool CakeFristOpen = false;
  std::string _Tier;
  RewardInfo _reward;
  bool RewardAdsBtnState = false;
  bool ShowDailyRushPanelState = false;
  bool isTurntableCoolDown = false;
  bool _BtnPos_VictoryBasket = false;
  // Once per view: the gift, the layout shifts and the listeners.
  bool _granted = false;
  bool _shifted = false;
  bool _bound = false;
  // A claim sequence has started, or an advertisement for one is under way.
  bool _claiming = false;
  bool _adPending = false;
  std::optional<Kivra::CancelSource> _cancellation;
};

}  // namespace MainGame
