#include "GameScripts/UIModule/Components/Game/GameCardParts.h"

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/ABTest/ABTestMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GameCardStyle)
KIVRA_REGISTER_COMPONENT(GameCardTouchAnim)
KIVRA_REGISTER_COMPONENT(GameCardHolder)

// ---- frame skin ----

std::string GameCardStyle::SkinName() {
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
  if (background && sprite->texture) background->sprite = *sprite;
  OnInit();
}

// ---- overlay ----

void GameCardTouchAnim::Awake() {
  if (root) root->SetActive(false);
}

void GameCardTouchAnim::StopTweens() {
  _tween.Kill();
  if (root) Kivra::Tween::KillTarget(root.Get());
  if (icon) Kivra::Tween::KillTarget(icon.Get());
  if (toIcon) Kivra::Tween::KillTarget(toIcon.Get());
}

void GameCardTouchAnim::Show(const std::string& anim, Kivra::Sprite sprite) {
  _animName = anim;
  StopTweens();
  if (root) root->SetActive(true);
  if (icon) {
    if (sprite.texture) icon->sprite = std::move(sprite);
    icon->color = Kivra::Color(1, 1, 1, 1);
  }
}

void GameCardTouchAnim::ShowLongTouchAnim(Kivra::Sprite sprite) {
  Show("up", std::move(sprite));
  _isTouchDown = true;
  Up();
}

void GameCardTouchAnim::ShowSolveAnim(Kivra::Sprite sprite) {
  Show("up", std::move(sprite));
  _isTouchDown = false;
  Up();
}

void GameCardTouchAnim::ShowLongTouchEndAnim() {
  Show("down", {});
  _isTouchDown = false;
  Down();
}

void GameCardTouchAnim::ShowKeyTileAnim(Kivra::Sprite sprite, Kivra::Sprite toSprite) {
  (void)sprite;  // the disguised face is not shown
  Show("change", std::move(toSprite));
  Change();
}

void GameCardTouchAnim::ShowPropsTileAnim(Kivra::Sprite toSprite) {
  Show("change", std::move(toSprite));
  Change();
}

void GameCardTouchAnim::HideAnim() {
  StopTweens();
  _isTouchDown = false;
  if (root) {
    root->SetActive(false);
    root->SetLocalScale(Kivra::Vec3(1));
    root->SetLocalPosition(Kivra::Vec3(0));
  }
}

// "up": the copy rises and grows above the tile, then breathes while held.
void GameCardTouchAnim::Up() {
  if (!root) return;
  root->SetLocalScale(Kivra::Vec3(1));
  root->SetLocalPosition(Kivra::Vec3(0));
  auto seq = Kivra::Sequence::Create();
  seq.Append(Kivra::Tween::Scale(root.Get(), Kivra::Vec3(1.45f, 1.45f, 1), 0.18f).SetEase(Kivra::Ease::OutBack));
  seq.Join(Kivra::Tween::LocalMoveY(root.Get(), 150, 0.18f).SetEase(Kivra::Ease::OutQuad));
  seq.OnComplete(this, [this] { OnAnimComplete(); });
  _tween = seq;
}

void GameCardTouchAnim::Down() {
  if (!root) return;
  auto seq = Kivra::Sequence::Create();
  seq.Append(Kivra::Tween::Scale(root.Get(), Kivra::Vec3(1, 1, 1), 0.15f).SetEase(Kivra::Ease::InQuad));
  seq.Join(Kivra::Tween::LocalMoveY(root.Get(), 0, 0.15f).SetEase(Kivra::Ease::InQuad));
  seq.OnComplete(this, [this] { OnAnimComplete(); });
  _tween = seq;
}

// "change": the new face grows in while the old one fades.
void GameCardTouchAnim::Change() {
  if (!root) return;
  root->SetLocalScale(Kivra::Vec3(1));
  auto seq = Kivra::Sequence::Create();
  seq.Append(Kivra::Tween::Scale(root.Get(), Kivra::Vec3(1.3f, 1.3f, 1), 0.2f).SetEase(Kivra::Ease::OutBack));
  if (icon) seq.Append(Kivra::Tween::Fade(icon.Get(), 0, _time));
  seq.Join(Kivra::Tween::Scale(root.Get(), Kivra::Vec3(1, 1, 1), _time));
  seq.OnComplete(this, [this] { OnAnimComplete(); });
  _tween = seq;
}

void GameCardTouchAnim::OnAnimComplete() {
  if (_animName == "down" || _animName == "change") {
    HideAnim();
    return;
  }
  if (_animName == "up" && _isTouchDown && root) {
    _animName = "loop";
    _tween = Kivra::Tween::Scale(root.Get(), Kivra::Vec3(1.52f, 1.52f, 1), 0.5f)
                 .SetEase(Kivra::Ease::InOutSine)
                 .SetLoops(-1, Kivra::LoopType::Yoyo);
  }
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
      if (auto* rect = background->rectTransform()) rect->sizeDelta = {w, h};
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
    size(994, 164);
  } else {
    if (background && normal.texture) background->sprite = normal;
    if (background) background->type = Kivra::UIImage::ImageType::Sliced;
    show(true, false);
    size(994, 182);
  }
}

}  // namespace MainGame
