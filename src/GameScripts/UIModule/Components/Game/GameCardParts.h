#pragma once
// The small views of a tile: its frame skin, the overlay above it (long-press
// preview, solve lift, key reveal, special-tile hint) and the tray's skin.
#include <string>

#include "Engine/Core/Delegate.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

// Skins the tile frame by experiment, at every Init of a pooled tile.
class GameCardStyle : public Kivra::Component {
  KIVRA_COMPONENT(GameCardStyle, Kivra::Component, background, normal, ice1, ice2, ice3, ice4, wood, newBlock)
 public:
  Kivra::Ref<Kivra::UIImage> background;
  Kivra::Sprite normal, ice1, ice2, ice3, ice4, wood, newBlock;

  Kivra::Event<> OnInit;
  Kivra::Event<int> OnSkeletonAnimComplete;
  Kivra::Event<int, std::string> OnSkeletonEvent;

  void Init();
  // The skin name the frame takes in the current groups ("block", "block3", ...).
  static std::string SkinName();
  const std::string& skin() const { return _skin; }

 private:
  std::string _skin;
};

// The overlay above a tile: an enlarged copy of its face that rises, holds
// and sinks, or that changes into another face.
class GameCardTouchAnim : public Kivra::Component {
  KIVRA_COMPONENT(GameCardTouchAnim, Kivra::Component, root, icon, toIcon, style, _time)
 public:
  Kivra::Ref<Kivra::Node> root;       // what rises and sinks
  Kivra::Ref<Kivra::UIImage> icon;    // the face shown
  Kivra::Ref<Kivra::UIImage> toIcon;  // the face it changes into
  Kivra::Ref<GameCardStyle> style;

  void ShowLongTouchAnim(Kivra::Sprite sprite);
  void ShowLongTouchEndAnim();
  void ShowSolveAnim(Kivra::Sprite sprite);
  void ShowKeyTileAnim(Kivra::Sprite sprite, Kivra::Sprite toSprite);
  void ShowPropsTileAnim(Kivra::Sprite toSprite);
  void HideAnim();

  bool isTouchDown() const { return _isTouchDown; }
  const std::string& animName() const { return _animName; }

  void Awake() override;

 private:
  void Show(const std::string& anim, Kivra::Sprite sprite);
  void Up();
  void Down();
  void Change();
  void OnAnimComplete();
  void StopTweens();

  bool _isTouchDown = false;
  std::string _animName;
  Kivra::Ref<Kivra::CanvasGroup> _canvas;
  float _time = 0.2f;  // the icon's fade in a change
  Kivra::Tween _tween;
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
