#pragma once
// Two adjusters of the screen's edges: SafeArea keeps a rectangle below the
// notch, SafeBackground scales a 1080 x 1920 background to cover any screen.
#include "Engine/Scene/Component.h"

namespace MainGame {

class SafeArea : public Kivra::Component {
  KIVRA_COMPONENT(SafeArea, Kivra::Component, m_SafeAreaTopOffset, m_SafeAreaBottomOffset)
 public:
  float m_SafeAreaTopOffset = 0;
  float m_SafeAreaBottomOffset = 0;
  void Awake() override;
};

class SafeBackground : public Kivra::Component {
  KIVRA_COMPONENT(SafeBackground, Kivra::Component)
 public:
  void Start() override;
};

// Turns its node about z at `speed` degrees a second: spinners.
class UIRotate : public Kivra::Component {
  KIVRA_COMPONENT(UIRotate, Kivra::Component, speed)
 public:
  float speed = 0;
  void Update() override;
};

// Fits a text's width to its content, up to maxWidth, each time it is enabled.
class AutoTextFont : public Kivra::Component {
  KIVRA_COMPONENT(AutoTextFont, Kivra::Component, maxWidth)
 public:
  float maxWidth = 0;
  void OnEnable() override;

 private:
  Kivra::Routine Fit();
};

}  // namespace MainGame
