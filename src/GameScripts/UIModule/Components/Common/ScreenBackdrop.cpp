/*
 * Keeps a shared list of the enabled backdrops and lets each one test itself against the others.
 * Check is the hub: it runs on enable, on a panel update and in each late update, notes the
 * current picture's name, then either lets the picture go or takes it back. The stored name
 * doubles as the released flag, so it is set only when a picture was really given up. Destruction
 * uses the last noted name, because the image may be empty by then.
 */
#include "GameScripts/UIModule/Components/Common/ScreenBackdrop.h"

#include <algorithm>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(ScreenBackdrop)

namespace {
// The enabled backdrops; a dead one reads false and is dropped.
std::vector<Kivra::Ref<ScreenBackdrop>>& Live() {
  static std::vector<Kivra::Ref<ScreenBackdrop>> live;
  return live;
}
}  // namespace

void ScreenBackdrop::OnEnable() {
  auto& live = Live();
  // Removing itself first keeps one entry per backdrop however often it is enabled.
  std::erase_if(live, [this](const Kivra::Ref<ScreenBackdrop>& b) { return !b || b.Get() == this; });
  live.emplace_back(this);
  ZorvFramework::EnumEventSystem::S().Register(ZorvFramework::EngineEventID::OnPanelUpdate,
                                               ZorvFramework::OnEvent(this, &ScreenBackdrop::OnPanelUpdate));
  Check();
}

void ScreenBackdrop::OnDisable() {
  // Once off the list it covers nobody, so the backdrops beneath take their pictures back at their
  // next Check.
  std::erase_if(Live(), [this](const Kivra::Ref<ScreenBackdrop>& b) { return !b || b.Get() == this; });
  ZorvFramework::EnumEventSystem::S().UnRegister(ZorvFramework::EngineEventID::OnPanelUpdate,
                                                 ZorvFramework::OnEvent(this, &ScreenBackdrop::OnPanelUpdate));
  // Enabled again, it takes its picture back at once, before it can show.
}

void ScreenBackdrop::OnPanelUpdate(int, const ZorvFramework::EventParams&) { Check(); }

// A backdrop that was let go has its image disabled and so does not show, which means it cannot
// hide another one. Any graphic counts here, not just a UIImage.
bool ScreenBackdrop::Shows() const {
  if (!node()->activeInHierarchy()) return false;
  auto* graphic = node()->GetComponent<Kivra::Graphic>();
  if (!graphic || !graphic->enabled() || !graphic->mainTexture() || graphic->color.a < 1) return false;
  // One enabled group at alpha 0.5 anywhere above is enough to fail, so a screen fading in hides
  // nothing until its fade has ended.
  for (const Kivra::Node* n = node(); n; n = n->parent())
    if (auto* group = n->GetComponent<Kivra::CanvasGroup>(); group && group->enabled() && group->alpha < 1)
      return false;
  return true;
}

int ScreenBackdrop::Order() const {
  auto* canvas = node()->GetComponentInParent<Kivra::Canvas>();
  return canvas ? canvas->effectiveSortingOrder() : 0;
}

bool ScreenBackdrop::Covers(const ScreenBackdrop& other) const {
  Kivra::RectTransform* mine = node()->rectTransform();
  Kivra::RectTransform* theirs = other.node()->rectTransform();
  if (!mine || !theirs) return false;
  Kivra::Vec3 a[4], b[4];
  mine->GetWorldCorners(a);
  theirs->GetWorldCorners(b);
  // Lower left and upper right; a little slack for rounding.
  constexpr float kSlack = 0.01f;
  // World corners are compared because the two may sit under different canvases. With a left edge
  // at 0, another's at -0.005 still counts as held, one at -0.02 does not.
  return a[0].x <= b[0].x + kSlack && a[0].y <= b[0].y + kSlack && a[2].x >= b[2].x - kSlack &&
         a[2].y >= b[2].y - kSlack;
}

bool ScreenBackdrop::Covered() const {
  const int order = Order();
  // The order must be strictly higher: two backdrops of equal order never cover each other, so
  // they cannot both let go.
  return std::any_of(Live().begin(), Live().end(), [&](const Kivra::Ref<ScreenBackdrop>& b) {
    return b && b.Get() != this && b->Order() > order && b->Shows() && b->Covers(*this);
  });
}

void ScreenBackdrop::Check() {
  // Its picture's name, for when it closes: by then its image is gone.
  if (auto* image = node()->GetComponent<Kivra::UIImage>(); image && image->sprite.texture.Get() != _seen) {
    // The texture pointer is only compared, so the name is worked out again just when the picture
    // changes. An emptied image resets _seen but leaves _shown for OnDestroy.
    _seen = image->sprite.texture.Get();
    if (_seen) _shown = PictureName();
  }
  if (Covered())
    LetGo();
  else
    TakeBack();
}

std::string ScreenBackdrop::PictureName() const {
  auto* image = node()->GetComponent<Kivra::UIImage>();
  if (!image || !image->sprite) return {};
  // A picture of its own, drawn whole: a sprite of a shared atlas frees nothing.
  const Kivra::Sprite& sprite = image->sprite;
  if (sprite.uvMin != Kivra::Vec2(0, 0) || sprite.uvMax != Kivra::Vec2(1, 1) ||
      sprite.border != Kivra::Vec4(0, 0, 0, 0))
    return {};
  return sprite.name;
}

void ScreenBackdrop::LetGo() {
  auto* image = node()->GetComponent<Kivra::UIImage>();
  // An image that is already disabled is left alone, so TakeBack enables only what was disabled
  // here.
  if (released() || !image || !image->enabled()) return;
  _released = PictureName();
  // An empty name leaves released() false, and the picture stays in place.
  if (_released.empty()) return;
  image->SetEnabled(false);
  image->sprite = {};
  ZorvFramework::SpriteLoader::S().Forget(_released);
}

void ScreenBackdrop::OnDestroy() {
  // A screen closed for good leaves its picture to whoever else shows it.
  if (released() || _shown.empty() || ZorvFramework::MonoSingleton::isApplicationQuit() || !Kivra::Engine::TryGet())
    return;
  ZorvFramework::SpriteLoader::S().Forget(_shown);
}

void ScreenBackdrop::TakeBack() {
  if (!released()) return;
  auto* image = node()->GetComponent<Kivra::UIImage>();
  // The name is cleared before anything else, so the backdrop no longer counts as released even
  // when its image is gone.
  const std::string name = std::exchange(_released, {});
  if (!image) return;
  // A picture set meanwhile stands.
  if (!image->sprite) image->sprite = ZorvFramework::SpriteLoader::S().GetSpriteByName(name);
  image->SetEnabled(true);
}

}  // namespace MainGame
