#pragma once
// The toast of the effect panel: a short text that fades in, stands for its
// time and fades out. A new message replaces the shown one and restarts the clock.
#include <cstdint>
#include <functional>
#include <string>

#include "Engine/Scene/Component.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Text.h"

namespace MainGame {

class GameToast : public Kivra::Component {
  KIVRA_COMPONENT(GameToast, Kivra::Component, cavs, canvas, message)
 public:
  static constexpr float MinHeight = 164;
  Kivra::Ref<Kivra::Canvas> cavs;
  Kivra::Ref<Kivra::CanvasGroup> canvas;
  Kivra::Ref<Kivra::Text> message;
  // After a timed hide; nothing in the game sets it.
  std::function<void()> OnToastHide;

  // `time` in seconds.
  void ShowMessage(const std::string& msg, float time);
  void HideMessage();

  void Start() override;
  void Update() override;

 private:
  Kivra::Routine DeactivateLater();

  int64_t _time = 0;
  bool _handler = false;
  bool _enter = false;
  bool _hide = false;
  int _maxTime = 2500;
};

}  // namespace MainGame
