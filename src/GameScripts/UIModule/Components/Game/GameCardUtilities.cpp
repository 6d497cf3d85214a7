/*
 * Builds the tweens that carry a tile to a point of the tray, either once for a real move or
 * endlessly for the tutorial. Start positions and control points are read when the sequence is
 * built, so a tile must already stand where its flight begins. The real flights may switch on the
 * tile's trail, depending on the flight effect group; the guide flights are wrapped by GuideLoop,
 * which hides, shows and rewinds the tile. Sequences carry the card's game token, and callbacks
 * hold references that they test before use, since a tile can go away while its tween is still
 * alive.
 */
#include "GameScripts/UIModule/Components/Game/GameCardUtilities.h"

#include <array>

#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/UIModule/Components/Game/GameCard.h"
#include "GameScripts/UIModule/UIPanels/Main/GamePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Tools/BezierHelper.h"

namespace MainGame {

namespace {

using ZorvFramework::BezierHelper;

int FlyEffectGroup() { return ABTestMgr::S().GetABTestGroup("TEST_FlyEffect"); }

void Trail(GameCard* card, bool on) {
  if (card && card->effect_trail) card->effect_trail->SetActive(on);
}

// A tween that moves the tile along the quadratic curve B, C, E.
Kivra::Tween CurveTween(GameCard* card, Kivra::Vec3 b, Kivra::Vec3 c, Kivra::Vec3 e, float time) {
  // B and E are the ends of the curve; C only pulls it sideways. The points are copied into the
  // callback, so moving the tile from elsewhere does not bend the path, and the next step
  // overwrites such a move.
  Kivra::Ref<Kivra::Node> tile(card->node());
  const std::array<Kivra::Vec3, 3> points{b, c, e};
  return Kivra::Tween::Float(0, 1, time,
                             [tile, points](float t) {
                               if (tile) tile->SetLocalPosition(BezierHelper::BesselCurve(points, t));
                             })
      .SetTarget(card->node())
      .SetEase(Kivra::Ease::InOutQuad);
}

// What both guide hands show, over and over: the tile flies along `move`,
// then a pause.
Kivra::Sequence GuideLoop(GameCard* card, GamePanel* panel, Kivra::Tween move) {
  Kivra::Ref<GameCard> self(card);
  Kivra::Ref<GamePanel> screen(panel);
  auto seq = Kivra::Sequence::Create();
  seq.AppendCallback([self, screen] {
    if (!self) return;
    // The tile is invisible while it jumps back to its start, so only the forward flight is seen.
    if (self->canvas) self->canvas->alpha = 0;
    self->StopAnim();
    if (screen) screen->UpdateTouchGuideHand();
  });
  seq.AppendInterval(0.15f);
  seq.AppendCallback([self] {
    if (self) self->PlayFlyAnim();
  });
  seq.Append(move);
  // A fade of zero length joined to the move: the tile appears at half opacity at the moment it
  // sets off.
  if (card->canvas) seq.Join(Kivra::Tween::Fade(card->canvas.Get(), 0.5f, 0));
  // With a move of 0.5 s one pass lasts 0.15 + 0.5 + 1.5 = 2.15 s. The loop has no end of its own,
  // so it must be stopped from outside.
  seq.AppendInterval(1.5f).SetLoops(-1, Kivra::LoopType::Restart).SetToken(card->gameToken());
  return seq;
}

}  // namespace

Kivra::Sequence GameCardUtilities::PlayFlyAnim(GameCard* card, Kivra::Vec2 endPos, float time) {
  Kivra::Node* tile = card->node();
  const Kivra::Vec3 p0 = tile->localPosition();
  const float dx = endPos.x - p0.x;
  const float dy = endPos.y - p0.y;
  // From (0, 0) to (200, -800) the control points are (100, -100) and (200, -480): little height
  // is lost at first, and the last stretch falls straight down because the second point already
  // has the target's x.
  const Kivra::Vec3 p1(p0.x + 0.5f * dx, p0.y + 0.125f * dy, p0.z);
  const Kivra::Vec3 p2(p0.x + dx, p0.y + dy * 3 / 5, p0.z);
  const Kivra::Vec3 p3(endPos.x, endPos.y, 0);
  const bool trail = FlyEffectGroup() == 2;
  Kivra::Ref<GameCard> self(card);
  auto seq = Kivra::Sequence::Create();
  for (const Kivra::Vec3& p : BezierHelper::Get3OrderPoints(p0, p1, p2, p3, 10)) {
    // Each leg gets a tenth of the time, which matches the 10 asked of Get3OrderPoints; change
    // both together or the flight no longer lasts `time`.
    auto leg = Kivra::Tween::LocalMove(tile, p, time / 10).SetEase(Kivra::Ease::Linear);
    if (trail) leg.OnStart([self] { Trail(self.Get(), true); });
    seq.Append(leg);
  }
  seq.AppendInterval(0.2f).SetEase(Kivra::Ease::OutQuad).SetToken(card->gameToken());
  // The trail goes off only after the 0.2 s rest, when the whole sequence completes.
  if (trail) seq.OnComplete([self] { Trail(self.Get(), false); });
  return seq;
}

Kivra::Sequence GameCardUtilities::SingleAnim(GameCard* card, Kivra::Vec2 endPos, float time, float mid,
                                              bool defaultdir, float pow) {
  const Kivra::Vec3 p0 = card->node()->localPosition();
  const Kivra::Vec3 b(p0.x, p0.y, 0);
  const Kivra::Vec3 c = BezierHelper::DefaultMidPos({p0.x, p0.y}, endPos, mid, defaultdir, pow);
  const Kivra::Vec3 e(endPos.x, endPos.y, 0);
  // The trail belongs to a different group here than in PlayFlyAnim, so a given group shows it on
  // one kind of flight at most.
  const bool trail = FlyEffectGroup() == 4;
  Kivra::Ref<GameCard> self(card);
  auto move = CurveTween(card, b, c, e, time);
  if (trail) move.OnStart([self] { Trail(self.Get(), true); });
  auto seq = Kivra::Sequence::Create();
  seq.Append(move).AppendInterval(0.2f).SetToken(card->gameToken());
  if (trail) seq.OnComplete([self] { Trail(self.Get(), false); });
  return seq;
}

Kivra::Sequence GameCardUtilities::PlayGuideAnim(GameCard* card, GamePanel* panel, Kivra::Vec2 endPos, float time) {
  Kivra::Node* tile = card->node();
  const Kivra::Vec3 from = tile->localPosition();
  // The start is passed explicitly, so each pass begins at the same place and not where the last
  // one left the tile.
  return GuideLoop(card, panel,
                   ZorvFramework::TweenHelper::DoLocalMoveFromTo(tile, from, Kivra::Vec3(endPos.x, endPos.y, 0), time));
}

// Follows the same curve as SingleAnim for equal arguments, but never touches the trail.
Kivra::Sequence GameCardUtilities::PlayNewGuideAnim(GameCard* card, GamePanel* panel, Kivra::Vec2 endPos, float time,
                                                    float mid, bool defaultdir, float pow) {
  const Kivra::Vec3 p0 = card->node()->localPosition();
  const Kivra::Vec3 b(p0.x, p0.y, 0);
  const Kivra::Vec3 c = BezierHelper::DefaultMidPos({p0.x, p0.y}, endPos, mid, defaultdir, pow);
  const Kivra::Vec3 e(endPos.x, endPos.y, 0);
  return GuideLoop(card, panel, CurveTween(card, b, c, e, time));
}

}  // namespace MainGame
