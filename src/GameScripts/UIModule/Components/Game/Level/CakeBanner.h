#pragma once
// The cake event's opening banner, and one cake flying from a tapped cake tile
// to the cake header's counter.
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Async/Task.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

class CakeBanner : public Kivra::Component {
  KIVRA_COMPONENT(CakeBanner, Kivra::Component, canvas, skeleton)
 public:
  Kivra::Ref<Kivra::CanvasGroup> canvas;
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;

  // Returns once the banner has faded out: 2.3 s in all.
  Kivra::Task<> ShowCakeBanner();
  Kivra::Task<> CakeGuid();
};

class CakeAnim : public Kivra::Component {
  KIVRA_COMPONENT(CakeAnim, Kivra::Component, cake, anim)
 public:
  Kivra::Ref<Kivra::UIImage> cake;
  Kivra::Ref<Kivra::Node> anim;

  // Places the cake on the tile and flies it to `end`; the object then goes.
  void Init(float scale, Kivra::Vec3 pos, Kivra::Vec3 end);

 private:
  Kivra::Routine Fly(Kivra::Vec3 end);
  float _scale = 1;
};

}  // namespace MainGame
