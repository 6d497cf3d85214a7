#pragma once
// A two-image flourish: the images part from the centre, cross over, and
// where they turned a ring of small copies bursts out and fades.
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

class LevelUpAnim : public Kivra::Component {
  KIVRA_COMPONENT(LevelUpAnim, Kivra::Component, left, right, leftCanvasGroup, rightCanvasGroup)
 public:
  static constexpr float kSide = 180;   // where each image turns
  static constexpr float kDotRun = 70;  // how far a dot flies
  static constexpr float kDotSize = 18;
  static constexpr int kDotsPerSide = 8;

  Kivra::Ref<Kivra::UIImage> left, right;
  Kivra::Ref<Kivra::CanvasGroup> leftCanvasGroup, rightCanvasGroup;

  void Start() override;
  void PlayAnim();

  const std::vector<Kivra::Ref<Kivra::Node>>& dots() const { return _dots; }

 private:
  Kivra::Routine PlayLevelUpAnim(int run);
  void ClearDots();
  void MakeDots(Kivra::UIImage* image, float x);
  std::vector<Kivra::Ref<Kivra::Node>> _dots;
  int _run = 0;  // a new play ends the waits of the last
};

}  // namespace MainGame
