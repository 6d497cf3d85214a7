#pragma once
// The small views of a tile: its frame skin, the overlay above it (long-press
// preview, solve lift, key reveal, special-tile hint) and the tray's skin.
#include <string>

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

// Skins the tile frame by experiment, at every Init of a pooled tile: the
// frame image and the overlay skeleton above the tile, whose callbacks it
// hands on to the overlay.
class GameCardStyle : public Kivra::Component {
  KIVRA_COMPONENT(GameCardStyle, Kivra::Component, background, skeleton, normalAsset, woodAsset, normal, ice1, ice2,
                  ice3, ice4, wood, newBlock)
 public:
  Kivra::Ref<Kivra::UIImage> background;
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;
  Kivra::Own<Kivra::SkeletonData> normalAsset, woodAsset;
  Kivra::Sprite normal, ice1, ice2, ice3, ice4, wood, newBlock;

  Kivra::Event<> OnInit;
  Kivra::Event<Kivra::TrackEntry*> OnSkeletonAnimComplete;
  Kivra::Event<Kivra::TrackEntry*, const Kivra::SkeletonEvent&> OnSkeletonEvent;

  void Init();
  // The skin name the frame takes in the current groups ("block", "block3", ...).
  static std::string SkinName();
  const std::string& skin() const { return _skin; }

 private:
  void InitSucceed();
  void SkeletonAnimComplete(Kivra::TrackEntry* entry);
  void SkeletonEvent(Kivra::TrackEntry* entry, const Kivra::SkeletonEvent& e);

  std::string _skin;
};

// The overlay above a tile: a skeleton with the animations "up", "loop",
// "down" and "change" and a face pinned to its bone "img". Without a style
// (the special-tile hint) it listens to its own skeleton.
class GameCardTouchAnim : public Kivra::Component {
  KIVRA_COMPONENT(GameCardTouchAnim, Kivra::Component, skeleton, icon, skeletonAsset, style, follower, _time)
 public:
  Kivra::Ref<Kivra::SkeletonGraphic> skeleton;
  Kivra::Ref<Kivra::UIImage> icon;  // the face shown, on the bone "img"
  Kivra::Own<Kivra::SkeletonData> skeletonAsset;
  Kivra::Ref<GameCardStyle> style;
  Kivra::Ref<Kivra::BoneFollower> follower;

  void ShowLongTouchAnim(Kivra::Sprite sprite);
  void ShowLongTouchEndAnim();
  void ShowSolveAnim(Kivra::Sprite sprite);
  void ShowKeyTileAnim(Kivra::Sprite sprite, Kivra::Sprite toSprite);
  void ShowPropsTileAnim(Kivra::Sprite toSprite);
  void HideAnim();
  // The hint's look: the skin of its special kind ("prop1" ... "prop3").
  void SetSkin(const std::string& skin);

  bool isTouchDown() const { return _isTouchDown; }
  const std::string& animName() const { return _animName; }
  float fadeTime() const { return _time; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Show(const std::string& anim, Kivra::Sprite sprite);
  void InitTime();
  void EnsureCanvas();
  void Listen();
  void AnimComplete(Kivra::TrackEntry* entry);
  void AnimEvent(Kivra::TrackEntry* entry, const Kivra::SkeletonEvent& e);

  bool _isTouchDown = false;
  std::string _animName;
  Kivra::Ref<Kivra::Canvas> _canvas;
  float _time = 0.3f;  // the icon's fade in "change", from the skeleton's events
  Kivra::Tween _fade;
  const Kivra::AnimationState* _listening = nullptr;
};

// Skins the tray background once when it starts.
class GameCardHolder : public Kivra::Component {
  KIVRA_COMPONENT(GameCardHolder, Kivra::Component, background, cards, newCards, normal, wood, newBg)
 public:
  Kivra::Ref<Kivra::UIImage> background;
  Kivra::Ref<Kivra::Node> cards;
  Kivra::Ref<Kivra::Node> newCards;
  Kivra::Sprite normal, wood, newBg;

  void Start() override;
};

}  // namespace MainGame
