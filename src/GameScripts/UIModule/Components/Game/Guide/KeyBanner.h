#pragma once
// The banner that announces the key tiles of a level box. Its sequence is a
// task, not a routine: hiding the overlay must not cut it short, or the board
// would wait in Guide for an end that never comes.
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class KeyBanner : public Kivra::Component {
  KIVRA_COMPONENT(KeyBanner, Kivra::Component, skeleton, text)
 public:
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;
  Kivra::Ref<ZorvFramework::MyMeshText> text;

  // 2.8 s alone, 2.0 s after the cake banner; ends with KeyTileGuideEnd.
  Kivra::Task<> ShowKeyBanner(bool cake);
};

}  // namespace MainGame
