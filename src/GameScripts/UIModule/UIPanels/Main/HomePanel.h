#pragma once
// The home screen: the play button with the current level, the daily entry,
// settings, the coin counter (the shop), the slot machine with its cool-down
// clock, the avatar, the login award, the daily rush and the cake icon. Its
// opening runs the home checks, which may queue the ranking, come-back and
// login-award dialogs.
//
// The entrance clip calls ShowButtons, then OnEnterAnimFinished.
#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Async/Task.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/UIModule/Components/Home/HomeWidgets.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UITransitionEffect.h"

namespace MainGame {

class CakeHomeIcon;
class CoinsView;
class DailIconBtn;
class PictureItem;

class HomePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(HomePanel, ZorvFramework::AbstractPanel, anim, HomeUIABTest_)
  ZORV_UI_INFO(HomePanel)
 public:
  // The entrance animation, enabled on every opening.
  Kivra::Ref<Kivra::Animator> anim;
  Kivra::Ref<HomeUIABTest> HomeUIABTest_;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;

  void CheckDailyAwardIconShow();
  // Entries of the entrance clip.
  void ShowButtons();
  void OnEnterAnimFinished();

  Kivra::Task<> OnPlayClick();
  Kivra::Task<> OnDailyClick();
  void OnComingClick();
  void OnSettingsClick();
  void OnCoinsViewClick();
  void TurnTableActivityClick();

  bool entered() const { return _entered; }
  // Where the daily entry stands above the play button: higher under a difficulty mark.
  static float DailyOffset(int userState) { return userState < 0 ? 225.0f : 309.0f; }

  Kivra::Ref<Kivra::Button> Settings;
  Kivra::Ref<CoinsView> Coins;
  Kivra::Ref<HomeLogo> Logo;
  Kivra::Ref<Kivra::Button> Daily;
  Kivra::Ref<Kivra::Text> Today;
  Kivra::Ref<Kivra::Node> DailyDot;
  Kivra::Ref<Kivra::Button> Play;
  Kivra::Ref<Kivra::Node> Difficulty, Expert;
  Kivra::Ref<Kivra::UIImage> Mask_Image;
  Kivra::Ref<ZorvFramework::UITransitionEffect> Mask_Transition;
  Kivra::Ref<Kivra::Text> PlayText;
  Kivra::Ref<Kivra::Button> Coming;
  Kivra::Ref<Kivra::Node> TurnTableActivity;
  Kivra::Ref<Kivra::Button> btn_turntable;
  Kivra::Ref<Kivra::Node> img_turntable_bg;
  Kivra::Ref<Kivra::Text> tex_turntable_time;
  Kivra::Ref<DailyawardBtn> DailyawardBtn_DailyawardBtn;
  Kivra::Ref<DailIconBtn> DailIconBtn_DailIconBtn;
  Kivra::Ref<CakeHomeIcon> CakeHomeIconBtn_CakeHomeIcon;
  Kivra::Ref<PictureItem> PictureItem_PictureItem;
  Kivra::Ref<Kivra::Button> PictureItem_MyButton;

 private:
  void InitView();
  void SetPlayText();
  void ProfilePictureTest();
  void InitViewPosition();
  void InitDailyState();
  void InitEvents();
  Kivra::Routine TurnTableCoolDown();
  Kivra::Routine RevealPlay();
  void HandleEvent(int id, const ZorvFramework::EventParams& args);
  void CakeSuccessClickNextEvent(int id, const ZorvFramework::EventParams& args);
  void TurnTableCoolDownEvent(int id, const ZorvFramework::EventParams& args);

  bool _entered = false;
  bool isTurntableCoolDown = false;
};

}  // namespace MainGame
