#include "GameScripts/UIModule/Components/Game/Effects/SolveAnim.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(SolveAnim)

void SolveAnim::PlayAnim(std::vector<Kivra::Ref<GameCard>> matchCards, std::vector<Kivra::Ref<GameCard>> cards,
                         float scale, Kivra::Vec3 position, Kivra::CancelToken cancellation) {
  (void)scale, (void)position;
  NeedUpdateState = false;
  AnimFinished = false;
  cards.insert(cards.end(), matchCards.begin(), matchCards.end());
  Run(std::move(cards), std::move(cancellation));
}

Kivra::Task<> SolveAnim::Run(std::vector<Kivra::Ref<GameCard>> tiles, Kivra::CancelToken cancellation) {
  co_await Kivra::NextFrame();
  if (cancellation.IsCancelled()) co_return;
  NeedUpdateState = true;
  for (auto& tile : tiles)
    if (tile) tile->UpdateContentScale(0, 0.25f);
  co_await Kivra::Seconds(0.3f);
  if (cancellation.IsCancelled()) co_return;
  for (auto& tile : tiles)
    if (tile) tile->UpdateContentScale(0);
  AnimFinished = true;
}

}  // namespace MainGame
