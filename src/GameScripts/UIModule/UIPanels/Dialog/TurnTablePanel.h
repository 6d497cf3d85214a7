#pragma once
// The slot-machine dialog of the turntable: three reels, a free spin or a
// spin for coins, the state of the free spins and the reward of each result.
// A spin's prize is granted in the frame it is drawn; the reels, the reward
// window and the celebration only show it.
#include <vector>

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Async/Task.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Tween/Ease.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Effects/UITransitionEffect.h"

namespace MainGame {

struct TurnTableActivity_Data;

class TurnTablePanel : public BaseDialogPanel {
  KIVRA_COMPONENT(TurnTablePanel, BaseDialogPanel, sprites, scrolltime, ease, samplecount, blendstrenght, strenght)
  ZORV_UI_INFO(TurnTablePanel)
 public:
  // Symbol pictures by a row's `icon`; 1 is also the coin, 4 one spin, 5 three spins.
  std::vector<Kivra::Sprite> sprites;
  float scrolltime = 2.5f;
  Kivra::Ease ease = Kivra::Ease::Linear;
  int samplecount = 6;
  float blendstrenght = 0.5f;
  float strenght = 0.5f;

  int result = 1;
  int lastresult = 0;
  bool isEmpty = false, isLastEmpty = false;
  bool IsAniming = false;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;
  void Update() override;

  // Redraws the spin button from the current state.
  void UpdateView();
  // The refill animation after an advertisement refilled the spins.
  void AdAnimCallBack();
  // Plays one spin of a drawn result; its prize was granted with the draw.
  Kivra::Routine SlotView(int result);
  // The debug shortcut: the jackpot's show and grant, in debug builds only.
  void OnDebugJackpot();
  // Hides both effect templates.
  void HideTimeLineEffect();
  // Settles the title into its sparkle loop once "change" has played; registered by nothing.
  void OnTileSpinComplete(Kivra::TrackEntry* entry);
  // The shimmer of the glass over the reels, in rates a second (0 settles it).
  float maskSpeed() const { return Imagemask ? Imagemask->autoPlaySpeed : 0; }

  void btn_spinClick();
  void btn_addClick();

 private:
  Kivra::Routine InitView();
  void InitEvents();
  void InitSlotView();
  Kivra::Routine SlotAnim(int result);
  Kivra::Routine ShowReward(const TurnTableActivity_Data* row);
  Kivra::Routine ShowTimeLineEffect(int result);
  Kivra::Routine CountDown();
  Kivra::Routine ShowBox(const char* name, int spriteIndex, std::string label);
  void SetMaskSpeed(float speed);

  void btn_infoClick();
  void btn_info_continueClick();
  void btn_prizeClick();
  void reward_viewClick();
  void btn_anim_continueClick();
  void btn_close_Click();
  void OnAdLoaded(int32_t type);

  Kivra::Ref<Kivra::Button> btn_prize, btn_close, btn_info, btn_add, btn_spin;
  Kivra::Ref<Kivra::Node> fill, video, time, noad;
  Kivra::Ref<Kivra::Text> tex_freecount, tex_spin_time;
  Kivra::Ref<Kivra::Node> rewardwindow;
  Kivra::Ref<Kivra::Node> spin_1_anim, spin_2_anim, spin_3_anim;
  Kivra::Ref<Kivra::Button> reward_view, child_info;
  Kivra::Ref<Kivra::Node> animView;
  Kivra::Ref<Kivra::Button> btn_anim_continue;
  Kivra::Ref<Kivra::Node> slotviewitem;
  Kivra::Ref<Kivra::SkeletonGraphic> anim_SlotMachineGlow;
  Kivra::Ref<Kivra::Node> anim_SlotMachineTitle;
  // The skeletal animations of the spin and add buttons and the title's sparkles.
  Kivra::Ref<Kivra::SkeletonGraphic> spinAnim, addAnim, titleAnim;
  Kivra::Ref<Kivra::Node> effects;
  Kivra::Ref<ZorvFramework::UITransitionEffect> Imagemask;

  uint32_t _countdown = 0;
  bool _countdownRunning = false;
};

}  // namespace MainGame
