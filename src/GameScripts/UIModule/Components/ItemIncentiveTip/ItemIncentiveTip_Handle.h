#pragma once
// The idle item hint: a player beyond level 12 who stops tapping while the
// tray is nearly full is offered a free solve for a rewarded advertisement.
// The singleton times it for the rest of the run: Listen (no tap for a while)
// -> Show (at most 8 s) -> Wait (30 s) -> Listen.
#include <cstdint>

#include "Engine/Async/Task.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Graphics/Image.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

class GamePanel;

// The hint's view on the game screen.
class ItemIncentiveTip : public Kivra::Component {
  KIVRA_COMPONENT(ItemIncentiveTip, Kivra::Component, btn_Ad, img_progress)
 public:
  Kivra::Ref<MyButton> btn_Ad;
  Kivra::Ref<Kivra::UIImage> img_progress;

  void Init(GamePanel* gamePanel);
  void btn_Ad_Event();
  void StartAnim();
  void HideAnim();

 private:
  Kivra::Ref<GamePanel> _panel;
  Kivra::Sequence _show;
  bool _bound = false;
};

class ItemIncentiveTip_Handle : public ZorvFramework::TMonoSingleton<ItemIncentiveTip_Handle> {
  KIVRA_COMPONENT(ItemIncentiveTip_Handle, ZorvFramework::TMonoSingleton<ItemIncentiveTip_Handle>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/ItemIncentiveTip_Handle";
  enum class State : int32_t { Idle = 0, Wait = 1, Listen = 2, Show = 3 };

  static constexpr float MIN_TIME = 30;
  static inline float LISTEN_TIME = 5;
  static constexpr float LISTEN_TIME_B = 10;
  static constexpr float SHOW_TIME = 2;
  static constexpr float ANIM_TIME = 6;
  bool IsPassCheckCardCount = false;
  State currentstate = State::Idle;
  int currentTime = 0;

  void Initialize() {}
  bool IsUnLockLevel();
  void StartListen();
  void ResetListen() {
    currentstate = State::Wait;
    currentTime = 0;
  }
  void StopListen() { currentstate = State::Idle; }
  void UseItemIncentiveTip();
  void TriggerConditions();

  void Update() override;

 private:
  Kivra::Routine Ticker(uint32_t generation);
  static ItemIncentiveTip* OpenTip();
  void OnAdAnswer(bool rewarded, std::string format);
  uint32_t _generation = 0;
};

KIVRA_ENUM_NAMES(ItemIncentiveTip_Handle::State, Idle, Wait, Listen, Show)

}  // namespace MainGame
