/*
 * Picks the look of a tile's frame and of the tray from experiment groups, and plays the skeletal
 * overlay that lifts, drops or changes a tile's face. GameCardStyle::Init builds the skeleton,
 * hooks its track callbacks and then fires OnInit; GameCardTouchAnim subscribes to the style's
 * events in Awake, so with a style set it hears the skeleton only through it. Overlay animations
 * start in Show, and AnimComplete then loops, holds or hides them. GameCardHolder stands apart and
 * does its work once, in Start.
 */
#include "GameScripts/UIModule/Components/Game/GameCardParts.h"

#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameCardStyle)
KIVRA_REGISTER_COMPONENT(GameCardTouchAnim)
KIVRA_REGISTER_COMPONENT(GameCardHolder)

// ---- frame skin ----

std::string GameCardStyle::SkinName() {
  // The wood test outranks the background test: wood group 3 with background group 4 gives
  // "block_wood", while wood group 0 with background group 4 gives "block4".
  auto& ab = ABTestMgr::S();
  const int wood = ab.GetABTestGroup("TEST_Wood_826");
  if (wood == 3) return "block_wood";
  if (wood == 7) return "block_Blue";
  switch (ab.GetABTestGroup("TEST_Tilebg")) {
    case 2:
      return "block3";
    case 3:
      return "block1";
    case 4:
      return "block4";
    case 5:
      return "block2";
    default:
      return "block";
  }
}

void GameCardStyle::Init() {
  _skin = SkinName();
  const Kivra::Sprite* sprite = &normal;
  const bool woodLook = _skin == "block_wood" || _skin == "block_Blue";
  // Skin and art numbers do not run in parallel: "block3" takes ice1, "block1" ice2, "block4" ice3
  // and "block2" ice4. Plain "block" keeps the normal sprite chosen above.
  if (_skin == "block_wood")
    sprite = &wood;
  else if (_skin == "block_Blue")
    sprite = &newBlock;
  else if (_skin == "block3")
    sprite = &ice1;
  else if (_skin == "block1")
    sprite = &ice2;
  else if (_skin == "block4")
    sprite = &ice3;
  else if (_skin == "block2")
    sprite = &ice4;
  // A look without a texture leaves the frame's present image in place instead of blanking it.
  if (background && sprite->texture) background->sprite = *sprite;
  if (skeleton) {
    Kivra::Own<Kivra::SkeletonData>& asset = woodLook ? woodAsset : normalAsset;
    // The data must be in place before Initialize builds from it, and the skin can only be set on
    // the built skeleton. The setup pose comes last, so that the slots show the attachments of the
    // new skin.
    if (asset) skeleton->skeletonData = asset;
    // A new build drops the listeners of the old tracks; they are hooked again below.
    skeleton->Initialize();
    skeleton->SetSkin(_skin);
    skeleton->SetToSetupPose();
  }
  InitSucceed();
}

// Fires OnInit last, and also when there is no skeleton, so a listener finds the skin and the
// skeleton already in their final state for this Init.
void GameCardStyle::InitSucceed() {
  if (skeleton && skeleton->state()) {
    Kivra::AnimationState* state = skeleton->state();
    state->complete.Add(this, [this](Kivra::TrackEntry* entry) { SkeletonAnimComplete(entry); });
    state->event.Add(this,
                     [this](Kivra::TrackEntry* entry, const Kivra::SkeletonEvent& e) { SkeletonEvent(entry, e); });
  }
  OnInit();
}

void GameCardStyle::SkeletonAnimComplete(Kivra::TrackEntry* entry) { OnSkeletonAnimComplete(entry); }

void GameCardStyle::SkeletonEvent(Kivra::TrackEntry* entry, const Kivra::SkeletonEvent& e) {
  OnSkeletonEvent(entry, e);
}

// ---- overlay ----

void GameCardTouchAnim::Awake() {
  // Only fills a gap: data that the style's Init has already assigned stays.
  if (skeleton && skeletonAsset && !skeleton->skeletonData) skeleton->skeletonData = skeletonAsset;
  if (style) {
    style->OnInit.Add(this, [this] {
      // Init may have swapped the skeleton data, so the fade length is read again and the follower
      // is pointed at the rebuilt skeleton's bone.
      InitTime();
      if (follower && skeleton) {
        follower->skeletonGraphic = skeleton;
        follower->boneName = "img";
      }
    });
    style->OnSkeletonAnimComplete.Add(this, [this](Kivra::TrackEntry* entry) { AnimComplete(entry); });
    style->OnSkeletonEvent.Add(
        this, [this](Kivra::TrackEntry* entry, const Kivra::SkeletonEvent& e) { AnimEvent(entry, e); });
  }
  InitTime();
  node()->SetActive(false);
}

// Show makes the same call, so the canvas exists whichever of the two runs first; the second call
// returns at once.
void GameCardTouchAnim::Start() { EnsureCanvas(); }

// Its own canvas draws it over the neighbouring tiles; its order follows the
// canvas it sits in, not the panel's renumbering.
void GameCardTouchAnim::EnsureCanvas() {
  if (_canvas) return;
  _canvas = node()->GetComponent<Kivra::Canvas>();
  if (!_canvas) _canvas = node()->AddComponent<Kivra::Canvas>();
  auto* fix = node()->GetComponent<ZorvFramework::FixCanvas>();
  if (!fix) fix = node()->AddComponent<ZorvFramework::FixCanvas>();
  fix->skip = true;
  _canvas->overrideSorting = true;
}

// The fade of the face in "change": from its event "alpha1A" to "alpha0".
void GameCardTouchAnim::InitTime() {
  // Every early return, and a pair of events in the wrong order, keeps the present _time, 0.3 s
  // unless something has set it. With "alpha1A" at 0.5 s and "alpha0" at 0.75 s the fade takes
  // 0.25 s.
  if (!skeleton || !skeleton->skeletonData) return;
  const Kivra::SkeletonAnimation* change = skeleton->skeletonData->FindAnimation("change");
  if (!change) return;
  const std::optional<float> from = change->EventTime("alpha1A");
  const std::optional<float> to = change->EventTime("alpha0");
  if (from && to && *to > *from) _time = *to - *from;
}

// Without a style the overlay hears its own skeleton, hooked again after each rebuild.
void GameCardTouchAnim::Listen() {
  // Comparing the state pointer stops a second Show on the same skeleton from hooking the
  // callbacks twice. With a style the callbacks already come through its events, so hooking here
  // would run them twice.
  if (style || !skeleton || !skeleton->state() || _listening == skeleton->state()) return;
  Kivra::AnimationState* state = skeleton->state();
  _listening = state;
  state->complete.Add(this, [this](Kivra::TrackEntry* entry) { AnimComplete(entry); });
  state->event.Add(this, [this](Kivra::TrackEntry* entry, const Kivra::SkeletonEvent& e) { AnimEvent(entry, e); });
}

void GameCardTouchAnim::SetSkin(const std::string& skin) {
  if (!skeleton) return;
  skeleton->SetSkin(skin);
  skeleton->SetToSetupPose();
}

// Common entry of the overlay animations. Callers set _isTouchDown beforehand, because
// AnimComplete reads it when "up" ends.
void GameCardTouchAnim::Show(const std::string& anim, Kivra::Sprite sprite) {
  _animName = anim;
  // A fade still running from an earlier "change" would go on lowering the alpha that is reset to
  // opaque below.
  _fade.Kill();
  node()->SetActive(true);
  EnsureCanvas();
  if (_canvas) {
    // The search starts at the parent so that the overlay's own canvas is not taken as the one
    // below, which would add 5 at each Show. Over a canvas of order 12 the overlay draws at 17;
    // with no canvas above it, at 5.
    const Kivra::Node* parent = node()->parent();
    const auto* below = parent ? parent->GetComponentInParent<Kivra::Canvas>() : nullptr;
    _canvas->sortingOrder = (below ? below->effectiveSortingOrder() : 0) + 5;
  }
  if (icon) {
    // An empty sprite keeps the face from the previous call; ShowLongTouchEndAnim relies on this
    // to lower the same face that was lifted.
    if (sprite.texture) icon->sprite = std::move(sprite);
    icon->color = Kivra::Color(1, 1, 1, 1);
  }
  Listen();
  if (skeleton && skeleton->state()) skeleton->state()->SetAnimation(0, anim, false);
}

void GameCardTouchAnim::ShowLongTouchAnim(Kivra::Sprite sprite) {
  _isTouchDown = true;
  Show("up", std::move(sprite));
}

// Plays the same "up" as the long press, but with the flag off AnimComplete starts no "loop", so
// the overlay stays up until another call changes or hides it.
void GameCardTouchAnim::ShowSolveAnim(Kivra::Sprite sprite) {
  _isTouchDown = false;
  Show("up", std::move(sprite));
}

void GameCardTouchAnim::ShowLongTouchEndAnim() {
  _isTouchDown = false;
  Show("down", {});
}

void GameCardTouchAnim::ShowKeyTileAnim(Kivra::Sprite sprite, Kivra::Sprite toSprite) {
  (void)sprite;  // the disguised face is not shown
  Show("change", std::move(toSprite));
}

void GameCardTouchAnim::ShowPropsTileAnim(Kivra::Sprite toSprite) {
  if (skeleton) skeleton->SetToSetupPose();
  Show("change", std::move(toSprite));
}

// Returns the overlay to a neutral state for its next use. The fade is killed before the colour is
// reset, or it would make the icon transparent again.
void GameCardTouchAnim::HideAnim() {
  _fade.Kill();
  _isTouchDown = false;
  if (skeleton && skeleton->state()) {
    skeleton->state()->ClearTracks();
    skeleton->SetToSetupPose();
  }
  if (icon) {
    icon->color = Kivra::Color(1, 1, 1, 1);
    icon->node()->SetLocalScale(Kivra::Vec3(1));
    icon->node()->SetLocalPosition(Kivra::Vec3(0));
  }
  node()->SetActive(false);
}

void GameCardTouchAnim::AnimComplete(Kivra::TrackEntry* entry) {
  if (!entry) return;
  const std::string_view name = entry->name();
  if (name == "down" || name == "change") {
    HideAnim();
    return;
  }
  // The finger may have been lifted while "up" was playing; the flag is then off and the hold loop
  // must not start.
  if (name == "up" && _isTouchDown && skeleton && skeleton->state()) {
    _animName = "loop";
    skeleton->state()->SetAnimation(0, "loop", true);
  }
}

void GameCardTouchAnim::AnimEvent(Kivra::TrackEntry* entry, const Kivra::SkeletonEvent& e) {
  // The icon is a separate image, not part of the skeleton, so its fade is started by hand at the
  // moment the animation marks.
  if (!entry || entry->name() != "change" || !icon || e.name() != "alpha1A") return;
  _fade.Kill();
  _fade = Kivra::Tween::Fade(icon.Get(), 0, _time);
}

// The face grows with the bone it is pinned to.
void GameCardTouchAnim::LateUpdate() {
  if (!icon || !skeleton || !skeleton->skeleton()) return;
  const Kivra::Bone* bone = skeleton->skeleton()->FindBone("img");
  if (!bone) return;
  // The columns (a, c) and (b, d) of the bone's matrix are its x and y axes: their lengths give
  // the scale, and the angle of the x axis gives the rotation. With a = 0, c = 2, b = -2, d = 0
  // the face is doubled in size and turned by 90 degrees.
  icon->node()->SetLocalScale(Kivra::Vec3(std::hypot(bone->a, bone->c), std::hypot(bone->b, bone->d), 1));
  icon->node()->SetLocalRotation(Kivra::Quat(glm::angleAxis(std::atan2(bone->c, bone->a), Kivra::Vec3(0, 0, 1))));
}

// ---- tray skin ----

void GameCardHolder::Start() {
  auto& ab = ABTestMgr::S();
  const int wood = ab.GetABTestGroup("TEST_Wood_826");
  auto show = [&](bool c, bool n) {
    if (cards) cards->SetActive(c);
    if (newCards) newCards->SetActive(n);
  };
  auto size = [&](float w, float h) {
    if (background)
      if (auto* rect = background->rectTransform()) rect->SetSizeDelta({w, h});
  };
  if (wood == 3) {
    if (background && this->wood.texture) background->sprite = this->wood;
    if (background) background->type = Kivra::UIImage::ImageType::Simple;
    show(false, false);
    size(988, 186);
  } else if (wood == 7) {
    if (background && newBg.texture) background->sprite = newBg;
    if (background) background->type = Kivra::UIImage::ImageType::Simple;
    show(false, true);
    size(1010, 198);
  } else if (const int rv = ab.GetABTestGroup("TEST_SpaceRv"); rv == 2 || rv == 5) {
    // These groups change the height alone; image, image type and the two card nodes stay as they
    // were set up.
    size(994, 164);
  } else {
    if (background && normal.texture) background->sprite = normal;
    if (background) background->type = Kivra::UIImage::ImageType::Sliced;
    show(true, false);
    size(994, 182);
  }
  // The looks not chosen are never drawn: their pictures go (a standalone
  // one stays decoded until it is).
  normal = this->wood = newBg = {};
}

}  // namespace MainGame
