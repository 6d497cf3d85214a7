#pragma once
// Tween recipes that carry one tile along a curve to a point of the tray, and
// the endless demonstration loops of the tap tutorial. Positions are local to
// the tile's parent.
#include "Engine/Core/Math.h"
#include "Engine/Tween/Tween.h"

namespace MainGame {

class GameCard;
class GamePanel;

class GameCardUtilities {
 public:
  // Ten linear legs along a cubic curve that leaves sideways and drops onto
  // the slot, eased OutQuad as a whole, then 0.2 s of rest.
  static Kivra::Sequence PlayFlyAnim(GameCard* card, Kivra::Vec2 endPos, float time);
  // One quadratic curve through the side point, InOutQuad, then 0.2 s.
  static Kivra::Sequence SingleAnim(GameCard* card, Kivra::Vec2 endPos, float time, float mid, bool defaultdir,
                                    float pow);
  static Kivra::Sequence PlayGuideAnim(GameCard* card, GamePanel* panel, Kivra::Vec2 endPos, float time);
  static Kivra::Sequence PlayNewGuideAnim(GameCard* card, GamePanel* panel, Kivra::Vec2 endPos, float time, float mid,
                                          bool defaultdir, float pow);
};

}  // namespace MainGame
