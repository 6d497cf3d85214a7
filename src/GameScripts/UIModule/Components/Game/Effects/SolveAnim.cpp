/*
 * Plays the solve effect as one timed sequence over tiles from the board and the tray. Start
 * prepares the skeleton for the player's art; PlayAnim clears both flags and runs either the full
 * sequence or a plain shrink. NeedUpdateState goes up part way and AnimFinished at the very end.
 * After each wait the token is checked, and a cancelled run returns without setting any further
 * flag.
 */
#include "GameScripts/UIModule/Components/Game/Effects/SolveAnim.h"

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/ABTest/ABTestMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(SolveAnim)

namespace {
using Tiles = std::vector<Kivra::Ref<GameCard>>;

// A wait the game's cancellation ends; false when it did.
struct Waits {
  Kivra::CancelToken token;
  bool Cancelled() const { return token.IsCancelled(); }
};
}  // namespace

void SolveAnim::Start() {
  if (canvas) canvas->alpha = 0;
  if (!skeleton) return;
  if (ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 3) {
    if (wood) {
      // The asset is set first, then Initialize, then the skin, and the listener last, so skin and
      // listener apply to the skeleton built from the final asset.
      skeleton->skeletonData = wood;
      skeleton->Initialize();
    }
    skeleton->SetSkin("WOOD");
    const char* bones[] = {"cube1", "cube2", "cube3"};
    Kivra::Ref<Kivra::BoneFollower>* followers[] = {&cube1, &cube2, &cube3};
    // The followers are pointed at the wood skeleton's bones by name; one that isn't bound is
    // skipped.
    for (int i = 0; i < 3; ++i)
      if (*followers[i]) {
        (*followers[i])->skeletonGraphic = skeleton;
        (*followers[i])->boneName = bones[i];
      }
  } else {
    if (normal) {
      skeleton->skeletonData = normal;
      skeleton->Initialize();
    }
    // Groups 2 and up of this experiment get the cold skin, the others the warm one.
    skeleton->SetSkin(ABTestMgr::S().GetABTestGroup(ABTestMgr::TestTileBg) >= 2 ? "COLD" : "WARM");
  }
  if (skeleton->state())
    skeleton->state()->complete.Add(this, [this](Kivra::TrackEntry*) {
      if (canvas) canvas->alpha = 0;
    });
}

void SolveAnim::PoseAtStart() {
  if (skeleton) skeleton->PoseAt("shuffle", 0);
}

void SolveAnim::PlayAnim(Tiles matchCards, Tiles cards, float scale, Kivra::Vec3 position,
                         Kivra::CancelToken cancellation) {
  NeedUpdateState = false;
  AnimFinished = false;
  // The gathering needs three anchors and the `anim` node. Without them, board and tray tiles are
  // joined in one list and shrink together.
  if (items.size() < 3 || !anim) {
    cards.insert(cards.end(), matchCards.begin(), matchCards.end());
    Shrink(std::move(cards), std::move(cancellation));
    return;
  }
  Run(std::move(matchCards), std::move(cards), scale, position, std::move(cancellation));
}

Kivra::Task<> SolveAnim::Shrink(Tiles tiles, Kivra::CancelToken cancellation) {
  // The flags stay false until the next frame, so a caller that waits on them sees the same order
  // as in the full sequence.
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

// With three board tiles and a star the whole run takes about 2.2 s: 0.3 for sending the stars,
// 0.3 for the flight, three steps of 0.25, 0.7 for the effect and 0.15 for the fade. A change to a
// tween's length needs the wait after it changed too.
Kivra::Task<> SolveAnim::Run(Tiles matchCards, Tiles cards, float scale, Kivra::Vec3 position,
                             Kivra::CancelToken cancellation) {
  // The cubes stand at their start before anything gathers on them.
  PoseAtStart();
  co_await Kivra::NextFrame();
  const Waits w{cancellation};
  std::vector<Kivra::Ref<Kivra::Node>> stars;
  for (auto& tile : cards) {
    // A missing tile or star also skips its 0.1 s wait, so fewer stars make a shorter run.
    if (!tile || !star) continue;
    Kivra::Own<Kivra::Node> s = Kivra::Clone(star.Get(), anim.Get());
    s->SetActive(true);
    s->SetLocalScale(Kivra::Vec3(1));
    s->SetPosition(position);
    Kivra::Tween::Move(s.Get(), tile->node()->position(), 0.3f).SetEase(ease).SetToken(cancellation);
    stars.emplace_back(s.Get());
    co_await Kivra::Seconds(0.1f);
    if (w.Cancelled()) co_return;
  }
  // The last star left 0.1 s ago and flies for 0.3 s, so all have landed before they are
  // destroyed.
  co_await Kivra::Seconds(0.3f);
  if (w.Cancelled()) co_return;

  for (auto& s : stars)
    if (s) s->Destroy();
  for (auto& tile : cards)
    if (tile) {
      tile->StopAnim();
      tile->PlaySkipAnim();
    }
  for (auto& tile : matchCards)
    if (tile) tile->PlayReplaceAnim();
  co_await Kivra::Seconds(0.25f);
  if (w.Cancelled()) co_return;

  for (auto& tile : cards)
    if (tile) {
      // The tiles leave their groups and go under `anim`, to be moved to the anchors below.
      tile->UpdateGrouped();
      tile->node()->SetParent(anim.Get(), true);
    }
  co_await Kivra::Seconds(0.25f);
  if (w.Cancelled()) co_return;

  // Board tiles take the first anchors and tray tiles the rest: two picked tiles and one from the
  // tray use 0 and 1, then 2. Tiles beyond the number of anchors are not moved, but still fade at
  // the end.
  Tiles gathered = cards;
  gathered.insert(gathered.end(), matchCards.begin(), matchCards.end());
  for (size_t k = 0; k < gathered.size() && k < items.size(); ++k) {
    const auto& tile = gathered[k];
    if (!tile || !items[k]) continue;
    tile->node()->SetParent(items[k].Get(), true);
    // The target is local zero of the new parent, so the tile ends on its anchor and follows it
    // from then on.
    Kivra::Tween::LocalMove(tile->node(), Kivra::Vec3(0), 0.25f).SetEase(ease).SetToken(cancellation);
    Kivra::Tween::Scale(tile->node(), 0.75f, 0.25f).SetToken(cancellation);
    tile->UpdateContentScale(scale, 0.25f);
  }
  co_await Kivra::Seconds(0.25f);
  if (w.Cancelled()) co_return;

  // The tray may close up from here, about 1.35 s in with three stars, while the effect still
  // plays.
  NeedUpdateState = true;
  if (canvas) canvas->alpha = 1;
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, "shuffle", false);
  co_await Kivra::Seconds(0.7f);
  if (w.Cancelled()) co_return;

  for (auto& tile : gathered)
    if (tile && tile->canvas) Kivra::Tween::Fade(tile->canvas.Get(), 0.0f, 0.15f).SetToken(cancellation);
  co_await Kivra::Seconds(0.15f);
  if (w.Cancelled()) co_return;
  for (auto& tile : gathered)
    if (tile) tile->UpdateContentScale(0, 0);
  AnimFinished = true;
}

}  // namespace MainGame
