#pragma once
// The solve prop's animation: the taken tiles gather, play and vanish.
#include <vector>

#include "Engine/Async/Cancel.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "GameScripts/UIModule/Components/Game/GameCard.h"

namespace MainGame {

// TODO: the animation itself. Until it is written the tiles simply shrink
// away, so a solve still completes.
class SolveAnim : public Kivra::Component {
  KIVRA_COMPONENT(SolveAnim, Kivra::Component)
 public:
  // Set when the tiles sit on their anchors and the tray may be laid out.
  bool NeedUpdateState = false;
  // Set when the sequence has ended.
  bool AnimFinished = false;

  void PlayAnim(std::vector<Kivra::Ref<GameCard>> matchCards, std::vector<Kivra::Ref<GameCard>> cards, float scale,
                Kivra::Vec3 position, Kivra::CancelToken cancellation);

 private:
  Kivra::Task<> Run(std::vector<Kivra::Ref<GameCard>> tiles, Kivra::CancelToken cancellation);
};

}  // namespace MainGame
