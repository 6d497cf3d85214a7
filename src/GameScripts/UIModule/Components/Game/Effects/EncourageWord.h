#pragma once
// Praise for quick successive triples: from the third triple within the combo
// window, a word ("good" to "unbelievable") and, in the combo test, a voice.
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Scene/Component.h"

namespace MainGame {

class EncourageWord : public Kivra::Component {
  KIVRA_COMPONENT(EncourageWord, Kivra::Component, EncourageTimeout, skeleton)
 public:
  float EncourageTimeout = 4;
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;

  // Once per triple removed by a tap; a solve does not count.
  void HandleEncourageWord();
  // The next triple starts a new combo.
  void Reset() { _lastCallTime = -999; }
  int CallCount() const { return _callCount; }
  static const char* WordFor(int value);

 private:
  Kivra::Routine Show(int value);

  float _lastCallTime = -999;
  int _callCount = 1;
};

}  // namespace MainGame
