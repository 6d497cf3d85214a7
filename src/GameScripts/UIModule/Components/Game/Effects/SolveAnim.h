#pragma once
// The solve prop's animation: stars fly from the Solve button to the picked
// tiles, the three tiles of the triple gather on three anchors that follow
// the effect's cubes, and fade. The board waits on its two flags.
#include <vector>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Async/Cancel.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Ease.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "GameScripts/UIModule/Components/Game/GameCard.h"

namespace MainGame {

class SolveAnim : public Kivra::Component {
  KIVRA_COMPONENT(SolveAnim, Kivra::Component, canvas, skeleton, items, star, anim, cube1, cube2, cube3, normal, wood,
                  ease)
 public:
  Kivra::Ref<Kivra::CanvasGroup> canvas;
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;
  std::vector<Kivra::Ref<Kivra::Node>> items;
  Kivra::Ref<Kivra::Node> star;
  Kivra::Ref<Kivra::Node> anim;
  Kivra::Ref<Kivra::BoneFollower> cube1, cube2, cube3;
  Kivra::Own<Kivra::SkeletonData> normal, wood;
  Kivra::Ease ease = Kivra::Ease::InQuart;

  // Set when the tiles sit on their anchors and the tray may be laid out.
  bool NeedUpdateState = false;
  // Set when the sequence has ended; stays false when it was cancelled.
  bool AnimFinished = false;

  // `cards`: the board tiles the solve picked; `matchCards`: tray tiles of that icon.
  void PlayAnim(std::vector<Kivra::Ref<GameCard>> matchCards, std::vector<Kivra::Ref<GameCard>> cards, float scale,
                Kivra::Vec3 position, Kivra::CancelToken cancellation);

  void Start() override;

 private:
  Kivra::Task<> Run(std::vector<Kivra::Ref<GameCard>> matchCards, std::vector<Kivra::Ref<GameCard>> cards, float scale,
                    Kivra::Vec3 position, Kivra::CancelToken cancellation);
  // Without its scene parts the tiles simply shrink away, so a solve still completes.
  Kivra::Task<> Shrink(std::vector<Kivra::Ref<GameCard>> tiles, Kivra::CancelToken cancellation);
  void PoseAtStart();
};

}  // namespace MainGame
