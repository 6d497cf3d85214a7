#pragma once
// The idle prop hint: after 10 s without a touch during play above level 7,
// one prop button pulses every 1.5 s until the next touch.
#include <string>

#include "Engine/Core/Delegate.h"
#include "Engine/Scene/Component.h"

namespace MainGame {

class GamePanel;

class PropTips : public Kivra::Component {
  KIVRA_COMPONENT(PropTips, Kivra::Component, timeout)
 public:
  static constexpr const char* Prop_Event_have = "have";
  static constexpr const char* Prop_Event_coin = "coin";
  static constexpr const char* Prop_Event_reward = "reward";
  static constexpr const char* Prop_Event_free = "free";
  static constexpr int Shuffle = 1;
  static constexpr int Solve = 2;

  float timeout = 10;
  // 1 pulses Shuffle, 2 Solve.
  Kivra::Event<int> OnTipsProp;

  void Init(GamePanel* panel);
  void StartLooperTips();
  void UpdatePropOpened(int level);
  void UpdatePropCounts();
  void ResetTimer();

  // The hint and its payment state for the current counts, coins and level;
  // 0 when none applies. Public for tests.
  std::pair<int, std::string> ChooseHint() const;
  bool WaitingForClick() const { return _isWaitingForClick; }
  bool Pulsing() const { return PlayTipsAniState && _repeating; }

  void Update() override;

 private:
  Kivra::Routine Looper();
  Kivra::Routine Repeat(int prop);
  void CheckInactivity();
  void OnInactivityDetected();

  float _lastClickTime = 0;
  bool _isWaitingForClick = false;
  bool _startCheckPropsOpen = true;
  bool PlayTipsAniState = true;
  bool _repeating = false;
  int _repeatSerial = 0;
  int _hintSerial = 0;
  Kivra::Ref<GamePanel> _panel;
  int _level = 0;
  int _undo = 0, _shuffle = 0, _solve = 0;
};

}  // namespace MainGame
